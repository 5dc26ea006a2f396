#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Protocols.h"
#include "engine/base/Types.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

class Texture2D;
class TextureAtlas;

// A node that draws quads of tiles cut from one texture: the tiles are
// tileWidth x tileHeight cells of the texture from its top left, the quads
// live in the node's texture atlas and the first `quadsToDraw` of them are
// drawn. What the quads show is the subclass's (updateAtlasValues).
class AtlasNode : public Node, public TextureProtocol {
public:
    // The image through the director's texture cache; null when it does not load.
    static AtlasNode* create(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);

    AtlasNode() = default;
    ~AtlasNode() override;

    bool initWithTileFile(const std::string& tile, int tileWidth, int tileHeight, int itemsToRender);
    // An atlas of room for itemsToRender quads; false for a null texture or
    // tiles of no size.
    bool initWithTexture(Texture2D* texture, int tileWidth, int tileHeight, int itemsToRender);

    // Fills the atlas with the quads the node shows.
    virtual void updateAtlasValues() {}

    TextureAtlas* getTextureAtlas() const { return _textureAtlas; }
    // Retained; null is refused.
    void setTextureAtlas(TextureAtlas* textureAtlas);
    Texture2D* getTexture() const override;
    void setTexture(Texture2D* texture) override;
    void setBlendFunc(const BlendFunc& blendFunc) override { _blendFunc = blendFunc; }
    const BlendFunc& getBlendFunc() const override { return _blendFunc; }
    ssize_t getQuadsToDraw() const { return _quadsToDraw; }
    void setQuadsToDraw(ssize_t quadsToDraw) { _quadsToDraw = quadsToDraw; }

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

protected:
    int _itemsPerRow = 0;
    int _itemsPerColumn = 0;
    int _itemWidth = 0;
    int _itemHeight = 0;

private:
    TextureAtlas* _textureAtlas = nullptr;
    BlendFunc _blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
    ssize_t _quadsToDraw = 0;
    QuadCommand _quadCommand;
};
DUROZ_REF_AT_OFFSET_ZERO(AtlasNode);

}  // namespace duroz2d
