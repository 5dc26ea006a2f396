#pragma once

#include "engine/2d/TMXLayer.h"
#include "engine/2d/TMXTiledMapBase.h"

namespace duroz2d {

// A map read from a TMX file or text, its tile layers drawn as sprite batches.
class TMXTiledMap : public TMXTiledMapBase<TMXLayer, TMXTiledMap> {
public:
    TMXTiledMap() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXTiledMap);

}  // namespace duroz2d
