#include "tests/bindings/cc/TMXBindingsFixture.h"

#include "engine/2d/TMXXMLParser.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/TmxFixtures.h"

namespace duroz2d {
namespace test {

void TMXBindingsFixture::SetUp() {
    CcBindingsFixture::SetUp();
    searchPaths = FileUtils::getInstance()->getSearchPaths();
    FileUtils::getInstance()->addSearchPath(dir.path());
    dir.write("tiles.png", cellsPng(16, 16, {0xff0000, 0x00ff00, 0x0000ff, 0xffffff}));
    const std::string map = tmxMap(
        "orientation=\"orthogonal\" width=\"3\" height=\"2\" tilewidth=\"8\" tileheight=\"8\"",
        "<properties><property name=\"title\" value=\"first\"/></properties>" +
            tmxTileset(1, "tiles.png", 8, 8, 16, 16, "",
                       "<tile id=\"1\"><properties><property name=\"solid\" value=\"yes\"/></properties></tile>") +
            tmxLayer("ground", 3, 2, {1, 0, 2, 3, 4 | kTMXTileHorizontalFlag, 0}, TmxData::Zlib) +
            "<objectgroup name=\"things\"><properties><property name=\"kind\" value=\"spawn\"/></properties>"
            "<object name=\"door\" x=\"4\" y=\"2\" width=\"6\" height=\"5\"/></objectgroup>");
    const std::string file = dir.write("map.tmx", map);
    ASSERT_EQ(run("mapFile = '" + file + "'"), "");
}

void TMXBindingsFixture::TearDown() {
    CcBindingsFixture::TearDown();
    Director::getInstance()->getTextureCache()->removeAllTextures();
    FileUtils::getInstance()->setSearchPaths(searchPaths);
    Director::destroyInstance();
}

}  // namespace test
}  // namespace duroz2d
