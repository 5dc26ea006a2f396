#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/2d/Director.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"

namespace duroz2d {
namespace {

class RenderQueue3DTest : public ::testing::Test {
protected:
    ~RenderQueue3DTest() override {
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    // A command at world depth z that records its name when it runs.
    void add(const std::string& name, float globalZ, bool is3D, bool transparent, float z) {
        commands.push_back(std::make_unique<CustomCommand>());
        CustomCommand* command = commands.back().get();
        Mat4 at;
        Mat4::createTranslation(0, 0, z, &at);
        command->init(globalZ, at, 0);
        command->set3D(is3D);
        command->setTransparent(transparent);
        command->func = [this, name] { ran.push_back(name); };
        renderer.addCommand(command);
    }

    Renderer renderer;
    std::vector<std::string> ran;
    std::vector<std::unique_ptr<CustomCommand>> commands;
};

TEST_F(RenderQueue3DTest, OpaqueThenTransparentBackToFrontBefore2DOfTheSameOrder) {
    add("2d label", 0, false, true, 0);
    add("glass near", 0, true, true, 10);
    add("opaque a", 0, true, false, 5);
    add("below", -1, false, true, 0);
    add("glass far", 0, true, true, -10);
    add("opaque b", 0, true, false, -5);
    add("above", 1, true, false, 0);
    renderer.render();
    EXPECT_EQ(ran, (std::vector<std::string>{"below", "opaque a", "opaque b", "glass far", "glass near", "2d label",
                                             "above"}));
}

}  // namespace
}  // namespace duroz2d
