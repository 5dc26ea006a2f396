#include "engine/2d/AtlasNode.h"

#include <algorithm>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

AtlasNode* AtlasNode::create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    return initAndAutorelease(new AtlasNode(), [&](AtlasNode* made) {
        return made->initWithTileFile(tile, tileWidth, tileHeight, itemsToRender);
    });
}

AtlasNode::~AtlasNode() {
    if (_textureAtlas) {
        _textureAtlas->release();
    }
}

bool AtlasNode::checkTiles(Texture2D* texture, int tileWidth, int tileHeight, int quantity, const char* who) const {
    if (!texture) {
        log("%s: no texture", who);
        return false;
    }
    if (tileWidth <= 0 || tileHeight <= 0 || tileWidth > texture->getPixelsWide() ||
        tileHeight > texture->getPixelsHigh()) {
        log("%s: a tile of %d x %d does not fit the texture of %d x %d", who, tileWidth, tileHeight,
            texture->getPixelsWide(), texture->getPixelsHigh());
        return false;
    }
    if (quantity < 0 || quantity > kMaxQuantity) {
        log("%s: a quantity of %d is refused (0 to %d)", who, quantity, kMaxQuantity);
        return false;
    }
    return true;
}

bool AtlasNode::initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender) {
    Texture2D* texture = tile.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(tile);
    if (!texture) {
        log("AtlasNode: the tile file \"%s\" gives no texture", tile.c_str());
        return false;
    }
    return initWithTexture(texture, tileWidth, tileHeight, itemsToRender);
}

bool AtlasNode::initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender) {
    if (!checkTiles(texture, tileWidth, tileHeight, itemsToRender, "AtlasNode")) {
        return false;
    }
    TextureAtlas* atlas = TextureAtlas::createWithTexture(texture, itemsToRender);
    if (!atlas) {
        return false;
    }
    _itemWidth = tileWidth;
    _itemHeight = tileHeight;
    _blendFunc = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    setTextureAtlas(atlas);
    calculateMaxItems();
    _quadsToDraw = itemsToRender;
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR_NO_MVP, texture));
    return true;
}

void AtlasNode::calculateMaxItems() {
    Texture2D* texture = getTexture();
    if (!texture || _itemWidth <= 0 || _itemHeight <= 0) {
        _itemsPerRow = _itemsPerColumn = 0;
        return;
    }
    _itemsPerRow = texture->getPixelsWide() / _itemWidth;
    _itemsPerColumn = texture->getPixelsHigh() / _itemHeight;
}

void AtlasNode::setTextureAtlas(TextureAtlas* textureAtlas) {
    if (textureAtlas == _textureAtlas) {
        return;
    }
    if (textureAtlas) {
        textureAtlas->retain();
    }
    if (_textureAtlas) {
        _textureAtlas->release();
    }
    _textureAtlas = textureAtlas;
    setQuadsToDraw(_quadsToDraw);
}

void AtlasNode::setQuadsToDraw(ssize_t quadsToDraw) {
    const ssize_t most = _textureAtlas ? std::max<ssize_t>(_textureAtlas->getCapacity(), 0) : 0;
    _quadsToDraw = std::clamp<ssize_t>(quadsToDraw, 0, most);
}

Texture2D* AtlasNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void AtlasNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) {
        return;
    }
    _textureAtlas->setTexture(texture);
    calculateMaxItems();
}

void AtlasNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_textureAtlas || !getTexture() || !getGLProgramState()) {
        return;
    }
    const ssize_t count = std::min<ssize_t>(_quadsToDraw, _textureAtlas->getTotalQuads());
    if (count <= 0) {
        return;
    }
    // The node's colour and opacity, premultiplied as the blend expects.
    const GLubyte opacity = getDisplayedOpacity();
    const Color3B& color = getDisplayedColor();
    const bool premultiply = _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED;
    const auto scaled = [&](GLubyte c) { return premultiply ? GLubyte(c * opacity / 255) : c; };
    const Color4B tint(scaled(color.r), scaled(color.g), scaled(color.b), opacity);
    V3F_C4B_T2F_Quad* quads = _textureAtlas->getQuads();
    for (ssize_t i = 0; i < count; ++i) {
        quads[i].tl.colors = quads[i].tr.colors = quads[i].bl.colors = quads[i].br.colors = tint;
    }
    _quadCommand.init(getGlobalZOrder(), getTexture(), getGLProgramState(), _blendFunc, quads, count, transform,
                      flags);
    renderer->addCommand(&_quadCommand);
}

// ---- LabelAtlas ----

LabelAtlas* LabelAtlas::create() { return initAndAutorelease(new LabelAtlas(), [](LabelAtlas*) { return true; }); }

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    return initAndAutorelease(new LabelAtlas(), [&](LabelAtlas* made) {
        return made->initWithString(string, charMapFile, itemWidth, itemHeight, startCharMap);
    });
}

