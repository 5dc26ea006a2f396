#include "tests/bindings/3d/ThreeDBindingsFixture.h"

#include <chrono>
#include <fstream>
#include <thread>
#include <vector>

#include "bindings/ModuleRegistrars.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/2d/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/ImageFixtures.h"

namespace duroz2d {
namespace test {

namespace {

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

std::string bytesOf(const std::vector<unsigned char>& data) { return std::string(data.begin(), data.end()); }

}  // namespace

std::string unitCubeObj(const std::string& materialFile) {
    std::string text = materialFile.empty() ? "" : "mtllib " + materialFile + "\n";
    text +=
        "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
        "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
        "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
        "vn 0 0 1\nvn 0 0 -1\nvn 1 0 0\nvn -1 0 0\nvn 0 1 0\nvn 0 -1 0\n"
        "o cube\n";
    if (!materialFile.empty()) {
        text += "usemtl skin\n";
    }
    text +=
        "f 1/1/1 2/2/1 3/3/1 4/4/1\n"
        "f 6/1/2 5/2/2 8/3/2 7/4/2\n"
        "f 2/1/3 6/2/3 7/3/3 3/4/3\n"
        "f 5/1/4 1/2/4 4/3/4 8/4/4\n"
        "f 4/1/5 3/2/5 7/3/5 8/4/5\n"
        "f 5/1/6 6/2/6 2/3/6 1/4/6\n";
    return text;
}

void ThreeDBindingsFixture::SetUp() {
    CcBindingsFixture::SetUp();
    const auto& dir = scratch.path();
    writeFile(dir / "cube.obj", unitCubeObj("cube.mtl"));
    writeFile(dir / "cube.mtl", "newmtl skin\nKd 1 1 1\nmap_Kd skin.png\n");
    writeFile(dir / "skin.png", bytesOf(encodeSolidRgbaPng(2, 2, 255, 255, 255, 255)));
    writeFile(dir / "dot.png", bytesOf(encodeSolidRgbaPng(2, 2, 255, 0, 0, 255)));
    writeFile(dir / "flat.obj", "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\ng a\nf 1 2 3\ng b\nf 1 3 4\n");
    PngSpec peak;
    peak.width = 3;
    peak.height = 3;
    peak.colorType = 0;
    peak.samples = {0, 0, 0, 0, 255, 0, 0, 0, 0};
    writeFile(dir / "peak.png", bytesOf(encodePng(peak)));
    lua_duroz2dx_3d_openModule(L);
}

void ThreeDBindingsFixture::TearDown() {
    CcBindingsFixture::TearDown();
    // The sprites' textures and parsed files stay in the caches otherwise.
    Sprite3DCache::getInstance()->removeAllSprite3DData();
    Director::getInstance()->getTextureCache()->removeAllTextures();
}

bool ThreeDBindingsFixture::pumpUntil(const std::string& condition) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < until) {
        if (eval(condition) == "true") {
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        Director::getInstance()->getScheduler()->update(1.0f / 60);
    }
    return eval(condition) == "true";
}

}  // namespace test
}  // namespace duroz2d
