// The scene reader's end that leaves no proxy pointing at a freed reader.
#include "bindings/cc/ManualModule.h"
#include "bindings/ccs/ManualReaders.h"
#include "engine/studio/SceneReader.h"

using namespace duroz2d;

void destroySceneReaderForScripts() {
    forgetSingletonProxy(durozstudio::SceneReader::getInstance(), "ccs.SceneReader");
    durozstudio::SceneReader::destroyInstance();
}
