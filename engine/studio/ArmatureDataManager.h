#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/studio/ArmatureDatas.h"

namespace durozstudio {

// A member of the target that the asynchronous load reports its progress to.
using SEL_SCHEDULE = void (duroz2d::Ref::*)(float);

// The one store of armature, animation and texture data by name, filled
// from armature files (ArmatureFileReader) or by scripts.
class ArmatureDataManager : public duroz2d::Ref {
public:
    static ArmatureDataManager* getInstance();
    static void destroyInstance();
    ArmatureDataManager() = default;
    ~ArmatureDataManager() override;
    virtual bool init();

    // The config file path names the file the data came from, so that
    // removeArmatureFileInfo drops it again.
    void addArmatureData(const std::string& id, ArmatureData* armatureData, const std::string& configFilePath = "");
    ArmatureData* getArmatureData(const std::string& id);
    void removeArmatureData(const std::string& id);
    void addAnimationData(const std::string& id, AnimationData* animationData, const std::string& configFilePath = "");
    AnimationData* getAnimationData(const std::string& id);
    void removeAnimationData(const std::string& id);
    void addTextureData(const std::string& id, TextureData* textureData, const std::string& configFilePath = "");
    TextureData* getTextureData(const std::string& id);
    void removeTextureData(const std::string& id);

    // Reads an armature file; a file that does not read adds nothing (logged).
    void addArmatureFileInfo(const std::string& configFilePath);
    // The sprite frames of the plist (its image) first, then the file.
    void addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                             const std::string& configFilePath);
    // The same, the file read on a worker; in a later frame, on the main
    // thread, the data is added and the target's selector called with the
    // share of the files queued so far that are done. The target is held
    // until then.
    void addArmatureFileInfoAsync(const std::string& configFilePath, duroz2d::Ref* target, SEL_SCHEDULE selector);
    void addArmatureFileInfoAsync(const std::string& imagePath, const std::string& plistPath,
                                  const std::string& configFilePath, duroz2d::Ref* target, SEL_SCHEDULE selector);
    // Drops what the file added.
    void removeArmatureFileInfo(const std::string& configFilePath);
    void addSpriteFrameFromFile(const std::string& plistPath, const std::string& imagePath,
                                const std::string& configFilePath = "");

    bool isAutoLoadSpriteFile() const { return _autoLoadSpriteFile; }
    const duroz2d::Map<std::string, ArmatureData*>& getArmatureDatas() const { return _armatureDatas; }
    const duroz2d::Map<std::string, AnimationData*>& getAnimationDatas() const { return _animationDatas; }
    const duroz2d::Map<std::string, TextureData*>& getTextureDatas() const { return _textureDatas; }

private:
    struct FileContents {
        std::vector<std::string> armatures, animations, textures;
    };
    void queueAsync(const std::string& imagePath, const std::string& plistPath, const std::string& configFilePath,
                    duroz2d::Ref* target, SEL_SCHEDULE selector);
    FileContents& contentsOf(const std::string& configFilePath);

    duroz2d::Map<std::string, ArmatureData*> _armatureDatas;
    duroz2d::Map<std::string, AnimationData*> _animationDatas;
    duroz2d::Map<std::string, TextureData*> _textureDatas;
    std::map<std::string, FileContents> _files;
    bool _autoLoadSpriteFile = true;
    int _asyncQueued = 0;
    int _asyncDone = 0;
};
DUROZ_REF_AT_OFFSET_ZERO(ArmatureDataManager);

}  // namespace durozstudio
