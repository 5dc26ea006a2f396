#include "engine/studio/SkeletonNode.h"

namespace durozstudio {
namespace timeline {

SkeletonNode* SkeletonNode::create() { return initAndAutorelease(new SkeletonNode()); }

BoneNode* SkeletonNode::getBoneNode(const std::string& boneName) {
    for (BoneNode* bone : getAllSubBones()) {
        if (bone->getName() == boneName) {
            return bone;
        }
    }
    return nullptr;
}

duroz2d::Map<std::string, BoneNode*> SkeletonNode::getAllSubBonesMap() const {
    duroz2d::Map<std::string, BoneNode*> bones;
    for (BoneNode* bone : getAllSubBones()) {
        if (!bones.at(bone->getName())) {
            bones.insert(bone->getName(), bone);
        }
    }
    return bones;
}

void SkeletonNode::addSkinGroup(std::string groupName, std::map<std::string, std::string> boneSkinNameMap) {
    _skinGroupMap[groupName] = std::move(boneSkinNameMap);
}

void SkeletonNode::changeSkins(const std::string& skinGroupName) {
    auto group = _skinGroupMap.find(skinGroupName);
    if (group != _skinGroupMap.end()) {
        changeSkins(group->second);
    }
}

void SkeletonNode::changeSkins(const std::map<std::string, std::string>& boneSkinNameMap) {
    for (const auto& entry : boneSkinNameMap) {
        if (BoneNode* bone = getBoneNode(entry.first)) {
            bone->displaySkin(entry.second, true);
        }
    }
}

}  // namespace timeline
}  // namespace durozstudio
