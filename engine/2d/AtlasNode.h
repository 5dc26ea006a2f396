#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Texture2D;
class TextureAtlas;

// Quads of tiles cut from one texture, tileWidth x tileHeight pixels from
// its top left, drawn with one command. The quantity is the atlas's
// capacity and the first number of quads drawn; the number drawn never
// leaves the quads held.
class AtlasNode : public Node, public TextureProtocol {
public:
    // The most quads an atlas node holds.
    static constexpr int kMaxQuantity = 1048576;

    static AtlasNode* create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);

    AtlasNode() = default;
    ~AtlasNode() override;

    // Tile sizes of 0 or less or beyond the texture, and quantities below 0
    // or above kMaxQuantity, are refused with a line.
    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    // Lays the quads out from what the node shows; a plain atlas node's are
    // the caller's.
    virtual void updateAtlasValues() {}

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retained; its quads are what is drawn from now on.
    void setTextureAtlas(TextureAtlas* textureAtlas);
    ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    // Held to 0 .. the quads the atlas holds.
    void setQuadsToDraw(ssize_t quadsToDraw);

    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    // Whether a tile of the size fits the texture, logging why not.
    bool checkTiles(Texture2D* texture, int tileWidth, int tileHeight, int quantity, const char* who) const;
    void calculateMaxItems();

    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;
    TextureAtlas* _textureAtlas = nullptr;
    ssize_t _quadsToDraw = 0;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    QuadCommand _quadCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(AtlasNode);

// A text drawn from a character map: cells of itemWidth x itemHeight from
// the map's top left, the first showing startChar, one quad per character.
// Its content size is (length x itemWidth, itemHeight). Characters outside
// the map take their cell's room but draw nothing.
class LabelAtlas : public AtlasNode {
public:
    static LabelAtlas* create();
    static LabelAtlas* create(const std::string& string, const std::string& charMapFile, int itemWidth,
                              int itemHeight, int startCharMap);
    // A configuration plist: version 1, textureFilename (beside the plist),
    // itemWidth, itemHeight, firstChar.
    static LabelAtlas* create(const std::string& string, const std::string& fntFile);

    bool initWithString(const std::string& string, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);
    bool initWithString(const std::string& string, const std::string& fntFile);
    bool initWithString(const std::string& string, Texture2D* texture, int itemWidth, int itemHeight,
                        int startCharMap);

    void setString(const std::string& label);
    const std::string& getString() const { return _string; }

    void updateAtlasValues() override;
    std::string getDescription() const override;

private:
    std::string _string;
    int _mapStartChar = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(LabelAtlas);

}  // namespace duroz2d
