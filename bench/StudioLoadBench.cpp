// bench_studio_load: a scene file of 1,000 sprites (one texture, cached
// after the first load) read through CSLoader::createNode, beside
// RapidJSON's parse of the same text. The goal is a load time of at most
// three times the parse time. The same tree made in code, without a file,
// is measured beside them: the part of the load that is the nodes' own.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include <rapidjson/document.h>

#include "engine/2d/Node.h"
#include "engine/2d/Sprite.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/CSLoader.h"
#include "tests/support/TmxFixtures.h"

namespace {

constexpr int kSprites = 1000;

struct SceneFile {
    SceneFile() {
        folder = std::filesystem::temp_directory_path() / "duroz-bench-studio";
        std::filesystem::create_directories(folder);
        std::ofstream(folder / "square.png", std::ios::binary) << duroz2d::test::cellsPng(16, 16, {0xff0000});
        text = R"({"node": {"name": "root", "children": [)";
        for (int i = 0; i < kSprites; ++i) {
            text += std::string(i ? "," : "") + R"({"class": "cc.Sprite", "texture": "square.png", "name": "s)" +
                    std::to_string(i) + R"(", "tag": )" + std::to_string(i) + R"(, "position": {"x": )" +
                    std::to_string(i % 960) + R"(, "y": )" + std::to_string((i * 7) % 640) +
                    R"(}, "scaleX": 1.5, "opacity": 200, "actionTag": )" + std::to_string(i) + "}";
        }
        text += "]}}";
        path = (folder / "scene.json").string();
        std::ofstream(path, std::ios::binary) << text;
    }
    ~SceneFile() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    std::string text;
    std::string path;
};

SceneFile& scene() {
    static SceneFile file;
    return file;
}

void BM_CreateNode(benchmark::State& state) {
    const std::string& path = scene().path;
    for (auto _ : state) {
        duroz2d::Node* root = duroz2d::CSLoader::createNode(path);
        benchmark::DoNotOptimize(root ? root->getChildrenCount() : 0);
        // Freeing the tree is no part of loading it.
        state.PauseTiming();
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_CreateNode)->Unit(benchmark::kMillisecond);

void BM_ParseOnly(benchmark::State& state) {
    // The file read and parsed as the loader reads it, nothing built.
    const std::string& path = scene().path;
    for (auto _ : state) {
        std::string text = duroz2d::FileUtils::getInstance()->getStringFromFile(path);
        rapidjson::Document document;
        document.Parse<rapidjson::kParseIterativeFlag>(text.data(), text.size());
        benchmark::DoNotOptimize(document["node"]["children"].Size());
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);

void BM_SpritesOnly(benchmark::State& state) {
    // The same tree made in code, without a file: the floor of any loader.
    const std::string texture = (scene().folder / "square.png").string();
    for (auto _ : state) {
        duroz2d::Node* root = duroz2d::Node::create();
        root->setName("root");
        for (int i = 0; i < kSprites; ++i) {
            duroz2d::Sprite* sprite = duroz2d::Sprite::create(texture);
            sprite->setName("s" + std::to_string(i));
            sprite->setTag(i);
            sprite->setPosition(static_cast<float>(i % 960), static_cast<float>((i * 7) % 640));
            sprite->setScaleX(1.5f);
            sprite->setOpacity(200);
            sprite->setUserObject(durozstudio::timeline::ActionTimelineData::create(i));
            root->addChild(sprite);
        }
        benchmark::DoNotOptimize(root->getChildrenCount());
        state.PauseTiming();
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpritesOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
