#include "engine/studio/ActionTimelineCache.h"

#include "engine/base/Log.h"
#include "engine/studio/StudioFile.h"

namespace durozstudio {
namespace timeline {

namespace {

ActionTimelineCache* g_cache = nullptr;

ActionTimeline* readTimeline(const std::string& fileName, const std::string* content) {
    StudioReader reader("ActionTimelineCache", fileName);
    rapidjson::Document document;
    if (!(content ? reader.parse(*content, document) : reader.load(document))) {
        return nullptr;
    }
    const rapidjson::Value* action = nullptr;
    if (!reader.object(document, "action", action)) {
        return nullptr;
    }
    if (!action) {
        return ActionTimeline::create();  // a file without a timeline: an empty one
    }
    reader.enter("action");
    return buildActionTimeline(reader, *action);
}

}  // namespace

ActionTimelineCache* ActionTimelineCache::getInstance() {
    if (!g_cache) {
        g_cache = new ActionTimelineCache();
        g_cache->init();
    }
    return g_cache;
}

void ActionTimelineCache::destroyInstance() {
    delete g_cache;
    g_cache = nullptr;
}

ActionTimeline* ActionTimelineCache::createAction(const std::string& fileName) {
    return getInstance()->createActionFromJson(fileName);
}

ActionTimelineCache::~ActionTimelineCache() { purge(); }

void ActionTimelineCache::init() { purge(); }

void ActionTimelineCache::purge() {
    for (auto& entry : _animationActions) {
        entry.second->release();
    }
    _animationActions.clear();
}

void ActionTimelineCache::removeAction(const std::string& fileName) {
    auto it = _animationActions.find(fileName);
    if (it != _animationActions.end()) {
        it->second->release();
        _animationActions.erase(it);
    }
}

ActionTimeline* ActionTimelineCache::cache(const std::string& fileName, ActionTimeline* action) {
    if (action) {
        removeAction(fileName);
        action->retain();
        _animationActions[fileName] = action;
    }
    return action;
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFile(const std::string& fileName) {
    auto it = _animationActions.find(fileName);
    if (it != _animationActions.end()) {
        return it->second;
    }
    if (fileName.size() >= 4 && fileName.compare(fileName.size() - 4, 4, ".csb") == 0) {
        return loadAnimationActionWithFlatBuffersFile(fileName);
    }
    return cache(fileName, readTimeline(fileName, nullptr));
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithContent(const std::string& fileName,
                                                                    const std::string& content) {
    auto it = _animationActions.find(fileName);
    if (it != _animationActions.end()) {
        return it->second;
    }
    return cache(fileName, readTimeline(fileName, &content));
}

ActionTimeline* ActionTimelineCache::createActionFromJson(const std::string& fileName) {
    ActionTimeline* action = loadAnimationActionWithFile(fileName);
    return action ? action->clone() : nullptr;
}

ActionTimeline* ActionTimelineCache::createActionFromContent(const std::string& fileName,
                                                             const std::string& content) {
    ActionTimeline* action = loadAnimationActionWithContent(fileName, content);
    return action ? action->clone() : nullptr;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersFile(const std::string& fileName) {
    return loadAnimationActionWithFlatBuffersFile(fileName);
}

ActionTimeline* ActionTimelineCache::loadAnimationActionWithFlatBuffersFile(const std::string& fileName) {
    duroz2d::log("ActionTimelineCache: %s: the editor's binary export is not read", fileName.c_str());
    return nullptr;
}

ActionTimeline* ActionTimelineCache::createActionWithFlatBuffersForSimulator(const std::string& fileName) {
    return loadAnimationActionWithFlatBuffersFile(fileName);
}

}  // namespace timeline
}  // namespace durozstudio
