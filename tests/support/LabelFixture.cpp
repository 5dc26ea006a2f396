#include "tests/support/LabelFixture.h"

#include <fstream>

#include "engine/2d/FontAtlas.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace test {

namespace {

const char* const kBitmapFontText =
    "info face=\"Test Face\" size=16\n"
    "common lineHeight=20 base=16 scaleW=32 scaleH=16 pages=1\n"
    "page id=0 file=\"letters.png\"\n"
    "char id=65 x=0 y=0 width=10 height=12 xoffset=1 yoffset=4 xadvance=12 page=0\n"
    "char id=66 x=10 y=0 width=10 height=14 xoffset=0 yoffset=4 xadvance=11 page=0\n";

std::string bytesOf(const std::vector<unsigned char>& bytes) { return std::string(bytes.begin(), bytes.end()); }

}  // namespace

const char* const LabelFixture::kFnt = kBitmapFontText;

void LabelFixture::SetUp() {
    write("letters.png", bytesOf(encodeSolidRgbaPng(32, 16, 255, 255, 255, 255)));
    write("cells.png", bytesOf(encodeSolidRgbaPng(32, 8, 255, 255, 255, 255)));
    write("test.fnt", kFnt);
}

void LabelFixture::TearDown() {
    _labels.clear();
    PoolManager::getInstance()->getCurrentPool()->clear();
    FontAtlasCache::purgeCachedData();
    GLProgramStateCache::destroyInstance();
    GLProgramCache::destroyInstance();
    Director::destroyInstance();
}

void LabelFixture::write(const std::string& name, const std::string& bytes) {
    std::ofstream(_scratch.path() / name, std::ios::binary) << bytes;
}

Label* LabelFixture::held(Label* label) {
    if (label) {
        _labels.pushBack(label);
    }
    return label;
}

Label* LabelFixture::ttf(const std::string& text, float size) { return held(Label::createWithTTF(text, kSans, size)); }

Label* LabelFixture::systemFont(const std::string& text) {
    return held(Label::createWithSystemFont(text, "DejaVu Sans", 20));
}

Label* LabelFixture::bitmapFont(const std::string& text) { return held(Label::createWithBMFont("test.fnt", text)); }

Label* LabelFixture::charMap(const std::string& text) {
    Label* label = held(Label::createWithCharMap("cells.png", 8, 8, '0'));
    if (label) {
        label->setString(text);
    }
    return label;
}

const LabelPages& LabelFixture::draw(Label* label) {
    label->draw(&_renderer, Mat4::IDENTITY, 0);
    _renderer.clean();
    return *label->getDrawnPages();
}

}  // namespace test
}  // namespace duroz2d
