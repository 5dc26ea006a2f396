#pragma once
#include <cstddef>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace duroz2d {

class Texture2D;

// Quads of one texture kept in one array, drawn with one call: the store of
// batch nodes, atlas nodes and particle batches. Quads are in the space the
// caller's program moves them from; the draw binds the texture and points
// the attributes, the caller has applied the program and the blend function.
class TextureAtlas : public Ref {
public:
    // Null for a null texture.
    static TextureAtlas* createWithTexture(Texture2D* texture, ptrdiff_t capacity);

    TextureAtlas() = default;
    ~TextureAtlas() override;
    bool initWithTexture(Texture2D* texture, ptrdiff_t capacity);

    ptrdiff_t getTotalQuads() const { return static_cast<ptrdiff_t>(_quads.size()); }
    ptrdiff_t getCapacity() const { return _capacity; }
    Texture2D* getTexture() const { return _texture; }
    // Retained.
    void setTexture(Texture2D* texture);
    V3F_C4B_T2F_Quad* getQuads() { return _quads.data(); }
    // Replaces every quad with the count quads given.
    void setQuads(const V3F_C4B_T2F_Quad* quads, ptrdiff_t count);
    bool isDirty() const { return _dirty; }
    void setDirty(bool dirty) { _dirty = dirty; }

    // Sets the quad at the index; an index at the end adds it. Indices
    // beyond, and quads beyond the capacity, are refused (logged).
    void updateQuad(const V3F_C4B_T2F_Quad& quad, ptrdiff_t index);
    // Inserts before the index, moving the later quads up.
    void insertQuad(const V3F_C4B_T2F_Quad& quad, ptrdiff_t index);
    void insertQuads(const V3F_C4B_T2F_Quad* quads, ptrdiff_t index, ptrdiff_t amount);
    // Moves the quad at fromIndex to newIndex, the quads between shifting.
    void insertQuadFromIndex(ptrdiff_t fromIndex, ptrdiff_t newIndex);
    void removeQuadAtIndex(ptrdiff_t index);
    void removeQuadsAtIndex(ptrdiff_t index, ptrdiff_t amount);
    void removeAllQuads();
    // Never below the quads held; false when the capacity would shrink under them.
    bool resizeCapacity(ptrdiff_t capacity);
    void increaseTotalQuadsWith(ptrdiff_t amount);
    // Moves amount quads from oldIndex to newIndex.
    void moveQuadsFromIndex(ptrdiff_t oldIndex, ptrdiff_t amount, ptrdiff_t newIndex);
    // Clears the quads from the index to the end.
    void fillWithEmptyQuadsFromIndex(ptrdiff_t index, ptrdiff_t amount);

    void drawQuads();
    // The quads from start; counts one draw call and their indices on the
    // director's renderer.
    void drawNumberOfQuads(ptrdiff_t numberOfQuads, ptrdiff_t start = 0);

private:
    bool fits(ptrdiff_t index, ptrdiff_t amount, const char* what) const;

    Texture2D* _texture = nullptr;
    std::vector<V3F_C4B_T2F_Quad> _quads;
    ptrdiff_t _capacity = 0;
    bool _dirty = false;
};
DUROZ_REF_AT_OFFSET_ZERO(TextureAtlas);

}  // namespace duroz2d
