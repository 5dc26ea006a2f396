#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/2d/Label.h"
#include "engine/2d/Scene.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/host/GLViewImpl.h"
#include "simulator/ConfigJsonReader.h"
#include "simulator/runtime/ConnectWaitLayer.h"
#include "simulator/runtime/ConsoleCommand.h"
#include "simulator/runtime/FileServer.h"
#include "simulator/runtime/RuntimeEngine.h"
#include "simulator/runtime/RuntimeProtocol.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/LogCapture.h"
#include "tests/support/NetworkFixtures.h"

using duroz2d::Director;
using duroz2d::FileUtils;
using duroz2d::GLViewImpl;
using duroz2d::Size;
using duroz2d::Vec2;
using duroz2d::test::LogCapture;
using duroz2d::test::TempDir;

namespace {

std::string csdSource(const std::string& type, float x, float y) {
    return R"({"type": ")" + type + R"(",
  "node": {"name": "Root", "tag": 7, "contentSize": {"width": 100, "height": 50},
           "position": {"x": )" + std::to_string(x) + R"(, "y": )" + std::to_string(y) + R"(},
           "children": [{"name": "child", "tag": 8, "position": {"x": 10, "y": 20}}]},
  "action": {"duration": 30, "timelines": []}})";
}

class WaitScreenTest : public ::testing::Test {
protected:
    WaitScreenTest() {
        FileUtils::getInstance()->setWritablePath(writable.path());
        view = GLViewImpl::createHeadless("wait", Size(1280, 800));
        Director::getInstance()->setOpenGLView(view);
        Director::getInstance()->runWithScene(duroz2d::Scene::create());
        Director::getInstance()->stepFrame(0.0f);
    }
    ~WaitScreenTest() override {
        ConsoleCommand::destroyInstance();
        RuntimeEngine::destroyInstance();
        FileServer::destroyInstance();
        ConfigJsonReader::destroyInstance();
        FileUtils::destroyInstance();
    }

