#include "engine/2d/AnimationCache.h"

#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

AnimationCache* s_sharedAnimationCache = nullptr;

const Value& entryOf(const ValueMap& map, const std::string& key) {
    static const Value none;
    auto found = map.find(key);
    return found == map.end() ? none : found->second;
}

// The named sprite frame, or null with a line naming the animation.
SpriteFrame* frameNamed(const std::string& frameName, const std::string& animationName) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) {
        log("AnimationCache: animation \"%s\" names frame \"%s\", which is not cached; the frame is left out",
            animationName.c_str(), frameName.c_str());
    }
    return frame;
}

// The "frames" list of an animation entry, or null with a logged line.
const ValueVector* frameListOf(const std::pair<const std::string, Value>& named) {
    const Value* list = nullptr;
    if (named.second.getType() == Value::Type::MAP) {
        list = &entryOf(named.second.asValueMap(), "frames");
    }
    if (!list || list->getType() != Value::Type::VECTOR) {
        log("AnimationCache: animation \"%s\" has no frame list and is skipped", named.first.c_str());
        return nullptr;
    }
    return &list->asValueVector();
}

// Format 1: sprite frame names, one delay unit each.
Vector<AnimationFrame*> framesOfVersion1(const ValueVector& names, const std::string& animationName) {
    Vector<AnimationFrame*> frames;
    for (const Value& name : names) {
        if (SpriteFrame* frame = frameNamed(name.asString(), animationName)) {
            frames.pushBack(AnimationFrame::create(frame, 1.0f, ValueMap()));
        }
    }
    return frames;
}

// Format 2: dictionaries of a sprite frame name, its units and its notification.
Vector<AnimationFrame*> framesOfVersion2(const ValueVector& list, const std::string& animationName) {
    Vector<AnimationFrame*> frames;
    for (const Value& item : list) {
        if (item.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& entry = item.asValueMap();
        SpriteFrame* frame = frameNamed(entryOf(entry, "spriteframe").asString(), animationName);
        if (!frame) {
            continue;
        }
        const Value& notification = entryOf(entry, "notification");
        ValueMap userInfo = notification.getType() == Value::Type::MAP ? notification.asValueMap() : ValueMap();
        frames.pushBack(AnimationFrame::create(frame, entryOf(entry, "delayUnits").asFloat(), userInfo));
    }
    return frames;
}

Animation* animationOf(const ValueMap& entry, const Vector<AnimationFrame*>& frames, int version) {
    if (version == 1) {
        return Animation::create(frames, entryOf(entry, "delay").asFloat(), 1);
    }
    const Value& loops = entryOf(entry, "loops");
    int loopCount = loops.isNull() ? 1 : loops.asInt();
    Animation* animation = Animation::create(frames, entryOf(entry, "delayPerUnit").asFloat(),
                                             static_cast<unsigned int>(loopCount < 0 ? 0 : loopCount));
    animation->setRestoreOriginalFrame(entryOf(entry, "restoreOriginalFrame").asBool());
    return animation;
}

}  // namespace

AnimationCache* AnimationCache::getInstance() {
    if (!s_sharedAnimationCache) {
        s_sharedAnimationCache = new AnimationCache();
        s_sharedAnimationCache->init();
    }
    return s_sharedAnimationCache;
}

void AnimationCache::destroyInstance() { DUROZ_SAFE_RELEASE_NULL(s_sharedAnimationCache); }

AnimationCache::~AnimationCache() {
    if (s_sharedAnimationCache == this) {
        s_sharedAnimationCache = nullptr;
    }
}

bool AnimationCache::init() { return true; }

void AnimationCache::addAnimation(Animation* animation, const std::string& name) {
    if (!animation) {
        log("AnimationCache: no animation to add as \"%s\"", name.c_str());
        return;
    }
    _animations.insert(name, animation);
}

void AnimationCache::removeAnimation(const std::string& name) {
    if (!name.empty()) {
        _animations.erase(name);
    }
}

Animation* AnimationCache::getAnimation(const std::string& name) const { return _animations.at(name); }

void AnimationCache::parseAnimations(const ValueMap& animations, int version) {
    for (const auto& named : animations) {
        const ValueVector* list = frameListOf(named);
        if (!list) {
            continue;
        }
        Vector<AnimationFrame*> frames =
            version == 1 ? framesOfVersion1(*list, named.first) : framesOfVersion2(*list, named.first);
        if (frames.empty()) {
            log("AnimationCache: animation \"%s\" has no cached frame and is not added", named.first.c_str());
            continue;
        }
        addAnimation(animationOf(named.second.asValueMap(), frames, version), named.first);
    }
}

void AnimationCache::addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist) {
    const Value& animations = entryOf(dictionary, "animations");
    if (animations.getType() != Value::Type::MAP) {
        log("AnimationCache: \"%s\" has no \"animations\" dictionary", plist.c_str());
        return;
    }
    int version = 1;
    const Value& properties = entryOf(dictionary, "properties");
    if (properties.getType() == Value::Type::MAP) {
        const ValueMap& props = properties.asValueMap();
        const Value& format = entryOf(props, "format");
        version = format.isNull() ? 1 : format.asInt();
        const Value& sheets = entryOf(props, "spritesheets");
        if (sheets.getType() == Value::Type::VECTOR) {
            FileUtils* files = FileUtils::getInstance();
            std::string base = files->fullPathForFilename(plist);
            for (const Value& sheet : sheets.asValueVector()) {
                SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
                    files->fullPathFromRelativeFile(sheet.asString(), base.empty() ? plist : base));
            }
        }
    }
    if (version == 1 || version == 2) {
        parseAnimations(animations.asValueMap(), version);
    } else {
        log("AnimationCache: animation format %d of \"%s\" is not one of 1 and 2", version, plist.c_str());
    }
}

void AnimationCache::addAnimationsWithFile(const std::string& plist) {
    FileUtils* files = FileUtils::getInstance();
    std::string fullPath = plist.empty() ? "" : files->fullPathForFilename(plist);
    ValueMap dictionary = fullPath.empty() ? ValueMap() : files->getValueMapFromFile(fullPath);
    if (dictionary.empty()) {
        log("AnimationCache: \"%s\" is no readable animation plist", plist.c_str());
        return;
    }
    addAnimationsWithDictionary(dictionary, plist);
}

}  // namespace duroz2d
