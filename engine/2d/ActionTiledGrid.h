#pragma once
#include <vector>

#include "engine/2d/ActionGrid.h"

namespace duroz2d {

// The tile effects. Each moves, shrinks or hides whole tiles of a
// TiledGrid3D; positions are in tiles, (0, 0) the bottom left one.

// Shakes every corner of every tile by up to range points each frame.
class ShakyTiles3D : public TiledGrid3DAction {
public:
    static ShakyTiles3D* create(float duration, const Size& gridSize, int range, bool shakeZ);
    ShakyTiles3D() = default;

    // A range of 0 or below shakes nothing.
    bool initWithDuration(float duration, const Size& gridSize, int range, bool shakeZ);
    ShakyTiles3D* clone() const override;
    void update(float time) override;

protected:
    int _randrange = 0;
    bool _shakeZ = false;
    GridRandom _random;
};
DUROZ_REF_AT_OFFSET_ZERO(ShakyTiles3D);

// Moves every corner of every tile by up to range points, once.
class ShatteredTiles3D : public TiledGrid3DAction {
public:
    static ShatteredTiles3D* create(float duration, const Size& gridSize, int range, bool shatterZ);
    ShatteredTiles3D() = default;

    bool initWithDuration(float duration, const Size& gridSize, int range, bool shatterZ);
    ShatteredTiles3D* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    int _randrange = 0;
    bool _once = false;
    bool _shatterZ = false;
    GridRandom _random;
};
DUROZ_REF_AT_OFFSET_ZERO(ShatteredTiles3D);

// Moves every tile to the place of another, in an order drawn from the
// seed at the start.
class ShuffleTiles : public TiledGrid3DAction {
public:
    static ShuffleTiles* create(float duration, const Size& gridSize, unsigned int seed);
    ShuffleTiles() = default;

    // A seed of 0xFFFFFFFF (-1) draws a fresh seed at each start.
    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);
    // How far, in tiles, the tile at pos travels; {0, 0} before a start or
    // outside the grid.
    Size getDelta(const Size& pos) const;
    ShuffleTiles* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    unsigned int _seed = 0;
    std::vector<unsigned int> _tilesOrder;
    std::vector<Size> _deltas;
};
DUROZ_REF_AT_OFFSET_ZERO(ShuffleTiles);

// Shrinks the tiles towards their centres, from the bottom left corner to
// the top right one.
class FadeOutTRTiles : public TiledGrid3DAction {
public:
    static FadeOutTRTiles* create(float duration, const Size& gridSize);
    FadeOutTRTiles() = default;

    // How much of the tile at pos is left at the time: 0 gone, 1 whole.
    virtual float testFunc(const Size& pos, float time);
    // Nothing outside the grid or before a start.
    void turnOnTile(const Vec2& pos);
    void turnOffTile(const Vec2& pos);
    virtual void transformTile(const Vec2& pos, float distance);

    FadeOutTRTiles* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(FadeOutTRTiles);

// From the top right corner to the bottom left one.
class FadeOutBLTiles : public FadeOutTRTiles {
public:
    static FadeOutBLTiles* create(float duration, const Size& gridSize);
    FadeOutBLTiles() = default;

    float testFunc(const Size& pos, float time) override;
    FadeOutBLTiles* clone() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(FadeOutBLTiles);

// Row by row, the bottom rows first; tiles shrink in height only.
class FadeOutUpTiles : public FadeOutTRTiles {
public:
    static FadeOutUpTiles* create(float duration, const Size& gridSize);
    FadeOutUpTiles() = default;

    float testFunc(const Size& pos, float time) override;
    void transformTile(const Vec2& pos, float distance) override;
    FadeOutUpTiles* clone() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(FadeOutUpTiles);

// Row by row, the top rows first.
class FadeOutDownTiles : public FadeOutUpTiles {
public:
    static FadeOutDownTiles* create(float duration, const Size& gridSize);
    FadeOutDownTiles() = default;

    float testFunc(const Size& pos, float time) override;
    FadeOutDownTiles* clone() const override;
};
DUROZ_REF_AT_OFFSET_ZERO(FadeOutDownTiles);

// Hides the tiles one by one in an order drawn from the seed; at the end
// all are off.
class TurnOffTiles : public TiledGrid3DAction {
public:
    static TurnOffTiles* create(float duration, const Size& gridSize);
    static TurnOffTiles* create(float duration, const Size& gridSize, unsigned int seed);
    TurnOffTiles() = default;

    // A seed of 0xFFFFFFFF (-1) draws a fresh seed at each start.
    bool initWithDuration(float duration, const Size& gridSize, unsigned int seed);
    void turnOnTile(const Vec2& pos);
    void turnOffTile(const Vec2& pos);
    TurnOffTiles* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    unsigned int _seed = 0;
    std::vector<unsigned int> _tilesOrder;
};
DUROZ_REF_AT_OFFSET_ZERO(TurnOffTiles);

// Moves the tiles up and down in waves.
class WavesTiles3D : public AmplitudeGridAction<TiledGrid3DAction> {
public:
    static WavesTiles3D* create(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    WavesTiles3D() = default;

    bool initWithDuration(float duration, const Size& gridSize, unsigned int waves, float amplitude);
    WavesTiles3D* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(WavesTiles3D);

// Jumps the tiles, neighbours in turn.
class JumpTiles3D : public AmplitudeGridAction<TiledGrid3DAction> {
public:
    static JumpTiles3D* create(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);
    JumpTiles3D() = default;

    bool initWithDuration(float duration, const Size& gridSize, unsigned int numberOfJumps, float amplitude);
    JumpTiles3D* clone() const override;
    void update(float time) override;
};
DUROZ_REF_AT_OFFSET_ZERO(JumpTiles3D);

// Slides alternate rows out to the left and the right, one window wide by
// the end.
class SplitRows : public TiledGrid3DAction {
public:
    static SplitRows* create(float duration, unsigned int rows);
    SplitRows() = default;

    bool initWithDuration(float duration, unsigned int rows);
    SplitRows* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    unsigned int _rows = 0;
    Size _winSize;
};
DUROZ_REF_AT_OFFSET_ZERO(SplitRows);

// Slides alternate columns out downwards and upwards, one window high by
// the end.
class SplitCols : public TiledGrid3DAction {
public:
    static SplitCols* create(float duration, unsigned int cols);
    SplitCols() = default;

    bool initWithDuration(float duration, unsigned int cols);
    SplitCols* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float time) override;

protected:
    unsigned int _cols = 0;
    Size _winSize;
};
DUROZ_REF_AT_OFFSET_ZERO(SplitCols);

}  // namespace duroz2d
