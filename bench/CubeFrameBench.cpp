// bench_cubes [--cubes N] [--frames F] [--warmup W] [--image PATH] [--model PATH]
//
// The time of one frame of N textured cubes, each its own Sprite3D of one
// .obj file, all turning, in the simulator's window under the director's
// perspective projection, depth tested. The benchmark writes the 8-pixel
// texture to PATH and the cube to the model path first (bench/love-cubes
// draws the same cubes from the same files as LÖVE Mesh objects).
//
// One line:
//   cubes N frames F ms_per_frame T main_loop_ms M draw_calls D
// T is the wall time from one frame to the next, M the part of it inside
// Director::mainLoop, D what the renderer counted in the last frame.
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/BenchWindow.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Sprite3D.h"

namespace {

using bench::kHeight;
using bench::kWidth;

constexpr int kDefaultCubes = 1000;

// A cube of side 1 about the origin, every face the whole texture; its
// .mtl names no map (the texture is set on the sprite, as LÖVE's mesh gets it).
bool writeModel(const std::string& path) {
    std::ofstream out(path);
    out << "v -0.5 -0.5 0.5\nv 0.5 -0.5 0.5\nv 0.5 0.5 0.5\nv -0.5 0.5 0.5\n"
           "v -0.5 -0.5 -0.5\nv 0.5 -0.5 -0.5\nv 0.5 0.5 -0.5\nv -0.5 0.5 -0.5\n"
           "vt 0 0\nvt 1 0\nvt 1 1\nvt 0 1\n"
           "f 1/1 2/2 3/3 4/4\nf 6/1 5/2 8/3 7/4\nf 2/1 6/2 7/3 3/4\n"
           "f 5/1 1/2 4/3 8/4\nf 4/1 3/2 7/3 8/4\nf 5/1 6/2 2/3 1/4\n";
    return static_cast<bool>(out);
}

// Squares of four colours, opaque.
bool writeImage(const std::string& path) {
    std::vector<unsigned char> pixels(8 * 8 * 4);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 8; ++x) {
            unsigned char* p = &pixels[static_cast<size_t>(y * 8 + x) * 4];
            const int cell = (x / 4) + 2 * (y / 4);
            p[0] = cell == 0 || cell == 3 ? 230 : 40;
            p[1] = cell == 1 || cell == 3 ? 200 : 60;
            p[2] = cell == 2 ? 220 : 50;
            p[3] = 255;
        }
    }
    duroz2d::Image image;
    return image.initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 8, 8, 8) &&
           image.saveToFile(path, false);
}

// The grid of bench/love-cubes: 40 columns, rows as needed, 18-point cubes.
std::vector<duroz2d::Sprite3D*> buildScene(int count, const std::string& model, duroz2d::Texture2D* texture) {
    duroz2d::Scene* scene = duroz2d::Scene::create();
    std::vector<duroz2d::Sprite3D*> cubes;
    const int columns = 40;
    const int rows = (count + columns - 1) / columns;
    for (int i = 0; i < count; ++i) {
        duroz2d::Sprite3D* cube = duroz2d::Sprite3D::create(model);
        if (!cube) {
            break;
        }
        cube->setTexture(texture);
        cube->setScale(14);
        const float x = kWidth * ((i % columns) + 0.5f) / columns;
        const float y = kHeight * ((i / columns) + 0.5f) / static_cast<float>(rows);
        cube->setPosition3D(duroz2d::Vec3(x, y, 0));
        scene->addChild(cube);
        cubes.push_back(cube);
    }
    duroz2d::Director::getInstance()->runWithScene(scene);
    return cubes;
}

}  // namespace

int main(int argc, char** argv) {
    bench::WindowOptions options;
    options.frames = 300;
    options.image = "/tmp/bench_cubes.png";
    options.paths["model"] = "/tmp/bench_cube.obj";
    if (!bench::parseWindowOptions(argc, argv, {"cubes"}, &options)) {
        std::fprintf(stderr, "usage: %s [--cubes N] [--frames F] [--warmup W] [--image PATH] [--model PATH]\n",
                     argv[0]);
        return 2;
    }
    const int count = options.count("cubes", kDefaultCubes);
    const std::string& model = options.paths["model"];
    if (!writeImage(options.image) || !writeModel(model)) {
        std::fprintf(stderr, "bench_cubes: cannot write %s or %s\n", options.image.c_str(), model.c_str());
        return 1;
    }
    const bench::Started started = bench::startWindow(argc, argv, "bench_cubes", "Cube benchmark", options.image);
    if (!started.texture) {
        return 1;
    }
    std::vector<duroz2d::Sprite3D*> cubes = buildScene(count, model, started.texture);
    if (static_cast<int>(cubes.size()) != count) {
        std::fprintf(stderr, "bench_cubes: cannot read %s\n", model.c_str());
        return 1;
    }
    // Each cube turns about y and x at its own phase, a degree a frame.
    const bench::FrameResult result = bench::runFrames(options.warmup, options.frames, [&](int frame) {
        for (size_t i = 0; i < cubes.size(); ++i) {
            const float turn = static_cast<float>(frame) + static_cast<float>(i);
            cubes[i]->setRotation3D(duroz2d::Vec3(turn * 0.5f, turn, 0));
        }
    });
    bench::printFrameLine("cubes " + std::to_string(count), options.frames, result, false);
    bench::closeWindow();
    return 0;
}