    ConnectWaitLayer* show() {
        RuntimeEngine::getInstance()->showConnectWaitLayer();
        Director::getInstance()->stepFrame(0.0f);
        duroz2d::Scene* scene = Director::getInstance()->getRunningScene();
        if (!scene) {
            return nullptr;
        }
        // A scene's first child is its default camera.
        for (duroz2d::Node* child : scene->getChildren()) {
            if (auto* layer = dynamic_cast<ConnectWaitLayer*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

    void touch(bool began, float x, float y) {
        intptr_t ids[] = {1};
        float xs[] = {x};
        float ys[] = {view->getDesignResolutionSize().height - y};
        if (began) {
            view->handleTouchesBegin(1, ids, xs, ys);
        } else {
            view->handleTouchesEnd(1, ids, xs, ys);
        }
    }

    TempDir writable;
    GLViewImpl* view = nullptr;
};

TEST_F(WaitScreenTest, TheOrientationPlacesTheScreen) {
    struct Case {
        bool landscape;
        Size design;
        duroz2d::ResolutionPolicy policy;
        Vec2 play;
    };
    for (const Case& c : std::vector<Case>{
             {true, Size(1280, 800), duroz2d::ResolutionPolicy::EXACT_FIT, Vec2(902, 400)},
             {false, Size(800, 1280), duroz2d::ResolutionPolicy::FIXED_HEIGHT, Vec2(400, 500)},
         }) {
        ConfigJsonReader::getInstance()->setLandscape(c.landscape);
        ConnectWaitLayer* layer = show();
        ASSERT_NE(layer, nullptr);
        // A fixed height keeps the height and widens the width to the frame.
        if (c.policy == duroz2d::ResolutionPolicy::EXACT_FIT) {
            EXPECT_EQ(view->getDesignResolutionSize().width, c.design.width);
        }
        EXPECT_EQ(view->getDesignResolutionSize().height, c.design.height);
        EXPECT_EQ(view->getResolutionPolicy(), c.policy);
        EXPECT_EQ(layer->getPlayButton()->getPosition(), c.play);
        EXPECT_EQ(layer->getShine()->getPosition(), c.play);
        EXPECT_EQ(layer->getPlayButton()->getContentSize(), Size(452, 544));
        EXPECT_EQ(layer->getStatusLabel()->getString(), "waiting for debugger to connect ...");
        // The version label's right edge is the visible area's right side.
        duroz2d::Label* versions = layer->getVersionLabel();
        const float right = VisibleArea::right().x;
        EXPECT_NEAR(versions->getPositionX() + std::trunc(versions->getBoundingBox().size.width), right, 0.01f);
        EXPECT_EQ(versions->getString().rfind("runtimeVersion:2.0 \nengineVersion:", 0), 0u);
    }
}

TEST_F(WaitScreenTest, TheAddressAndTheFileBeingReceived) {
    ConnectWaitLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getAddressLabel()->getString(), "IP: 127.0.0.1");
    ConfigJsonReader::getInstance()->setBindAddress("192.168.1.5");
    layer = show();
    EXPECT_EQ(layer->getAddressLabel()->getString(), "IP: 192.168.1.5");

    FileServer::getInstance()->setCurrentFileName("src/main.lua");
    Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_EQ(layer->getStatusLabel()->getString(), "src/main.lua");
    FileServer::getInstance()->setCurrentFileName("");
    Director::getInstance()->stepFrame(1.0f / 60);
    EXPECT_EQ(layer->getStatusLabel()->getString(), "src/main.lua");
}

TEST_F(WaitScreenTest, ThePlayButtonPressesAndStartsTheStudioProject) {
    TempDir project;
    const std::string csd = project.write("main.csd", csdSource("Skeleton", 5, 6));
    ProjectConfig config;
    config.setScriptFile(csd);
    RuntimeEngine::getInstance()->applyProjectConfig(config);
    ConfigJsonReader::getInstance()->setLandscape(true);
    ConnectWaitLayer* layer = show();
    ASSERT_NE(layer, nullptr);
    duroz2d::Sprite* play = layer->getPlayButton();

    touch(true, 10, 10);  // outside: not claimed, nothing happens
    touch(false, 10, 10);
    Director::getInstance()->stepFrame(0.05f);
    EXPECT_FLOAT_EQ(play->getScale(), 1.0f);

    touch(true, 902, 400);
    Director::getInstance()->stepFrame(0.0f);
    Director::getInstance()->stepFrame(0.05f);
    EXPECT_NEAR(play->getScale(), 0.9f, 0.01f);
    Director::getInstance()->stepFrame(0.125f);
    EXPECT_NEAR(play->getScale(), 1.0f, 0.01f);

    LogCapture logs;
    touch(false, 902, 400);
    Director::getInstance()->stepFrame(0.0f);
    EXPECT_TRUE(logs.contains("LOAD Duroz Studio FILE (.csd): " + csd));
    duroz2d::Scene* scene = Director::getInstance()->getRunningScene();
    // The scene's default camera, then the file's root.
    ASSERT_EQ(scene->getChildren().size(), 2u);
    duroz2d::Node* root = scene->getChildren().back();
    EXPECT_EQ(root->getName(), "Root");
    EXPECT_EQ(root->getTag(), 7);
    EXPECT_EQ(root->getContentSize(), Director::getInstance()->getVisibleSize());
    // The launch sized the view for the project; a skeleton is centred in it.
    const Size visible = Director::getInstance()->getVisibleSize();
    EXPECT_EQ(root->getPosition(), Vec2(visible.width / 2, visible.height / 2));
    ASSERT_EQ(root->getChildren().size(), 1u);
    EXPECT_EQ(root->getChildren().at(0)->getPosition(), Vec2(10, 20));
}

TEST_F(WaitScreenTest, StudioFilesByTheirNames) {
    TempDir project;
    RuntimeCCSImpl* runtime = RuntimeCCSImpl::create();
    struct Case {
        std::string file;
        std::string content;
        bool loads;
        Vec2 position;
        std::string line;
    };
    for (const Case& c : std::vector<Case>{
             {"layer.csd", csdSource("Layer", 5, 6), true, Vec2(5, 6), "LOAD Duroz Studio FILE (.csd): "},
             {"node.csd", csdSource("Node", 5, 6), true, Vec2(640, 400), "LOAD Duroz Studio FILE (.csd): "},  // centred
             // Named as a source file, but the loader reads no binary export.
             {"node.csd.csb", csdSource("Node", 5, 6), false, Vec2(), "the editor's binary export is not read"},
             {"main.csb.bak", "binary", false, Vec2(), "LOAD Duroz Studio FILE (.csb): "},
             {"broken.csd", "{\"node\": {", false, Vec2(), "CSLoader: "},
             {"missing.csd", "", false, Vec2(), "no such file"},
             {"readme.txt", "text", false, Vec2(), ""},
         }) {
        const std::string path = c.content.empty() ? project.path() + c.file : project.write(c.file, c.content);
        duroz2d::Scene* before = Director::getInstance()->getRunningScene();
        LogCapture logs;
        runtime->startScript(path);
        Director::getInstance()->stepFrame(0.0f);
        duroz2d::Scene* after = Director::getInstance()->getRunningScene();
        if (!c.line.empty()) {
            EXPECT_TRUE(logs.contains(c.line)) << c.file;
        } else {
            EXPECT_TRUE(logs.lines().empty()) << c.file;
        }
        EXPECT_EQ(after != before, c.loads) << c.file;
        if (c.loads) {
            EXPECT_EQ(after->getChildren().back()->getPosition(), c.position) << c.file;
        }
    }
    delete runtime;
}

TEST_F(WaitScreenTest, StartingTheRuntimeWithOrWithoutADebugger) {
    TempDir project;
    ProjectConfig config;
    config.setScriptFile(project.write("main.csd", csdSource("Layer", 5, 6)));
    RuntimeEngine* engine = RuntimeEngine::getInstance();
    engine->applyProjectConfig(config);
    engine->startRuntime();  // no debugger: the entry starts at once
    Director::getInstance()->stepFrame(0.0f);
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildren().back()->getName(), "Root");
    EXPECT_FALSE(Director::getInstance()->getConsole()->isListening());

    ConfigJsonReader* reader = ConfigJsonReader::getInstance();
    reader->setConsolePort(duroz2d::test::freeLoopbackPort());
    reader->setUploadPort(duroz2d::test::freeLoopbackPort());
    config.setDebuggerType(1);
    engine->applyProjectConfig(config);
    engine->startRuntime();  // a debugger: the wait screen and the tool's ports
    Director::getInstance()->stepFrame(0.0f);
    EXPECT_NE(dynamic_cast<ConnectWaitLayer*>(Director::getInstance()->getRunningScene()->getChildren().back()),
              nullptr);
    EXPECT_TRUE(Director::getInstance()->getConsole()->isListening());
    EXPECT_TRUE(FileServer::getInstance()->isListening());

    engine->shutdownRuntime();
    EXPECT_FALSE(Director::getInstance()->getConsole()->isListening());
    EXPECT_FALSE(FileServer::getInstance()->isListening());
    EXPECT_EQ(engine->getCurrentRuntime(), nullptr);
}

}  // namespace
