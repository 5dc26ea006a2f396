// bench_tiles: 10,000 tiles stamped into one tile-mode batch node (the one
// reuse sprite moved and added with a tag each time) beside 10,000 sprites
// added to the engine's batch node, each with the texture the batch draws.
// No GL context: the atlas work alone. The goal is a stamping time of half
// the adding time or less.
#include <benchmark/benchmark.h>

#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteBatchNode.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "nodes/VekSprite.h"
#include "nodes/VekSpriteBatchNode.h"

namespace {

constexpr int kTiles = 10000;

duroz2d::Texture2D* sheet() {
    static duroz2d::Texture2D* texture = [] {
        auto* made = new duroz2d::Texture2D();
        made->initWithCustomData(7, 256, 256, true, duroz2d::Size(256, 256), duroz2d::PixelFormat::RGBA8888);
        return made;
    }();
    return texture;
}

void BM_StampTiles(benchmark::State& state) {
    using duroz2d::brinmar::VekSpriteBatchNode;
    for (auto _ : state) {
        VekSpriteBatchNode* batch = VekSpriteBatchNode::createWithTexture(sheet(), kTiles);
        batch->setTileMode(false);
        auto* frame = duroz2d::SpriteFrame::createWithTexture(sheet(), duroz2d::Rect(0, 0, 32, 32));
        duroz2d::brinmar::VekSprite* tile = batch->getReuseSpriteByFrame(frame);
        for (int i = 0; i < kTiles; ++i) {
            tile->setPosition(static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 640));
            batch->addChild(tile, 0, i);
        }
        benchmark::DoNotOptimize(batch->getTextureAtlas()->getTotalQuads());
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_StampTiles)->Unit(benchmark::kMillisecond);

void BM_AddSpritesToBatchNode(benchmark::State& state) {
    for (auto _ : state) {
        duroz2d::SpriteBatchNode* batch = duroz2d::SpriteBatchNode::createWithTexture(sheet(), kTiles);
        for (int i = 0; i < kTiles; ++i) {
            duroz2d::Sprite* sprite = duroz2d::Sprite::createWithTexture(sheet(), duroz2d::Rect(0, 0, 32, 32));
            sprite->setPosition(static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 640));
            batch->addChild(sprite, 0, i);
        }
        benchmark::DoNotOptimize(batch->getChildrenCount());
        duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
    }
    state.SetItemsProcessed(state.iterations() * kTiles);
}
BENCHMARK(BM_AddSpritesToBatchNode)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
