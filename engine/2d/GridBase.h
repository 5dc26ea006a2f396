#pragma once
#include <vector>

#include "engine/base/GLTypes.h"
#include "engine/base/Ref.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

class Node;
class Texture2D;

// Initialises a new grid or grid action: autoreleased when init holds,
// deleted (null) when it fails.
template <class T, class Init>
T* initedAndAutoreleased(T* made, Init init) {
    if (!init(made)) {
        delete made;
        return nullptr;
    }
    made->autorelease();
    return made;
}

// The four corners of one tile of a tiled grid.
struct Quad3 {
    Vec3 bl;
    Vec3 br;
    Vec3 tl;
    Vec3 tr;
};

// A picture drawn through a mesh. Between beforeDraw and afterDraw what is
// drawn lands in the grid's texture instead of the screen; afterDraw then
// draws that texture as the grid's mesh, whose vertices the grid actions
// move. The texture covers the window from its bottom left, so a mesh whose
// vertices stand where they started shows exactly what was drawn.
//
// The mesh spans the grid rect (the whole window when the rect is empty) in
// gridSize cells of step = rect size / grid size. Grids of less than one
// cell a side, NaN sides or more than kMaxCells cells are refused.
class GridBase : public Ref {
public:
    static constexpr double kMaxCells = 1024.0 * 1024.0;
    // Whether a grid of the size can be made: at least one cell a side, no
    // NaN, at most kMaxCells cells. A refused size is logged for the caller.
    static bool isValidGridSize(const Size& gridSize, const char* caller);

    static GridBase* create(const Size& gridSize);
    static GridBase* create(const Size& gridSize, Texture2D* texture, bool flipped);

    GridBase() = default;
    ~GridBase() override;

    // Without a texture the grid makes its own, of the window's size in
    // pixels (at most the GL's largest texture side).
    bool initWithSize(const Size& gridSize);
    bool initWithSize(const Size& gridSize, const Rect& rect);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped);
    bool initWithSize(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    bool isActive() const { return _active; }
    void setActive(bool active);
    int getReuseGrid() const { return _reuseGrid; }
    void setReuseGrid(int reuseGrid) { _reuseGrid = reuseGrid; }
    const Size& getGridSize() const { return _gridSize; }
    // A new size lays the mesh out again; NaN or too many cells are refused
    // with a line, and a size of less than a cell a side leaves no mesh.
    void setGridSize(const Size& gridSize);
    const Vec2& getStep() const { return _step; }
    // Lays the mesh out again with the new step.
    void setStep(const Vec2& step);
    bool isTextureFlipped() const { return _isTextureFlipped; }
    void setTextureFlipped(bool flipped);
    const Rect& getGridRect() const { return _gridRect; }
    void setGridRect(const Rect& rect);
    Texture2D* getTexture() const { return _texture; }

    // The cells a side the mesh has: 0 when the size holds no whole cell.
    int cellsWide() const { return _cellsWide; }
    int cellsHigh() const { return _cellsHigh; }

    // The drawing steps, run while the renderer draws (render commands).
    void beforeDraw();
    void afterDraw(Node* target);
    virtual void beforeBlit() {}
    virtual void afterBlit() {}
    // Draws the texture as the mesh; a plain grid draws it flat over its rect.
    virtual void blit();
    // Makes the current vertices the new starting ones, once per reuse.
    virtual void reuse() {}
    // Lays the mesh out from the size, the rect and the step.
    virtual void calculateVertexPoints() {}
    // Loads the projection the texture is drawn with: one unit a point of
    // the window, origin bottom left.
    void set2DProjection();

protected:
    // The texture coordinate of a point of the grid rect.
    Vec2 texCoordAt(float x, float y) const;
    // Draws triangles of the mesh with the texture, in world space.
    void drawMesh(const Vec3* vertices, const Vec2* texCoords, const std::vector<GLuint>& indices);

    bool _active = false;
    int _reuseGrid = 0;
    Size _gridSize;
    int _cellsWide = 0;
    int _cellsHigh = 0;
    Texture2D* _texture = nullptr;
    Vec2 _step;
    bool _isTextureFlipped = false;
    Rect _gridRect;

private:
    void releaseGL();

    GLuint _fbo = 0;
    bool _grabbing = false;
    GLuint _oldFbo = 0;
    int _oldViewport[4] = {0, 0, 0, 0};
    Mat4 _oldProjection;
};
DUROZ_REF_AT_OFFSET_ZERO(GridBase);

// A grid of (width + 1) x (height + 1) shared vertices: the 3D effects bend
// the picture by moving them.
class Grid3D : public GridBase {
public:
    static Grid3D* create(const Size& gridSize);
    static Grid3D* create(const Size& gridSize, const Rect& rect);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static Grid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    Grid3D() = default;

    // The vertex at (x, y), 0 to the cells a side; points outside the mesh
    // read as zero and are not written.
    Vec3 getVertex(const Vec2& pos) const;
    Vec3 getOriginalVertex(const Vec2& pos) const;
    void setVertex(const Vec2& pos, const Vec3& vertex);

    bool getNeedDepthTestForBlit() const { return _needDepthTestForBlit; }
    void setNeedDepthTestForBlit(bool neededDepthTest) { _needDepthTestForBlit = neededDepthTest; }

    void beforeBlit() override;
    void afterBlit() override;
    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

private:
    int indexOf(const Vec2& pos) const;

    std::vector<Vec3> _vertices;
    std::vector<Vec3> _originalVertices;
    std::vector<Vec2> _texCoords;
    std::vector<GLuint> _indices;
    bool _needDepthTestForBlit = false;
    bool _oldDepthTest = false;
};
DUROZ_REF_AT_OFFSET_ZERO(Grid3D);

// A grid of width x height tiles of four vertices each: the tile effects
// move, shrink and hide whole tiles.
class TiledGrid3D : public GridBase {
public:
    static TiledGrid3D* create(const Size& gridSize);
    static TiledGrid3D* create(const Size& gridSize, const Rect& rect);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped);
    static TiledGrid3D* create(const Size& gridSize, Texture2D* texture, bool flipped, const Rect& rect);

    TiledGrid3D() = default;

    // The tile at (x, y), 0 to the cells a side less one; tiles outside the
    // mesh read as zero and are not written.
    Quad3 getTile(const Vec2& pos) const;
    Quad3 getOriginalTile(const Vec2& pos) const;
    void setTile(const Vec2& pos, const Quad3& coords);

    void blit() override;
    void reuse() override;
    void calculateVertexPoints() override;

private:
    int indexOf(const Vec2& pos) const;

    std::vector<Quad3> _tiles;
    std::vector<Quad3> _originalTiles;
    std::vector<Vec2> _texCoords;
    std::vector<GLuint> _indices;
};
DUROZ_REF_AT_OFFSET_ZERO(TiledGrid3D);

static_assert(sizeof(Quad3) == 4 * sizeof(Vec3), "tiles are packed vertex runs");

}  // namespace duroz2d