LabelAtlas* LabelAtlas::create(const std::string& string, const std::string& fntFile) {
    return initAndAutorelease(new LabelAtlas(),
                              [&](LabelAtlas* made) { return made->initWithString(string, fntFile); });
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    Texture2D* texture =
        charMapFile.empty() ? nullptr : Director::getInstance()->getTextureCache()->addImage(charMapFile);
    if (!texture) {
        log("LabelAtlas: the character map \"%s\" gives no texture", charMapFile.c_str());
        return false;
    }
    return initWithString(string, texture, itemWidth, itemHeight, startCharMap);
}

bool LabelAtlas::initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                                int startCharMap) {
    const int quantity = static_cast<int>(std::min<size_t>(string.size(), size_t(kMaxQuantity) + 1));
    if (!checkTiles(texture, itemWidth, itemHeight, quantity, "LabelAtlas")) {
        return false;
    }
    if (!initWithTexture(texture, itemWidth, itemHeight, quantity)) {
        return false;
    }
    _mapStartChar = startCharMap;
    setString(string);
    return true;
}

bool LabelAtlas::initWithString(const std::string& string, const std::string& fntFile) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(fntFile);
    const ValueMap dict = path.empty() ? ValueMap() : files->getValueMapFromFile(path);
    if (dict.empty()) {
        log("LabelAtlas: the configuration \"%s\" could not be read", fntFile.c_str());
        return false;
    }
    const auto field = [&dict](const char* key) {
        auto found = dict.find(key);
        return found == dict.end() ? Value() : found->second;
    };
    if (field("version").asInt() != 1) {
        log("LabelAtlas: the configuration \"%s\" is of version %s; only version 1 is read", fntFile.c_str(),
            field("version").asString().c_str());
        return false;
    }
    const std::string textureName = field("textureFilename").asString();
    const size_t slash = path.find_last_of('/');
    const std::string texturePath = (slash == std::string::npos ? std::string() : path.substr(0, slash + 1)) + textureName;
    const float scale = Director::getInstance()->getContentScaleFactor();
    return initWithString(string, texturePath, int(field("itemWidth").asInt() * scale),
                          int(field("itemHeight").asInt() * scale), field("firstChar").asInt());
}

void LabelAtlas::setString(const std::string& label) {
    if (!_textureAtlas) {
        _string = label;
        return;
    }
    if (label.size() > size_t(kMaxQuantity)) {
        log("LabelAtlas: a text of %zu characters is refused (at most %d)", label.size(), kMaxQuantity);
        return;
    }
    const ssize_t length = static_cast<ssize_t>(label.size());
    if (length > _textureAtlas->getCapacity()) {
        _textureAtlas->resizeCapacity(length);
    }
    _string = label;
    updateAtlasValues();
    const float scale = Director::getInstance()->getContentScaleFactor();
    setContentSize(Size(float(length) * float(_itemWidth) / scale, float(_itemHeight) / scale));
}

void LabelAtlas::updateAtlasValues() {
    Texture2D* texture = getTexture();
    if (!_textureAtlas || !texture || _itemsPerRow <= 0 || _itemsPerColumn <= 0) {
        return;
    }
    const float scale = Director::getInstance()->getContentScaleFactor();
    const float textureWide = float(texture->getPixelsWide());
    const float textureHigh = float(texture->getPixelsHigh());
    const float width = float(_itemWidth) / scale;
    const float height = float(_itemHeight) / scale;
    const int cells = _itemsPerRow * _itemsPerColumn;
    std::vector<V3F_C4B_T2F_Quad> quads;
    quads.reserve(_string.size());
    for (size_t i = 0; i < _string.size(); ++i) {
        const int cell = int(static_cast<unsigned char>(_string[i])) - _mapStartChar;
        if (cell < 0 || cell >= cells) {
            continue;  // outside the map: its room, no quad
        }
        const float left = float((cell % _itemsPerRow) * _itemWidth) / textureWide;
        const float right = left + float(_itemWidth) / textureWide;
        const float top = float((cell / _itemsPerRow) * _itemHeight) / textureHigh;
        const float bottom = top + float(_itemHeight) / textureHigh;
        const float x = float(i) * width;
        V3F_C4B_T2F_Quad quad;
        quad.tl = {Vec3(x, height, 0), Color4B::WHITE, Tex2F(left, top)};
        quad.tr = {Vec3(x + width, height, 0), Color4B::WHITE, Tex2F(right, top)};
        quad.bl = {Vec3(x, 0, 0), Color4B::WHITE, Tex2F(left, bottom)};
        quad.br = {Vec3(x + width, 0, 0), Color4B::WHITE, Tex2F(right, bottom)};
        quads.push_back(quad);
    }
    _textureAtlas->setQuads(quads.data(), static_cast<ptrdiff_t>(quads.size()));
    _quadsToDraw = static_cast<ssize_t>(quads.size());
}

std::string LabelAtlas::getDescription() const {
    return "<LabelAtlas | Tag = " + std::to_string(getTag()) + ", Label = '" + _string + "'>";
}

}  // namespace duroz2d
