#include "nodes/VekFontAtlas.h"

#include "engine/2d/FontFreeType.h"

namespace duroz2d {
namespace brinmar {

VekFontAtlas* VekFontAtlas::create(FontFreeType* font, float fontSize) {
    auto* atlas = new VekFontAtlas();
    atlas->_vekFontSize = fontSize;
    if (!atlas->init(font)) {
        delete atlas;
        return nullptr;
    }
    return atlas;
}

VekFontAtlas::~VekFontAtlas() {
    for (auto& entry : _classFaces) {
        entry.second.face->release();
    }
    _classFaces.clear();
}

void VekFontAtlas::setFontFreeTypeSetting(int charClass, FontFreeType* face, float offsetX, float offsetY) {
    auto found = _classFaces.find(charClass);
    if (found != _classFaces.end()) {
        if (found->second.face == face) {
            return;
        }
        found->second.face->release();
        _classFaces.erase(found);
    }
    if (face) {
        face->retain();
        _classFaces[charClass] = ClassFace{offsetX, offsetY, face};
    }
}

int VekFontAtlas::classOf(char32_t code) {
    if (code >= U'0' && code <= U'9') {
        return kDigits;
    }
    return code < 128 ? kOtherAscii : 0;
}

bool VekFontAtlas::addLetter(char32_t code) {
    int charClass = classOf(code);
    auto found = _classFaces.find(charClass);
    if (found == _classFaces.end() && charClass == kDigits) {
        found = _classFaces.find(kOtherAscii);  // digits are other ASCII too
    }
    if (found == _classFaces.end()) {
        return FontAtlas::addLetter(code);
    }
    const ClassFace& entry = found->second;
    return addLetterFrom(code, entry.face, entry.offsetX * _vekFontSize, entry.offsetY * _vekFontSize);
}

}  // namespace brinmar
}  // namespace duroz2d
