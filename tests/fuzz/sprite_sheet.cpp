// Sprite sheets and animations from a plist's dictionary: the frames of a
// sheet over a 256 x 256 texture, every frame asked for by name, then the
// animations of the same dictionary (their frames looked up in the sheet).
#include <cstdint>
#include <string>

#include "engine/2d/Animation.h"
#include "engine/2d/AnimationCache.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/Value.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/Plist.h"
#include "engine/renderer/Texture2D.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

void askForEach(const ValueMap& dictionary, const char* key, bool animations) {
    auto found = dictionary.find(key);
    if (found == dictionary.end() || found->second.getType() != Value::Type::MAP) {
        return;
    }
    for (const auto& entry : found->second.asValueMap()) {
        if (animations) {
            if (Animation* animation = AnimationCache::getInstance()->getAnimation(entry.first)) {
                (void)animation->getDuration();
            }
        } else if (SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(entry.first)) {
            (void)frame->getRect();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Texture2D* texture = [] {
        fuzz::quietEngineLog();
        FileUtils::getInstance()->setSearchPaths({fuzz::scratchDirectory()});
        auto* made = new Texture2D();
        made->initWithCustomData(0, 256, 256, false, Size(256, 256), PixelFormat::RGBA8888);
        return made;
    }();
    ValueMap dictionary;
    std::string error;
    if (!plist::read(reinterpret_cast<const char*>(data), size, FileUtils::kMaxPlistDepth, dictionary, error)) {
        return 0;
    }
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithDictionary(dictionary, texture);
    askForEach(dictionary, "frames", false);
    AnimationCache::getInstance()->addAnimationsWithDictionary(dictionary, "sheet.plist");
    askForEach(dictionary, "animations", true);
    AnimationCache::destroyInstance();
    frames->removeSpriteFrames();
    fuzz::drainAutoreleasePool();
    return 0;
}
