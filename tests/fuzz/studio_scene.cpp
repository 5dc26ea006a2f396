// A scene file read by the scene loader, its timeline by the timeline cache
// and the same bytes as a GUI file: any input gives a tree or nothing, and
// a timeline that is made plays over its frames on the tree.
#include <cstdint>
#include <string>

#include "engine/2d/Node.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/CSLoader.h"
#include "engine/studio/GUIReader.h"
#include "engine/ui/Widget.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;
using durozstudio::timeline::ActionTimeline;
using durozstudio::timeline::ActionTimelineCache;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "scene.json");
    fuzz::writeFile(path, data, size);
    int made = 0;
    Node* root = CSLoader::createNode(path, [&made](Ref*) { ++made; });
    if (root && made == 0) {
        fuzz::fail("a tree was made without reporting its nodes");
    }
    ActionTimelineCache::getInstance()->removeAction(path);
    ActionTimeline* timeline = CSLoader::createTimeline(path);
    if (timeline && root) {
        timeline->startWithTarget(root);
        timeline->gotoFrameAndPlay(0, timeline->getDuration(), false);
        for (int step = 0; step < 8; ++step) {
            timeline->step(0.25f);
        }
        if (timeline->getCurrentFrame() > timeline->getEndFrame()) {
            fuzz::fail("played past the end frame: %d > %d", timeline->getCurrentFrame(), timeline->getEndFrame());
        }
    }
    (void)durozstudio::GUIReader::getInstance()->widgetFromJsonFile(path.c_str());
    ActionTimelineCache::getInstance()->removeAction(path);
    fuzz::drainAutoreleasePool();
    return 0;
}
