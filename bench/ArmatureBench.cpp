// bench_armatures: one frame of 200 armatures of 20 bones, each bone
// showing a skin, all playing a looping movement (every bone tweens its x
// and rotation), updated and visited; beside it, one frame of 4,000 sprites
// that C++ moves by the same values (a linear step of x and rotation each)
// and visits, repetitions interleaved, the best of each compared. Headless:
// no GL context, so the renderer orders and batches
// the commands and skips the GL calls. The goal is an armature frame of at
// most twice the sprite frame.
#include <benchmark/benchmark.h>

#include <cstdio>

#include <string>
#include <vector>

#include "bench/BestRunReporter.h"
#include "bench/InterleavedRepetitions.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/studio/Armature.h"
#include "engine/studio/ArmatureDataManager.h"

namespace {

using namespace durozstudio;

constexpr int kArmatures = 200;
constexpr int kBones = 20;
constexpr int kDuration = 30;
constexpr float kFrame = 1.0f / 60.0f;

duroz2d::Texture2D* sheet() {
    static duroz2d::Texture2D* texture = [] {
        auto* made = new duroz2d::Texture2D();
        made->initWithCustomData(7, 64, 64, true, duroz2d::Size(64, 64), duroz2d::PixelFormat::RGBA8888);
        return made;
    }();
    return texture;
}

// Armature "walker": a chain of 20 bones, each showing the frame "skin";
// movement "loop" moves each bone 10 to the right and turns it 45 degrees
// over 30 frames.
void addWalkerData() {
    duroz2d::SpriteFrameCache::getInstance()->addSpriteFrame(
        duroz2d::SpriteFrame::createWithTexture(sheet(), duroz2d::Rect(0, 0, 16, 16)), "skin");
    ArmatureData* armature = ArmatureData::create();
    armature->name = "walker";
    MovementData* movement = MovementData::create();
    movement->name = "loop";
    movement->duration = kDuration;
    movement->loop = true;
    for (int i = 0; i < kBones; ++i) {
        BoneData* bone = BoneData::create();
        bone->name = "b" + std::to_string(i);
        bone->parentName = i ? "b" + std::to_string(i - 1) : "";
        bone->x = 4;
        auto* display = SpriteDisplayData::create();
        display->displayName = "skin";
        bone->addDisplayData(display);
        armature->addBoneData(bone);
        MovementBoneData* frames = MovementBoneData::create();
        frames->name = bone->name;
        frames->duration = kDuration;
        FrameData* first = FrameData::create();
        FrameData* last = FrameData::create();
        last->frameID = kDuration;
        last->x = 10;
        last->skewX = last->skewY = 45;
        frames->addFrameData(first);
        frames->addFrameData(last);
        movement->addMovementBoneData(frames);
    }
    AnimationData* animation = AnimationData::create();
    animation->name = "walker";
    animation->addMovement(movement);
    ArmatureDataManager::getInstance()->addArmatureData("walker", armature);
    ArmatureDataManager::getInstance()->addAnimationData("walker", animation);
}

void BM_ArmatureFrame(benchmark::State& state) {
    addWalkerData();
    duroz2d::Renderer renderer;
    duroz2d::Node* root = duroz2d::Node::create();
    root->retain();
    std::vector<Armature*> armatures;
    for (int i = 0; i < kArmatures; ++i) {
        Armature* armature = Armature::create("walker");
        armature->setPosition(static_cast<float>((i * 37) % 960), static_cast<float>((i * 53) % 640));
        armature->getAnimation()->play("loop");
        armature->getAnimation()->gotoAndPlay(i % kDuration);
        root->addChild(armature);
        armatures.push_back(armature);
    }
    duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
    for (auto _ : state) {
        for (Armature* armature : armatures) {
            armature->update(kFrame);
        }
        root->visit(&renderer, duroz2d::Mat4::IDENTITY, 0);
        renderer.render();
    }
    state.SetItemsProcessed(state.iterations() * kArmatures * kBones);
    root->release();
    ArmatureDataManager::destroyInstance();
    duroz2d::SpriteFrameCache::destroyInstance();
}
BENCHMARK(BM_ArmatureFrame)->Unit(benchmark::kMillisecond);

void BM_SpriteFrame(benchmark::State& state) {
    duroz2d::Renderer renderer;
    duroz2d::Node* root = duroz2d::Node::create();
    root->retain();
    std::vector<duroz2d::Sprite*> sprites;
    for (int i = 0; i < kArmatures * kBones; ++i) {
        auto* sprite = duroz2d::Sprite::createWithTexture(sheet(), duroz2d::Rect(0, 0, 16, 16));
        root->addChild(sprite);
        sprites.push_back(sprite);
    }
    duroz2d::PoolManager::getInstance()->getCurrentPool()->clear();
    float frame = 0;
    for (auto _ : state) {
        frame = frame + 1 >= kDuration ? 0 : frame + 1;
        const float t = frame / kDuration;
        for (size_t i = 0; i < sprites.size(); ++i) {
            const float base = static_cast<float>((i / kBones * 37) % 960);
            sprites[i]->setPosition(base + 4.0f * static_cast<float>(i % kBones) + 10 * t,
                                    static_cast<float>((i / kBones * 53) % 640));
            sprites[i]->setRotation(45 * t);
        }
        root->visit(&renderer, duroz2d::Mat4::IDENTITY, 0);
        renderer.render();
    }
    state.SetItemsProcessed(state.iterations() * kArmatures * kBones);
    root->release();
}
BENCHMARK(BM_SpriteFrame)->Unit(benchmark::kMillisecond);

}  // namespace

// Repetitions interleaved at random; the summary puts the best of each
// side against the other.
int main(int argc, char** argv) {
    if (!duroz2d::bench::initializeInterleavedRepetitions(argc, argv, 8)) {
        return 1;
    }
    duroz2d::bench::BestRunReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double armatures = reporter.bestNanoseconds("BM_ArmatureFrame");
    const double sprites = reporter.bestNanoseconds("BM_SpriteFrame");
    if (armatures > 0 && sprites > 0) {
        std::printf("best frame: armatures %.3f ms, sprites %.3f ms, ratio %.2f (goal: at most 2)\n", armatures / 1e6,
                    sprites / 1e6, armatures / sprites);
    }
    benchmark::Shutdown();
    return 0;
}
