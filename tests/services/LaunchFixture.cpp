#include "tests/services/LaunchFixture.h"

#include <cstdio>

#include "engine/audio/SimpleAudioEngine.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/2d/Director.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "script/LuaEngine.h"
#include "script/LuaStack.h"
#include "services/GameEngine.h"
#include "tests/script/ScriptTestSupport.h"
#include "tests/support/LuaStateFixture.h"

namespace duroz2d {
namespace test {

void LaunchFixture::SetUp() {
    FileUtils* files = FileUtils::getInstance();
    _searchPaths = files->getSearchPaths();
    _root = files->getDefaultResourceRootPath();
    files->setSearchPaths({});
    files->setDefaultResourceRootPath(project.path());
    DurozDenshion::SimpleAudioEngine::clearRecordedCalls();
}

void LaunchFixture::TearDown() {
    brinmar::GameEngine::destroyInstance();
    PoolManager::getInstance()->getCurrentPool()->clear();
    ScriptEngineManager::getInstance()->removeScriptEngine();
    FileUtils* files = FileUtils::getInstance();
    files->setDefaultResourceRootPath(_root);
    files->setSearchPaths(_searchPaths);
}

std::string LaunchFixture::write(const std::string& relative, const std::string& text) {
    return project.write(relative, text);
}

void LaunchFixture::copyFromTests(const std::string& name, const std::string& relative) {
    write(relative, readWholeFile(std::string(DUROZ_TEST_DATA_DIR) + "/" + name));
}

void LaunchFixture::writeEnciphered(const std::string& relative, const std::string& text, const std::string& key,
                                    const std::string& sign) {
    const std::string plain = write(relative + ".plain", text);
    ASSERT_TRUE(runEncipherTool(key, sign, plain, project.path() + relative));
    std::remove(plain.c_str());
}

bool LaunchFixture::launch() { return app.onLaunch(); }

std::string LaunchFixture::run(const std::string& code) {
    return runLuaChunk(LuaEngine::instance()->luaStack()->luaState(), code);
}

std::string LaunchFixture::eval(const std::string& expression) {
    return evalLuaExpression(LuaEngine::instance()->luaStack()->luaState(), expression);
}

}  // namespace test
}  // namespace duroz2d
