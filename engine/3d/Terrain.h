#pragma once
#include <string>
#include <vector>

#include <map>
#include <unordered_map>

#include "engine/2d/Node.h"
#include "engine/math/AABB.h"
#include "engine/base/Types.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

class Texture2D;

// A landscape from a height-map image: each pixel's luminance is a height
// (grey / 255 * map height), pixels are map-scale apart in x and z, centred
// on the node. Drawn in chunks, the alpha map blending up to four detail
// maps. Each chunk is drawn at the level of detail that its distance from
// the visiting camera selects among the LOD distances (level n takes every
// 2^n-th pixel), and, while frustum culling is on, not at all outside the
// camera's view. Between chunks of different levels no gap opens: with
// SKIRT every chunk hangs skirts from its edges; with INCREASE_LOWER the
// finer chunk's edge follows the coarser neighbour's.
class Terrain : public Node {
public:
    enum class CrackFixedType { SKIRT = 0, INCREASE_LOWER = 1 };

    static constexpr int kMaxDetailMaps = 4;
    static constexpr int kMaxHeightMapSide = 2049;
    static constexpr int kMaxChunkSide = 256;

    struct DetailMap {
        DetailMap() = default;
        DetailMap(const std::string& detailMapSrc, float detailMapSize = 35.0f)
            : _detailMapSrc(detailMapSrc), _detailMapSize(detailMapSize) {}
        std::string _detailMapSrc;
        float _detailMapSize = 35.0f;
    };

    // What a terrain is made from; the defaults are those of a description
    // that names nothing.
    struct TerrainData {
        TerrainData() = default;
        Size _chunkSize = Size(32, 32);
        std::string _heightMapSrc;
        std::string _alphaMapSrc;
        DetailMap _detailMaps[kMaxDetailMaps];
        float _mapHeight = 2.0f;
        float _mapScale = 0.1f;
        int _detailMapAmount = 0;
        float _skirtHeightRatio = 1.0f;
    };

    // Null, with a line, for a missing or bad height map or description.
    static Terrain* create(TerrainData& parameter, CrackFixedType fixedType = CrackFixedType::INCREASE_LOWER);

    Terrain();
    ~Terrain() override;

    bool initWithTerrainData(TerrainData& parameter, CrackFixedType fixedType);
    bool initProperties();
    bool initHeightMap(const std::string& heightMap);
    bool initTextures();
    void resetHeightMap(const std::string& heightMap);
    void reload();

    // The height under the world point (x, z), interpolated between the four
    // pixels around it, in world space; 0 outside the terrain. The normal
    // there is written when asked.
    float getHeight(float x, float z, Vec3* normal = nullptr) const;
    float getHeight(const Vec2& pos, Vec3* normal = nullptr) const;
    // Pixel coordinates of the world point (x, z).
    Vec2 convertToTerrainSpace(const Vec2& worldSpace) const;
    float getImageHeight(int pixelX, int pixelY) const;
    Vec3 getNormal(int pixelX, int pixelY) const;
    std::vector<float> getHeightData() const { return _heights; }
    float getMinHeight() const { return _minHeight; }
    float getMaxHeight() const { return _maxHeight; }
    // The height map's size in pixels.
    Size getTerrainSize() const { return Size(static_cast<float>(_imageWidth), static_cast<float>(_imageHeight)); }
    const TerrainData& getTerrainData() const { return _terrainData; }
    int getChunkCount() const;

    // How many chunks the last draw drew, and at which levels (their
    // levels by chunk, row by row; -1 for a chunk it culled).
    int getDrawnChunkCount() const { return _drawnChunks; }
    std::vector<int> getChunkLevels() const;

    void setDrawWire(bool value) { _drawWire = value; }
    void setLODDistance(float lod1, float lod2, float lod3);
    void setIsEnableFrustumCull(bool value) { _frustumCull = value; }
    void setMaxDetailMapAmount(int maxValue);
    // An index past the four slots is refused with a line.
    void setDetailMap(unsigned int index, DetailMap detailMap);
    void setAlphaMap(Texture2D* newAlphaMapTexture);
    void setLightMap(const std::string& fileName);
    void setLightDir(const Vec3& lightDir) { _lightDir = lightDir; }
    void setSkirtHeightRatio(float ratio);

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    // A block of chunk-size cells: its corner pixels, its box in the node's
    // space, the finest level it can be coarsened to, and the triangles of
    // each level and set of coarser neighbours made so far.
    struct Chunk {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        AABB box;
        int maxLevel = 0;
        int level = 0;
        bool culled = false;
        std::map<int, std::vector<unsigned int>> indices;
    };
    enum Side { LEFT, RIGHT, TOP, BOTTOM };

    float heightAt(int x, int y) const;
    void buildGeometry();
    unsigned int addVertex(int x, int y, float height);
    void chooseLevels(const Mat4& transform);
    const std::vector<unsigned int>& indicesFor(Chunk& chunk);
    int sideLevel(const Chunk& chunk, int cx, int cy, Side side) const;
    // The pixel's vertex as the chunk draws it: on an edge whose neighbour
    // is coarser, a copy on the neighbour's edge.
    unsigned int edgeVertex(const Chunk& chunk, int x, int y, const int levels[4]);
    unsigned int skirtVertex(int x, int y);
    void execute(const Mat4& transform, const std::vector<const std::vector<unsigned int>*>& drawList);

    TerrainData _terrainData;
    CrackFixedType _crackFixedType = CrackFixedType::INCREASE_LOWER;
    int _imageWidth = 0;
    int _imageHeight = 0;
    std::vector<float> _heights;
    float _minHeight = 0.0f;
    float _maxHeight = 0.0f;
    int _maxDetailMapAmount = kMaxDetailMaps;
    bool _drawWire = false;
    bool _frustumCull = true;
    float _lodDistance[3] = {64.0f, 128.0f, 196.0f};
    Vec3 _lightDir = Vec3(-1.0f, -1.0f, 0.0f);
    Texture2D* _alphaMap = nullptr;
    Texture2D* _lightMap = nullptr;
    Texture2D* _detailTextures[kMaxDetailMaps] = {};
    // position (3), normal (3), texture coordinates over the whole map (2):
    // one vertex a pixel, then the skirts' and the edges' made as needed
    std::vector<float> _vertices;
    std::vector<Chunk> _chunks;
    int _chunksAcross = 0;
    int _chunksDown = 0;
    std::unordered_map<long long, unsigned int> _madeVertices;
    int _drawnChunks = 0;
    std::vector<unsigned int> _drawIndices;
    CustomCommand _command;
};
DUROZ_REF_AT_OFFSET_ZERO(Terrain);

}  // namespace duroz2d
