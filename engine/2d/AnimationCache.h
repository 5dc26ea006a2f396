#pragma once
#include <string>

#include "engine/2d/Animation.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace duroz2d {

// Animations by name, added one by one or from animation plists. A plist
// holds an "animations" dictionary and, under "properties", its "format"
// (1: a "frames" list of sprite frame names and a "delay"; 2: frame
// dictionaries with "spriteframe", "delayUnits" and "notification", and
// "delayPerUnit", "loops", "restoreOriginalFrame") and the "spritesheets"
// whose frames it names, loaded into the sprite frame cache first.
//
// Frames the sprite frame cache does not hold are logged and left out; an
// animation with none left is not added. Main thread only.
class AnimationCache : public Ref {
public:
    static AnimationCache* getInstance();
    static void destroyInstance();

    AnimationCache() = default;
    ~AnimationCache() override;

    bool init();

    // Replaces the animation the name had; null is refused.
    void addAnimation(Animation* animation, const std::string& name);
    void removeAnimation(const std::string& name);
    Animation* getAnimation(const std::string& name) const;

    // plist names the file the dictionary came from: sheets are relative to it.
    void addAnimationsWithDictionary(const ValueMap& dictionary, const std::string& plist);
    void addAnimationsWithFile(const std::string& plist);

private:
    void parseAnimations(const ValueMap& animations, int version);

    Map<std::string, Animation*> _animations;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::AnimationCache);
