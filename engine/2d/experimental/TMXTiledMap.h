#pragma once

#include "engine/2d/TMXTiledMapBase.h"
#include "engine/2d/experimental/TMXLayer.h"

namespace duroz2d {
namespace experimental {

// A map read from a TMX file or text whose layers draw only the tiles in view.
class TMXTiledMap : public TMXTiledMapBase<TMXLayer, TMXTiledMap> {
public:
    TMXTiledMap() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXTiledMap);

}  // namespace experimental
}  // namespace duroz2d
