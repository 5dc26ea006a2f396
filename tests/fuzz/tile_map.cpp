// Tile maps: a map document (first byte even) or a tileset file named by
// a fixed map (first byte odd). Whatever reads holds layers whose tiles fill
// their width times height, and tilesets whose tiles have a size.
#include <cstdint>
#include <string>

#include "engine/2d/TMXObjectGroup.h"
#include "engine/2d/TMXXMLParser.h"
#include "engine/platform/FileUtils.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

const char kMapOfTileset[] =
    "<?xml version=\"1.0\"?>\n"
    "<map version=\"1.0\" orientation=\"orthogonal\" width=\"2\" height=\"2\" tilewidth=\"8\" tileheight=\"8\">\n"
    " <tileset firstgid=\"1\" source=\"fuzz.tsx\"/>\n"
    " <layer name=\"ground\" width=\"2\" height=\"2\"><data encoding=\"csv\">1,2,3,4</data></layer>\n"
    "</map>\n";

void check(TMXMapInfo* info) {
    for (TMXLayerInfo* layer : info->getLayers()) {
        const double cells = double(layer->_layerSize.width) * double(layer->_layerSize.height);
        if (!(cells >= 0) || double(layer->_tiles.size()) != cells) {
            fuzz::fail("a layer of %g x %g holds %zu tiles", double(layer->_layerSize.width),
                       double(layer->_layerSize.height), layer->_tiles.size());
        }
        for (uint32_t gid : layer->_tiles) {
            for (TMXTilesetInfo* tileset : info->getTilesets()) {
                if (gid >= tileset->_firstGid) {
                    (void)tileset->getRectForGID(tileset->getShownGID(gid));
                }
            }
        }
    }
    for (TMXObjectGroup* group : info->getObjectGroups()) {
        (void)group->getObjects().size();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string folder = [] {
        fuzz::quietEngineLog();
        FileUtils::getInstance()->setSearchPaths({fuzz::scratchDirectory()});
        return fuzz::scratchDirectory();
    }();
    if (size == 0) {
        return 0;
    }
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    TMXMapInfo* info = nullptr;
    if (data[0] & 1) {
        fuzz::writeFile(folder + "fuzz.tsx", data + 1, size - 1);
        FileUtils::getInstance()->purgeCachedEntries();
        info = TMXMapInfo::createWithXML(kMapOfTileset, folder);
    } else {
        info = TMXMapInfo::createWithXML(text, folder);
    }
    if (info) {
        check(info);
    }
    fuzz::drainAutoreleasePool();
    return 0;
}
