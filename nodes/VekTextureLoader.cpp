#include "nodes/VekTextureLoader.h"

namespace duroz2d {
namespace brinmar {

namespace {
VekTextureLoader* installedLoader = nullptr;
}

void setVekTextureLoader(VekTextureLoader* loader) { installedLoader = loader; }

VekTextureLoader* getVekTextureLoader() { return installedLoader; }

}  // namespace brinmar
}  // namespace duroz2d
