// Armature files: read through the data manager, then every armature the
// file holds built and every movement of its animation played a few frames.
// A file that does not read adds nothing.
#include <cstdint>
#include <string>

#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using namespace durozstudio;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "armature.json");
    fuzz::writeFile(path, data, size);
    ArmatureDataManager* manager = ArmatureDataManager::getInstance();
    manager->addArmatureFileInfo(path);
    for (const auto& entry : manager->getArmatureDatas()) {
        Armature* armature = Armature::create(entry.first);
        if (!armature) {
            fuzz::fail("no armature for the data named \"%s\"", entry.first.c_str());
        }
        ArmatureAnimation* animation = armature->getAnimation();
        for (ssize_t i = 0; i < animation->getMovementCount() && i < 8; ++i) {
            animation->playWithIndex(static_cast<int>(i));
            for (int frame = 0; frame < 4; ++frame) {
                armature->update(0.25f);
            }
        }
    }
    const bool added = manager->getArmatureDatas().size() + manager->getAnimationDatas().size() +
                           manager->getTextureDatas().size() >
                       0;
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (added && text.find('{') == std::string::npos) {
        fuzz::fail("data added from a file with no JSON object");
    }
    ArmatureDataManager::destroyInstance();
    fuzz::drainAutoreleasePool();
    return 0;
}
