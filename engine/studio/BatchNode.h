#pragma once
#include "engine/2d/Node.h"

namespace durozstudio {

// Holds armatures and draws their skins together: the skins of one texture
// and blend function go out as one batch.
class BatchNode : public duroz2d::Node {
public:
    static BatchNode* create();
    BatchNode() = default;

    using Node::addChild;
    void addChild(duroz2d::Node* child, int localZOrder, int tag) override;
    void addChild(duroz2d::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(duroz2d::Node* child, bool cleanup) override;
};
DUROZ_REF_AT_OFFSET_ZERO(BatchNode);

}  // namespace durozstudio
