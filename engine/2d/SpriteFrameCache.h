#pragma once
#include <string>
#include <unordered_map>
#include <unordered_set>

#include "engine/2d/SpriteFrame.h"
#include "engine/base/Map.h"
#include "engine/base/Ref.h"
#include "engine/base/Value.h"

namespace duroz2d {

class Texture2D;

// Sprite frames by name, loaded from sprite-sheet plists. A sheet holds a
// "frames" dictionary and, under "metadata", its "format" (0 to 3) and
// "textureFileName"; format 3 frames may carry "aliases", further names
// for the same frame. A frame already cached under a name keeps it: sheets
// loaded later do not replace frames by accident.
//
// Malformed sheets and frames are logged and skipped, never half-read into
// the cache. Main thread only.
class SpriteFrameCache : public Ref {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    SpriteFrameCache() = default;
    ~SpriteFrameCache() override;

    bool init();

    // The sheet's texture is the metadata's file name (relative to the
    // plist), else the plist's name with ".png". A sheet already loaded
    // under this name is not read again.
    void addSpriteFramesWithFile(const std::string& plist);
    void addSpriteFramesWithFile(const std::string& plist, const std::string& textureFileName);
    void addSpriteFramesWithFile(const std::string& plist, Texture2D* texture);
    void addSpriteFramesWithFileContent(const std::string& plistContent, Texture2D* texture);
    // A sheet that another thread read: marks the plist as loaded.
    void addSpriteFramesAsync(const ValueMap& dictionary, Texture2D* texture, const std::string& plist);
    void addSpriteFramesWithDictionary(const ValueMap& dictionary, Texture2D* texture);
    // Replaces whatever frame the name had.
    void addSpriteFrame(SpriteFrame* frame, const std::string& frameName);

    bool isSpriteFramesWithFileLoaded(const std::string& plist) const;

    // A frame's own name or one of its aliases; null, with a logged line,
    // when neither is cached.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;

    void removeSpriteFrames();
    // Frames that nothing but the cache holds.
    void removeUnusedSpriteFrames();
    // The name, or the alias and the frame it names.
    void removeSpriteFrameByName(const std::string& name);
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFramesFromFileContent(const std::string& plistContent);
    void removeSpriteFramesFromDictionary(const ValueMap& dictionary);
    void removeSpriteFramesFromTexture(Texture2D* texture);

    // Reads a loaded sheet and its texture anew. False when the plist was
    // not loaded or its texture does not reload.
    bool reloadTexture(const std::string& plist);

private:
    struct Sheet;

    bool readSheet(const ValueMap& dictionary, Sheet* sheet) const;
    void addSheet(const Sheet& sheet, Texture2D* texture);
    void addSheetFromFile(const std::string& plist, const std::string& textureFileName, Texture2D* texture);
    void removeFrameNames(const ValueMap& dictionary);
    void removeAliasesOf(const std::string& frameName);

    Map<std::string, SpriteFrame*> _spriteFrames;
    std::unordered_map<std::string, std::string> _aliases;  // alias -> frame name
    std::unordered_set<std::string> _loadedFileNames;
};

}  // namespace duroz2d

DUROZ_REF_AT_OFFSET_ZERO(duroz2d::SpriteFrameCache);
