#include "engine/network/MainThreadLink.h"

#include <utility>

#include "engine/base/MainScheduler.h"
#include "engine/base/Scheduler.h"

namespace duroz2d {
namespace network {

MainThreadLink::MainThreadLink() : _scheduler(getMainScheduler()) { _scheduler->retain(); }

MainThreadLink::~MainThreadLink() { _scheduler->release(); }

void MainThreadLink::post(std::function<void()> function) const {
    _scheduler->performFunctionInDurozThread(std::move(function));
}

}  // namespace network
}  // namespace duroz2d
