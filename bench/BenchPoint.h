#pragma once
#include "engine/base/Ref.h"

// The object every variant of the bound-call benchmark calls: the same
// engine work behind the bound wrapper, the plain C-API method and the
// bare function, so only the call path differs.
namespace duroz2d {
namespace bench {

class BenchPoint : public Ref {
public:
    BenchPoint() = default;
    void setValue(float x, float y) {
        _x = x;
        _y = y;
    }
    float getX() const { return _x; }
    float getY() const { return _y; }
    static float getScale() { return 2.5f; }

private:
    float _x = 0;
    float _y = 0;
};

}  // namespace bench
}  // namespace duroz2d
