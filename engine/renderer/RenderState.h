#pragma once
#include <cstdint>
#include <string>

#include "engine/base/GLTypes.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace duroz2d {

class Pass;
class Texture2D;

// The common base of materials, techniques and passes: a name, a texture,
// the state above it (a pass's technique, a technique's material) and a
// block of GL render states. Binding a pass applies the blocks from the
// material down to the pass, so that a lower one overrides what it sets.
class RenderState : public Ref {
public:
    // GL render states, each applied only when it was set.
    class StateBlock : public Ref {
    public:
        enum class CullFaceSide { BACK, FRONT, FRONT_AND_BACK };
        enum class FrontFace { CW, CCW };
        enum class DepthFunction { NEVER, LESS, EQUAL, LEQUAL, GREATER, NOTEQUAL, GEQUAL, ALWAYS };

        static StateBlock* create();

        void setBlend(bool enabled);
        void setBlendFunc(const BlendFunc& blendFunc);
        void setBlendSrc(GLenum src);
        void setBlendDst(GLenum dst);
        void setCullFace(bool enabled);
        void setCullFaceSide(CullFaceSide side);
        void setFrontFace(FrontFace winding);
        void setDepthTest(bool enabled);
        void setDepthWrite(bool enabled);
        void setDepthFunction(DepthFunction func);
        // One state by its material-file name ("blend", "blendSrc",
        // "depthTest", ...) and text value; false (logged) for a name or
        // value that means nothing.
        bool setState(const std::string& name, const std::string& value);

        bool getBlend() const { return _blendEnabled; }
        const BlendFunc& getBlendFunc() const { return _blendFunc; }
        bool getCullFace() const { return _cullFaceEnabled; }
        CullFaceSide getCullFaceSide() const { return _cullFaceSide; }
        FrontFace getFrontFace() const { return _frontFace; }
        bool getDepthTest() const { return _depthTestEnabled; }
        bool getDepthWrite() const { return _depthWriteEnabled; }
        DepthFunction getDepthFunction() const { return _depthFunction; }
        // The states set, one bit each (RS_... below).
        uint32_t getBits() const { return _bits; }

        // Applies the states set; restore puts those the bits name back to
        // what the renderer draws with (premultiplied blending, no depth
        // test, depth writes, no culling).
        void bind() const;
        static void restore(uint32_t bits);
        void cloneInto(StateBlock* state) const;

        enum : uint32_t {
            RS_BLEND = 1u << 0,
            RS_BLEND_FUNC = 1u << 1,
            RS_CULL_FACE = 1u << 2,
            RS_DEPTH_TEST = 1u << 3,
            RS_DEPTH_WRITE = 1u << 4,
            RS_DEPTH_FUNC = 1u << 5,
            RS_CULL_FACE_SIDE = 1u << 6,
            RS_FRONT_FACE = 1u << 7,
        };

    private:
        bool _blendEnabled = true;
        BlendFunc _blendFunc{GL_ONE, GL_ZERO};
        bool _cullFaceEnabled = false;
        CullFaceSide _cullFaceSide = CullFaceSide::BACK;
        FrontFace _frontFace = FrontFace::CCW;
        bool _depthTestEnabled = false;
        bool _depthWriteEnabled = true;
        DepthFunction _depthFunction = DepthFunction::LESS;
        uint32_t _bits = 0;
    };

    // Nothing to set up: the states need no shared objects.
    static void initialize() {}

    std::string getName() const { return _name; }
    // Retained; null removes it. A pass binds the nearest texture up its chain.
    void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return _texture; }
    // Applies the blocks from the top of the pass's chain down to the pass
    // itself, and the nearest texture.
    void bind(Pass* pass);
    // The highest state above this one that is below `below` (the top of
    // the chain for null); null when this one is `below`.
    RenderState* getTopmost(RenderState* below);
    // Made on first request.
    StateBlock* getStateBlock() const;
    void setStateBlock(StateBlock* state);
    // Not retained: the parent holds the state.
    void setParent(RenderState* parent) { _parent = parent; }
    RenderState* getParent() const { return _parent; }

protected:
    RenderState() = default;
    ~RenderState() override;
    // Copies the name, texture and a copy of the block.
    void cloneInto(RenderState* state) const;

    std::string _name;
    Texture2D* _texture = nullptr;
    RenderState* _parent = nullptr;
    mutable StateBlock* _state = nullptr;
};
DUROZ_REF_AT_OFFSET_ZERO(RenderState);

}  // namespace duroz2d
