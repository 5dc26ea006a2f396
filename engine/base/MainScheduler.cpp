#include "engine/base/MainScheduler.h"

#include "engine/base/Scheduler.h"

namespace duroz2d {

namespace {
Scheduler* g_mainScheduler = nullptr;
}

Scheduler* getMainScheduler() {
    if (!g_mainScheduler) {
        g_mainScheduler = new Scheduler();
    }
    return g_mainScheduler;
}

void setMainScheduler(Scheduler* scheduler) { assignRetained(g_mainScheduler, scheduler); }

}  // namespace duroz2d
