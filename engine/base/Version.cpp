#include "engine/base/Version.h"

namespace duroz2d {

const char* duroz2dVersion() {
    return "duroz2d-x-3.17";
}

}  // namespace duroz2d
