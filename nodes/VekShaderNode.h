#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Types.h"
#include "engine/renderer/CustomCommand.h"
#include "nodes/VekHSLNode.h"

namespace duroz2d {
namespace brinmar {

// A quad over the node's content size drawn with the project's fragment
// shader "shaders/<name>.fsh" (and "shaders/extshader.vsh"), no texture
// bound, "uparams" as the script sets it. The texture coordinates run
// transposed (the first along the height, the second falling along the
// width): the project's shaders are written against them.
class VekShaderNode : public Node, public VekHSLNode {
public:
    static VekShaderNode* create(const char* name, const Size& size);
    bool initWithShader(const char* name, const Size& size);

    void setShaderUniform4f(float x, float y, float z, float w);
    void setContentSize(const Size& size) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

    // The last draw's vertices (node space transformed) and the fixed
    // texture coordinates, in strip order.
    const Vec3* getVertices() const { return _vertices; }
    const Vec2* getTexCoords() const { return _texCoords; }
    const Vec2* getCorners() const { return _corners; }
    const Color4F* getColors() const { return _colors; }
    const float* getUniformValues() const { return _uniformValues; }
    void onDraw(const Mat4& transform, uint32_t flags);

protected:
    void updateColor() override;

private:
    CustomCommand _command;
    float _uniformValues[4] = {0, 0, 0, 0};
    Vec2 _corners[4];
    Color4F _colors[4];
    Vec3 _vertices[4];
    Vec2 _texCoords[4];
};
DUROZ_REF_AT_OFFSET_ZERO(VekShaderNode);

}  // namespace brinmar
}  // namespace duroz2d
