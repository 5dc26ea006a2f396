#pragma once
#include <map>
#include <string>

#include "engine/base/Map.h"
#include "engine/studio/BoneNode.h"

namespace durozstudio {
namespace timeline {

// The root bone of a skeleton: finds every bone below it by name and
// changes their skins through named skin groups (bone name to skin name).
class SkeletonNode : public BoneNode {
public:
    static SkeletonNode* create();
    SkeletonNode() = default;

    // Null for a name no bone below has.
    BoneNode* getBoneNode(const std::string& boneName);
    duroz2d::Map<std::string, BoneNode*> getAllSubBonesMap() const;

    void addSkinGroup(std::string groupName, std::map<std::string, std::string> boneSkinNameMap);
    // Each bone named shows its skin of that name, hiding its others; an
    // unknown group or bone changes nothing.
    void changeSkins(const std::string& skinGroupName);
    void changeSkins(const std::map<std::string, std::string>& boneSkinNameMap);

private:
    std::map<std::string, std::map<std::string, std::string>> _skinGroupMap;
};
DUROZ_REF_AT_OFFSET_ZERO(SkeletonNode);

}  // namespace timeline
}  // namespace durozstudio
