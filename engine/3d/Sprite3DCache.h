#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/3d/ObjModel.h"

namespace duroz2d {

// The parsed models, by full path: a second sprite of the same file parses
// nothing. Main thread only.
class Sprite3DCache {
public:
    static Sprite3DCache* getInstance();
    static void destroyInstance();

    std::shared_ptr<const ObjModelData> getSpriteData(const std::string& key) const;
    // False, keeping the one there, when the key is taken.
    bool addSprite3DData(const std::string& key, std::shared_ptr<const ObjModelData> data);
    void removeSprite3DData(const std::string& key);
    void removeAllSprite3DData();

private:
    std::map<std::string, std::shared_ptr<const ObjModelData>> _spriteDatas;
};

}  // namespace duroz2d
