#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/3d/ModelReader.h"

namespace duroz2d {

// The parsed models, by full path: a second sprite of the same file parses
// nothing. Main thread only.
class Sprite3DCache {
public:
    static Sprite3DCache* getInstance();
    static void destroyInstance();

    std::shared_ptr<const ModelData> getSpriteData(const std::string& key) const;
    // The model of a path: the one kept, or read now and kept. Null for a
    // file that does not read, with one line that `reader` begins.
    std::shared_ptr<const ModelData> getOrLoadSpriteData(const std::string& modelPath, const char* reader);
    // False, keeping the one there, when the key is taken.
    bool addSprite3DData(const std::string& key, std::shared_ptr<const ModelData> data);
    void removeSprite3DData(const std::string& key);
    void removeAllSprite3DData();

private:
    std::map<std::string, std::shared_ptr<const ModelData>> _spriteDatas;
};

}  // namespace duroz2d
