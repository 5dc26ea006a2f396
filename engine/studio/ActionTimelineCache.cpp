#include "engine/studio/ActionTimelineCache.h"

#include <tinyxml2.h>

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace durozstudio {
namespace timeline {

ActionTimelineCache* ActionTimelineCache::getInstance() {
    static ActionTimelineCache cache;
    return &cache;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersForSimulator(const std::string& fileName) {
    const std::string text = duroz2d::FileUtils::getInstance()->getStringFromFile(fileName);
    tinyxml2::XMLDocument document;
    if (text.empty() || document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        duroz2d::log("ActionTimelineCache: no timeline in %s", fileName.c_str());
        return nullptr;
    }
    ActionTimeline* timeline = ActionTimeline::create();
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* content = root ? root->FirstChildElement("Content") : nullptr;
    const tinyxml2::XMLElement* inner = content ? content->FirstChildElement("Content") : nullptr;
    const tinyxml2::XMLElement* animation = inner ? inner->FirstChildElement("Animation") : nullptr;
    if (animation) {
        timeline->setDuration(animation->IntAttribute("Duration", 0));
        timeline->setTimeSpeed(animation->FloatAttribute("Speed", 1.0f));
    }
    return timeline;
}

}  // namespace timeline
}  // namespace durozstudio
