#pragma once
#include <cstdint>

#include "engine/math/Mat4.h"

namespace duroz2d {

// One entry of the renderer's queue. Nodes fill commands while they are
// visited; the renderer orders them by global z and runs them when the
// frame is drawn, so a command must stay alive (nodes own theirs by value)
// until the frame's render() has returned.
class RenderCommand {
public:
    enum class Type {
        UNKNOWN_COMMAND,
        QUAD_COMMAND,
        CUSTOM_COMMAND,
        BATCH_COMMAND,
        GROUP_COMMAND,
        MESH_COMMAND,
        PRIMITIVE_COMMAND,
        TRIANGLES_COMMAND,
    };

    virtual ~RenderCommand() = default;

    void init(float globalZOrder, const Mat4& modelViewTransform, uint32_t flags);

    // Commands below 0 are drawn first, those of 0 in the order they were
    // added, those above 0 last; equal orders keep their arrival order.
    float getGlobalOrder() const { return _globalOrder; }
    Type getType() const { return _type; }
    bool isTransparent() const { return _isTransparent; }
    void setTransparent(bool transparent) { _isTransparent = transparent; }
    // A command that skips batching is drawn alone.
    bool isSkipBatching() const { return _skipBatching; }
    void setSkipBatching(bool skipBatching) { _skipBatching = skipBatching; }
    bool is3D() const { return _is3D; }
    void set3D(bool is3D) { _is3D = is3D; }
    float getDepth() const { return _depth; }
    const Mat4& getModelView() const { return _mv; }
    uint32_t getFlags() const { return _flags; }

protected:
    explicit RenderCommand(Type type) : _type(type) {}
    RenderCommand(const RenderCommand&) = default;
    RenderCommand& operator=(const RenderCommand&) = default;

    Type _type;
    float _globalOrder = 0.0f;
    bool _isTransparent = true;
    bool _skipBatching = false;
    bool _is3D = false;
    float _depth = 0.0f;
    uint32_t _flags = 0;
    Mat4 _mv;
};

}  // namespace duroz2d
