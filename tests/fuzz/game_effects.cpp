// The game's JSON files: the bytes read as a particle file (a node made of
// them and run for a few frames), as a game-effect file (every group put
// under a node, its actions built and run for a few frames) and as an
// action description.
#include <cstdint>
#include <string>

#include "engine/2d/ActionManager.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/Texture2D.h"
#include "nodes/EasyJson.h"
#include "nodes/EffectMaker.h"
#include "nodes/VekParticleNode.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using namespace duroz2d::brinmar;

namespace {

// The frames the files may name: "dot.png" and "run0.png" to "run3.png".
void addFrames() {
    auto* texture = new Texture2D();
    texture->initWithCustomData(0, 64, 64, false, Size(64, 64), PixelFormat::RGBA8888);
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    cache->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(0, 0, 8, 8)), "dot.png");
    for (int i = 0; i < 4; ++i) {
        cache->addSpriteFrame(SpriteFrame::createWithTexture(texture, Rect(8.0f * i, 8, 8, 8), i % 2 == 1,
                                                             Vec2(1, -1), Size(10, 10)),
                              "run" + std::to_string(i) + ".png");
    }
    texture->release();
}

void asParticleFile(const std::string& path) {
    VekParticleNode::removeCachedJsonFile();
    // The caller's count, so that a file's "max" does not decide the run's memory.
    if (VekParticleNode* node = VekParticleNode::createWithJson(path, 64, 0)) {
        node->onEnter();
        for (int frame = 0; frame < 3; ++frame) {
            node->update(0.25f);
        }
        node->onExit();
    }
}

void asGameEffect(const std::string& path, const uint8_t* data, size_t size) {
    EffectMaker* maker = EffectMaker::getInstance();
    const int id = maker->registerGameEffect(path);
    const std::string text(reinterpret_cast<const char*>(data), size);
    EasyJson::JsonObject* root = EasyJson::parse(text.c_str());
    if (id == 0 && root && root->type == EasyJson::JSON_OBJECT) {
        fuzz::fail("a file of an object is no game effect");
    }
    Node* parent = Node::create();
    if (root && root->type == EasyJson::JSON_OBJECT) {
        for (const EasyJson::JsonObject* group = root->child; group; group = group->next) {
            if (group->key) {
                maker->addGameEffect(parent, id, group->key, 1, 2, 3);
            }
        }
    }
    maker->runAction(parent, text);
    maker->runActionById(parent, maker->registerAction(text));
    // A few frames of what the file started, on stage.
    parent->onEnter();
    ActionManager* actions = Director::getInstance()->getActionManager();
    for (int frame = 0; frame < 4; ++frame) {
        actions->update(0.3f);
    }
    parent->onExit();
    EasyJson::freeTree(root);
    parent->removeAllChildrenWithCleanup(true);
    parent->stopAllActions();
    EffectMaker::forgetRegistrations();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = [] {
        fuzz::quietEngineLog();
        FileUtils::getInstance()->setSearchPaths({fuzz::scratchDirectory()});
        addFrames();
        return fuzz::scratchDirectory() + "game.json";
    }();
    fuzz::writeFile(path, data, size);
    asParticleFile(path);
    asGameEffect(path, data, size);
    fuzz::drainAutoreleasePool();
    return 0;
}
