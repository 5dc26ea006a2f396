#pragma once
#include "engine/base/Ref.h"

namespace duroz2d {
namespace test {

// A Ref whose destruction is counted, so ownership tests can see when it dies.
struct Counted : public Ref {
    explicit Counted(int* deaths) : _deaths(deaths) {}
    ~Counted() override { ++*_deaths; }
    int* _deaths;
};

}  // namespace test
}  // namespace duroz2d
