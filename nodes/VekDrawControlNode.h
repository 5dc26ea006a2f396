#pragma once
#include <memory>

#include "engine/2d/Node.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GroupCommand.h"

namespace duroz2d {
namespace brinmar {

// Draws its children as one render group; with the depth test on, the
// renderer's depth test is switched on just before them and off after.
class VekDrawControlNode : public Node {
public:
    static VekDrawControlNode* create(bool depthTest);
    bool initWithDepthTest(bool depthTest);
    bool isDepthTest() const { return _depthTest; }

    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;

private:
    bool _depthTest = false;
    GroupCommand _groupCommand;
    std::unique_ptr<CustomCommand> _depthOn;
    std::unique_ptr<CustomCommand> _depthOff;
};
DUROZ_REF_AT_OFFSET_ZERO(VekDrawControlNode);

}  // namespace brinmar
}  // namespace duroz2d
