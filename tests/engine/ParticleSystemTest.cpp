#include <gtest/gtest.h>

#include <zlib.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/2d/ParticleBatchNode.h"
#include "engine/2d/ParticleExamples.h"
#include "engine/2d/ParticleSystem.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/ParticleTextures.h"
#include "engine/2d/SpriteFrame.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Base64.h"
#include "engine/2d/Director.h"
#include "engine/base/ZipUtils.h"
#include "engine/platform/Image.h"
#include "engine/renderer/GLProgramCache.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"
#include "tests/support/FileFixtures.h"
#include "tests/support/ImageFixtures.h"
#include "tests/support/LogCapture.h"

namespace duroz2d {
namespace {

constexpr float kStep = 0.1f;

// zlib (windowBits 15) or gzip (31) compression of the bytes.
std::string compress(const std::string& bytes, int windowBits) {
    z_stream stream{};
    deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&stream, static_cast<uLong>(bytes.size())) + 32, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(&out[0]);
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

std::string base64(const std::string& bytes) {
    char* text = nullptr;
    unsigned int length = 0;
    base64Encode(bytes.data(), static_cast<unsigned int>(bytes.size()), &text, &length);
    std::string result(text, length);
    delete[] text;
    return result;
}

std::string pngOf(unsigned char r, unsigned char g, unsigned char b) {
    std::vector<unsigned char> png = test::encodeSolidRgbaPng(4, 4, r, g, b, 255);
    return std::string(png.begin(), png.end());
}

// A particle file of the keys (each "<key>…</key><real>…</real>" or any
// other value element), wrapped as a plist dictionary.
std::string plistOf(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + entries + "</dict></plist>";
}

std::string real(const char* key, double value) {
    return std::string("<key>") + key + "</key><real>" + std::to_string(value) + "</real>";
}

std::string text(const char* key, const std::string& value) {
    return std::string("<key>") + key + "</key><string>" + value + "</string>";
}

class ParticleSystemTest : public ::testing::Test {
protected:
    ~ParticleSystemTest() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    // A texture of the pixel size that owns a made-up GL name.
    static Texture2D* texture(int width, int height, GLuint name = 5) {
        auto* made = new Texture2D();
        made->initWithCustomData(name, width, height, true,
                                 Size(static_cast<float>(width), static_cast<float>(height)), PixelFormat::RGBA8888);
        made->autorelease();
        return made;
    }

    // One particle at a time, living long, every variance 0, at the origin.
    static ParticleSystemQuad* steadySystem(int total, float rate, ParticleSystem::Mode mode) {
        ParticleSystemQuad* system = ParticleSystemQuad::createWithTotalParticles(total);
        system->setEmitterMode(mode);
        system->setEmissionRate(rate);
        system->setLife(100);
        system->setDuration(ParticleSystem::DURATION_INFINITY);
        system->setStartSize(4);
        system->setEndSize(4);
        system->setStartColor(Color4F(1, 1, 1, 1));
        system->setEndColor(Color4F(1, 1, 1, 1));
        system->setPositionType(ParticleSystem::PositionType::GROUPED);
        return system;
    }

    static void steps(ParticleSystem* system, int count, float dt = kStep) {
        for (int i = 0; i < count; ++i) {
            system->update(dt);
        }
    }

    // The file's system, or null, with what it logged.
    ParticleSystemQuad* load(const std::string& name, const std::string& plist) {
        return ParticleSystemQuad::create(dir.write(name, plist));
    }

    test::TempDir dir;
    test::LogCapture logs;
};

TEST_F(ParticleSystemTest, CountsOutOfRangeAreRefusedBeforeAnythingIsAllocated) {
    struct Case {
        const char* what;
        std::function<bool()> refused;
    };
    const std::vector<Case> cases = {
        {"createWithTotalParticles(-1)", [] { return ParticleSystemQuad::createWithTotalParticles(-1) == nullptr; }},
        {"createWithTotalParticles(1048577)",
         [] { return ParticleSystem::createWithTotalParticles(1048577) == nullptr; }},
        {"a preset of -5", [] { return ParticleFire::createWithTotalParticles(-5) == nullptr; }},
        {"ParticleData:init(-1)", [] { ParticleData d; return !d.init(-1) && d.getMaxCount() == 0; }},
        {"ParticleData:init(1048577)", [] { ParticleData d; return !d.init(1048577); }},
        {"setTotalParticles(2000000)",
         [] {
             ParticleSystemQuad* s = ParticleSystemQuad::createWithTotalParticles(10);
             s->setTotalParticles(2000000);
             return s->getTotalParticles() == 10;
         }},
        {"setTotalParticles(-3)",
         [] {
             ParticleSystemQuad* s = ParticleSystemQuad::createWithTotalParticles(10);
             s->setTotalParticles(-3);
             return s->getTotalParticles() == 10;
         }},
    };
    for (const Case& c : cases) {
        logs.clear();
        EXPECT_TRUE(c.refused()) << c.what;
        EXPECT_TRUE(logs.contains("is refused")) << c.what;
    }
    ParticleData largest;
    EXPECT_TRUE(largest.init(ParticleData::kMaxCount));
    EXPECT_EQ(largest.getMaxCount(), 1048576u);
}

TEST_F(ParticleSystemTest, EmitsItsRateUpToTheTotal) {
    ParticleSystemQuad* system = steadySystem(25, 10, ParticleSystem::Mode::GRAVITY);
    steps(system, 1);
    EXPECT_EQ(system->getParticleCount(), 1u);
    steps(system, 9);
    EXPECT_EQ(system->getParticleCount(), 10u);
    steps(system, 30);
    EXPECT_EQ(system->getParticleCount(), 25u);
    EXPECT_TRUE(system->isFull());

    ParticleSystemQuad* burst = steadySystem(8, 0, ParticleSystem::Mode::GRAVITY);
    burst->addParticles(5);
    EXPECT_EQ(burst->getParticleCount(), 5u);
    burst->addParticles(5);
    EXPECT_EQ(burst->getParticleCount(), 8u) << "addParticles stops at the total";
}

TEST_F(ParticleSystemTest, DurationStopsEmissionAndAutoRemovalTakesTheEmptySystemAway) {
    Node* parent = Node::create();
    ParticleSystemQuad* system = steadySystem(100, 10, ParticleSystem::Mode::GRAVITY);
    system->setLife(0.25f);
    system->setDuration(0.5f);
    system->setAutoRemoveOnFinish(true);
    parent->addChild(system);
    steps(system, 5);
    EXPECT_TRUE(system->isActive());
    const unsigned int emitted = system->getParticleCount();
    EXPECT_GT(emitted, 0u);
    steps(system, 1);
    EXPECT_FALSE(system->isActive()) << "past its duration";
    EXPECT_EQ(system->getParent(), parent) << "particles still live";
    steps(system, 3);
    EXPECT_EQ(parent->getChildrenCount(), 0u) << "stopped and empty: removed";
}

TEST_F(ParticleSystemTest, StopResetAndPause) {
    ParticleSystemQuad* system = steadySystem(50, 10, ParticleSystem::Mode::GRAVITY);
    steps(system, 4);
    system->stopSystem();
    steps(system, 4);
    EXPECT_EQ(system->getParticleCount(), 4u) << "stopped: no more emitted, the live ones live on";
    EXPECT_FALSE(system->isActive());

    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0u);
    EXPECT_TRUE(system->isActive());
    steps(system, 2);
    EXPECT_EQ(system->getParticleCount(), 2u);

    system->pauseEmissions();
    EXPECT_TRUE(system->isPaused());
    const float before = system->getParticleData().posx[0];
    system->setSpeed(10);
    system->getParticleData().modeA.dirX[0] = 10;
    steps(system, 3);
    EXPECT_EQ(system->getParticleCount(), 2u) << "paused: nothing emitted";
    EXPECT_GT(system->getParticleData().posx[0], before) << "paused: the particles still move";
    system->resumeEmissions();
    steps(system, 1);
    EXPECT_EQ(system->getParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, AGravityParticleMovesBySpeedAngleAndGravity) {
    ParticleSystemQuad* system = steadySystem(5, 0, ParticleSystem::Mode::GRAVITY);
    system->setAngle(0);
    system->setSpeed(100);
    system->setGravity(Vec2(0, -10));
    system->setSourcePosition(Vec2(3, 4));
    system->addParticles(1);
    const ParticleData& data = system->getParticleData();
    EXPECT_FLOAT_EQ(data.posx[0], 3);
    steps(system, 1);
    // The velocity grows by gravity first, then moves the particle.
    EXPECT_NEAR(data.posx[0], 3 + 10, 1e-4);
    EXPECT_NEAR(data.posy[0], 4 - 0.1, 1e-4);

    ParticleSystemQuad* up = steadySystem(5, 0, ParticleSystem::Mode::GRAVITY);
    up->setAngle(90);
    up->setSpeed(10);
    up->setRadialAccel(100);
    up->addParticles(1);
    steps(up, 2);
    const ParticleData& upData = up->getParticleData();
    EXPECT_NEAR(upData.posx[0], 0, 1e-4);
    // Step 1: nowhere yet, no radial direction: 10 * 0.1. Step 2: pushed away by 100.
    EXPECT_NEAR(upData.posy[0], 1 + (10 + 10) * 0.1, 1e-4);
}

TEST_F(ParticleSystemTest, ARadiusParticleSitsAtItsRadiusAndTurns) {
    ParticleSystemQuad* system = steadySystem(5, 0, ParticleSystem::Mode::RADIUS);
    system->setStartRadius(50);
    system->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    system->setAngle(90);
    system->setRotatePerSecond(90);
    system->addParticles(1);
    const ParticleData& data = system->getParticleData();
    EXPECT_NEAR(data.posx[0], 0, 1e-3) << "angle 90 is straight above";
    EXPECT_NEAR(data.posy[0], 50, 1e-3);
    steps(system, 10);
    EXPECT_NEAR(data.posx[0], -50, 1e-2) << "a quarter turn a second, counterclockwise";
    EXPECT_NEAR(data.posy[0], 0, 1e-2);

    // The quad of a grouped particle is centred on it.
    const V3F_C4B_T2F_Quad& quad = system->getQuads()[0];
    EXPECT_NEAR(quad.bl.vertices.x, -52, 1e-2);
    EXPECT_NEAR(quad.tr.vertices.y, 2, 1e-2);
}

TEST_F(ParticleSystemTest, AccessorsOfTheOtherModeLogOnceAndReadZero) {
    ParticleSystemQuad* system = steadySystem(5, 0, ParticleSystem::Mode::GRAVITY);
    system->setStartRadius(40);
    EXPECT_EQ(system->getStartRadius(), 0);
    EXPECT_EQ(system->getRotatePerSecond(), 0);
    EXPECT_EQ(logs.count("belongs to the radius mode"), 1u);
    system->setEmitterMode(ParticleSystem::Mode::RADIUS);
    EXPECT_EQ(system->getStartRadius(), 0) << "the refused setter changed nothing";
    EXPECT_EQ(system->getGravity(), Vec2::ZERO);
}

TEST_F(ParticleSystemTest, ParticleDataCopiesWithinItsArraysOnly) {
    ParticleData data;
    ASSERT_TRUE(data.init(3));
    data.posx[2] = 7;
    data.modeB.radius[2] = 9;
    data.copyParticle(0, 2);
    EXPECT_EQ(data.posx[0], 7);
    EXPECT_EQ(data.modeB.radius[0], 9);
    data.copyParticle(3, 0);
    EXPECT_TRUE(logs.contains("outside the 3 particles"));
    data.release();
    EXPECT_EQ(data.getMaxCount(), 0u);
    EXPECT_EQ(data.posx, nullptr);
    data.copyParticle(0, 0);
    EXPECT_TRUE(logs.contains("outside the 0 particles"));
}

TEST_F(ParticleSystemTest, AParticleFileSetsEveryKey) {
    dir.write("spark.png", pngOf(255, 255, 255));
    const std::string plist = plistOf(
        real("maxParticles", 40) + real("duration", 2.5) + real("particleLifespan", 2) +
        real("particleLifespanVariance", 0.5) + real("angle", 30) + real("angleVariance", 5) + real("speed", 70) +
        real("speedVariance", 7) + real("gravityx", 1) + real("gravityy", -2) + real("radialAcceleration", 3) +
        real("radialAccelVariance", 4) + real("tangentialAcceleration", 5) + real("tangentialAccelVariance", 6) +
        "<key>rotationIsDir</key><true/>" + real("emitterType", 0) + real("maxRadius", 11) +
        real("maxRadiusVariance", 12) + real("minRadius", 13) + real("minRadiusVariance", 14) +
        real("rotatePerSecond", 15) + real("rotatePerSecondVariance", 16) + real("startParticleSize", 17) +
        real("startParticleSizeVariance", 18) + real("finishParticleSize", 19) +
        real("finishParticleSizeVariance", 20) + real("rotationStart", 21) + real("rotationStartVariance", 22) +
        real("rotationEnd", 23) + real("rotationEndVariance", 24) + real("startColorRed", 0.1) +
        real("startColorGreen", 0.2) + real("startColorBlue", 0.3) + real("startColorAlpha", 0.4) +
        real("startColorVarianceAlpha", 0.5) + real("finishColorRed", 0.6) + real("finishColorVarianceBlue", 0.7) +
        real("sourcePositionVariancex", 8) + real("sourcePositionVariancey", 9) + real("blendFuncSource", 770) +
        real("blendFuncDestination", 1) + text("textureFileName", "spark.png"));
    ParticleSystemQuad* system = load("all.plist", plist);
    ASSERT_NE(system, nullptr) << testing::PrintToString(logs.lines());
    EXPECT_EQ(system->getTotalParticles(), 40);
    EXPECT_FLOAT_EQ(system->getDuration(), 2.5f);
    EXPECT_FLOAT_EQ(system->getLife(), 2);
    EXPECT_FLOAT_EQ(system->getLifeVar(), 0.5f);
    EXPECT_FLOAT_EQ(system->getAngle(), 30);
    EXPECT_FLOAT_EQ(system->getAngleVar(), 5);
    EXPECT_FLOAT_EQ(system->getSpeed(), 70);
    EXPECT_FLOAT_EQ(system->getSpeedVar(), 7);
    EXPECT_EQ(system->getGravity(), Vec2(1, -2));
    EXPECT_FLOAT_EQ(system->getRadialAccel(), 3);
    EXPECT_FLOAT_EQ(system->getRadialAccelVar(), 4);
    EXPECT_FLOAT_EQ(system->getTangentialAccel(), 5);
    EXPECT_FLOAT_EQ(system->getTangentialAccelVar(), 6);
    EXPECT_TRUE(system->getRotationIsDir());
    EXPECT_FLOAT_EQ(system->getStartSize(), 17);
    EXPECT_FLOAT_EQ(system->getStartSizeVar(), 18);
    EXPECT_FLOAT_EQ(system->getEndSize(), 19);
    EXPECT_FLOAT_EQ(system->getEndSizeVar(), 20);
    EXPECT_FLOAT_EQ(system->getStartSpin(), 21);
    EXPECT_FLOAT_EQ(system->getStartSpinVar(), 22);
    EXPECT_FLOAT_EQ(system->getEndSpin(), 23);
    EXPECT_FLOAT_EQ(system->getEndSpinVar(), 24);
    EXPECT_EQ(system->getStartColor(), Color4F(0.1f, 0.2f, 0.3f, 0.4f));
    EXPECT_EQ(system->getStartColorVar(), Color4F(0, 0, 0, 0.5f));
    EXPECT_EQ(system->getEndColor(), Color4F(0.6f, 0, 0, 0));
    EXPECT_EQ(system->getEndColorVar(), Color4F(0, 0, 0.7f, 0));
    EXPECT_EQ(system->getPosVar(), Vec2(8, 9));
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_FLOAT_EQ(system->getEmissionRate(), 20) << "no emissionRate: the total over the life";
    EXPECT_EQ(system->getResourceFile(), dir.path() + "all.plist");
    ASSERT_NE(system->getTexture(), nullptr);
    EXPECT_EQ(system->getTexture()->getPixelsWide(), 4);

    system->setEmitterMode(ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(system->getStartRadius(), 11);
    EXPECT_FLOAT_EQ(system->getStartRadiusVar(), 12);
    EXPECT_FLOAT_EQ(system->getEndRadius(), 13);
    EXPECT_FLOAT_EQ(system->getEndRadiusVar(), 14);
    EXPECT_FLOAT_EQ(system->getRotatePerSecond(), 15);
    EXPECT_FLOAT_EQ(system->getRotatePerSecondVar(), 16);

    ParticleSystemQuad* radius = load("radius.plist", plistOf(real("maxParticles", 3) + real("emitterType", 1) +
                                                            real("emissionRate", 12) +
                                                            text("textureFileName", "spark.png")));
    ASSERT_NE(radius, nullptr);
    EXPECT_EQ(radius->getEmitterMode(), ParticleSystem::Mode::RADIUS);
    EXPECT_FLOAT_EQ(radius->getEmissionRate(), 12);
}

TEST_F(ParticleSystemTest, TheTextureIsTheBareNameBesideTheFileElseTheEmbeddedImage) {
    dir.write("spark.png", pngOf(0, 255, 0));
    const std::string embeddedRed = base64(compress(pngOf(255, 0, 0), 31));
    const std::string embeddedBlue = base64(compress(pngOf(0, 0, 255), 15));
    struct Case {
        const char* what;
        std::string entries;
        // The key the texture is cached under.
        std::string key;
    };
    const std::vector<Case> cases = {
        {"an absolute path elsewhere: its bare name beside the file", text("textureFileName", "/far/away/spark.png"),
         dir.path() + "spark.png"},
        {"a Windows path elsewhere", text("textureFileName", "C:\\art\\spark.png"), dir.path() + "spark.png"},
        {"gzip PNG", text("textureFileName", "red.png") + text("textureImageData", embeddedRed), dir.path() + "red.png"},
        {"zlib PNG, no name", text("textureImageData", embeddedBlue), dir.path() + "case3.plist#textureImageData"},
    };
    int n = 0;
    for (const Case& c : cases) {
        ParticleSystemQuad* system =
            load("case" + std::to_string(n++) + ".plist", plistOf(real("maxParticles", 2) + c.entries));
        ASSERT_NE(system, nullptr) << c.what << testing::PrintToString(logs.lines());
        Texture2D* texture = system->getTexture();
        ASSERT_NE(texture, nullptr) << c.what;
        EXPECT_EQ(texture->getPixelsWide(), 4) << c.what;
        EXPECT_EQ(Director::getInstance()->getTextureCache()->getTextureForKey(c.key), texture) << c.what;
    }
}

TEST_F(ParticleSystemTest, HostileFilesGiveNothingAndOneLineNamingTheFileAndTheReason) {
    std::string bomb(40u << 20, '\0');
    const std::string bombText = base64(compress(bomb, 15));
    const std::string tiff = base64(compress(std::string("II*\0tiff bytes", 14), 15));
    struct Case {
        const char* what;
        std::string plist;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"no texture at all", plistOf(real("maxParticles", 2) + text("textureFileName", "gone.png")),
         "the texture 'gone.png' is not there and the file embeds none"},
        {"bad base64", plistOf(real("maxParticles", 2) + text("textureImageData", "@@@@")), "bad base64"},
        {"a bomb", plistOf(real("maxParticles", 2) + text("textureImageData", bombText)), "inflates past 33554432"},
        {"not compressed", plistOf(real("maxParticles", 2) + text("textureImageData", base64("plain bytes"))),
         "not inflated"},
        {"no image", plistOf(real("maxParticles", 2) + text("textureImageData", base64(compress("text", 31)))),
         "the bytes are no image"},
        {"TIFF", plistOf(real("maxParticles", 2) + text("textureImageData", tiff)), "TIFF image is not decoded"},
        {"text over 16 MiB", plistOf(real("maxParticles", 2) + text("textureImageData", std::string(17u << 20, 'A'))),
         "the text is over 16 MiB"},
        {"a huge count", plistOf(real("maxParticles", 5e6) + text("textureFileName", "gone.png")),
         "maxParticles 5e+06 is out of range"},
        {"a negative count", plistOf(real("maxParticles", -1)), "maxParticles -1 is out of range"},
        {"malformed XML", "<plist><dict><key>maxParticles</key>", "not well-formed XML"},
        {"an array at the top", "<plist><array><real>1</real></array></plist>", "no top-level <dict>"},
    };
    int n = 0;
    for (const Case& c : cases) {
        logs.clear();
        const std::string name = "hostile" + std::to_string(n++) + ".plist";
        EXPECT_EQ(load(name, c.plist), nullptr) << c.what;
        const std::vector<std::string> lines = logs.lines();
        ASSERT_EQ(lines.size(), 1u) << c.what << testing::PrintToString(lines);
        EXPECT_NE(lines[0].find(dir.path() + name), std::string::npos) << c.what << ": " << lines[0];
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << c.what << ": " << lines[0];
    }
    logs.clear();
    EXPECT_EQ(ParticleSystem::create("nowhere.plist"), nullptr);
    EXPECT_TRUE(logs.contains("nowhere.plist: the file is not there"));
}

TEST_F(ParticleSystemTest, QuadsShowTheTextureRectangleOrTheFrame) {
    ParticleSystemQuad* system = steadySystem(2, 0, ParticleSystem::Mode::GRAVITY);
    Texture2D* sheet = texture(8, 4);
    system->setTextureWithRect(sheet, Rect(2, 0, 4, 2));
    system->addParticles(1);
    system->updateParticleQuads();
    const V3F_C4B_T2F_Quad& quad = system->getQuads()[0];
    EXPECT_EQ(quad.bl.texCoords, Tex2F(0.25f, 0.5f));
    EXPECT_EQ(quad.tr.texCoords, Tex2F(0.75f, 0));

    SpriteFrame* rotated = SpriteFrame::createWithTexture(sheet, Rect(0, 0, 4, 8), true, Vec2::ZERO, Size(4, 8));
    system->setDisplayFrame(rotated);
    system->updateParticleQuads();
    // Turned a quarter: the frame's width runs down the texture.
    EXPECT_EQ(quad.bl.texCoords, Tex2F(0, 0));
    EXPECT_EQ(quad.br.texCoords, Tex2F(0, 1));
    EXPECT_EQ(quad.tl.texCoords, Tex2F(1, 0));
    system->setDisplayFrame(nullptr);
    EXPECT_EQ(system->getTexture(), sheet) << "a null frame is ignored";

    system->setBlendAdditive(true);
    EXPECT_EQ(system->getBlendFunc(), (BlendFunc{GL_SRC_ALPHA, GL_ONE}));
    EXPECT_TRUE(system->isBlendAdditive());
    system->setBlendAdditive(false);
    EXPECT_EQ(system->getBlendFunc(), BlendFunc::ALPHA_PREMULTIPLIED);
}

TEST_F(ParticleSystemTest, EveryPresetEmitsFromItsFirstFrameWithItsOwnLook) {
    const std::vector<std::function<ParticleSystemQuad*()>> presets = {
        [] { return ParticleFire::create(); },      [] { return ParticleFireworks::create(); },
        [] { return ParticleSun::create(); },       [] { return ParticleGalaxy::create(); },
        [] { return ParticleFlower::create(); },    [] { return ParticleMeteor::create(); },
        [] { return ParticleSpiral::create(); },    [] { return ParticleExplosion::create(); },
        [] { return ParticleSmoke::create(); },     [] { return ParticleSnow::create(); },
        [] { return ParticleRain::create(); },
    };
    std::vector<int> totals;
    for (size_t i = 0; i < presets.size(); ++i) {
        ParticleSystemQuad* system = presets[i]();
        ASSERT_NE(system, nullptr) << i;
        system->update(1.0f / 60);
        EXPECT_GE(system->getParticleCount(), 1u) << "preset " << i;
        ASSERT_NE(system->getTexture(), nullptr) << i;
        EXPECT_EQ(system->getTexture(), softRoundParticleTexture()) << i;
        totals.push_back(system->getTotalParticles());
    }
    EXPECT_EQ(totals, (std::vector<int>{250, 1500, 350, 200, 250, 150, 500, 700, 200, 700, 1000}));
    EXPECT_TRUE(ParticleFire::create()->isBlendAdditive());
    EXPECT_FALSE(ParticleSnow::create()->isBlendAdditive());
    EXPECT_EQ(ParticleRain::createWithTotalParticles(7)->getTotalParticles(), 7);
}

TEST_F(ParticleSystemTest, ABatchNodeHoldsItsSystemsQuadsInOneAtlas) {
    Texture2D* shared = texture(4, 4, 5);
    Texture2D* other = texture(4, 4, 5);
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(shared);
    ASSERT_NE(batch, nullptr);
    ParticleSystemQuad* first = steadySystem(3, 0, ParticleSystem::Mode::GRAVITY);
    ParticleSystemQuad* second = steadySystem(5, 0, ParticleSystem::Mode::GRAVITY);
    ParticleSystemQuad* stranger = steadySystem(5, 0, ParticleSystem::Mode::GRAVITY);
    first->setTexture(shared);
    second->setTexture(shared);
    stranger->setTexture(other);
    batch->addChild(first);
    batch->addChild(second);
    batch->addChild(stranger);
    EXPECT_TRUE(logs.contains("a particle system of another texture is refused")) << "same name, another object";
    EXPECT_EQ(batch->getChildrenCount(), 2u);
    EXPECT_EQ(first->getBatchNode(), batch);
    EXPECT_EQ(first->getAtlasIndex(), 0);
    EXPECT_EQ(second->getAtlasIndex(), 3);
    EXPECT_EQ(batch->getTextureAtlas()->getTotalQuads(), 8);

    second->setPosition(100, 0);
    second->addParticles(1);
    second->updateParticleQuads();
    const V3F_C4B_T2F_Quad& quad = batch->getTextureAtlas()->getQuads()[3];
    EXPECT_NEAR(quad.bl.vertices.x, 98, 1e-4) << "in the batch node's space";
    second->getParticleData().timeToLive[0] = 0.01f;
    second->update(0.1f);
    EXPECT_EQ(batch->getTextureAtlas()->getQuads()[3].bl.vertices.x, 0) << "a dead particle's quad is cleared";

    Renderer renderer;
    first->addParticles(2);
    first->updateParticleQuads();
    batch->visit(&renderer, Mat4::IDENTITY, 0);
    renderer.render();
    EXPECT_EQ(renderer.getDrawnBatches(), 1);

    struct Case {
        const char* what;
        std::function<void()> call;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"removeChildAtIndex(2)", [&] { batch->removeChildAtIndex(2, true); }, "removeChildAtIndex 2 is outside"},
        {"removeChildAtIndex(-1)", [&] { batch->removeChildAtIndex(-1, true); }, "removeChildAtIndex -1 is outside"},
        {"disableParticle(8)", [&] { batch->disableParticle(8); }, "disableParticle 8 is outside the atlas"},
        {"insertChild(3)", [&] { batch->insertChild(steadySystem(1, 0, ParticleSystem::Mode::GRAVITY), 3); },
         "insertChild at 3 is outside the 2 systems"},
        {"setAtlasIndex(6)", [&] { first->setAtlasIndex(6); }, "atlas index 6 is out of range"},
        {"setAtlasIndex(-1)", [&] { first->setAtlasIndex(-1); }, "atlas index -1 is out of range"},
    };
    for (const Case& c : cases) {
        logs.clear();
        c.call();
        EXPECT_TRUE(logs.contains(c.line)) << c.what << testing::PrintToString(logs.lines());
        EXPECT_EQ(batch->getChildrenCount(), 2u) << c.what;
    }
    EXPECT_EQ(first->getAtlasIndex(), 0);

    ParticleSystemQuad* third = steadySystem(2, 0, ParticleSystem::Mode::GRAVITY);
    third->setTexture(shared);
    batch->insertChild(third, 0);
    EXPECT_EQ(third->getAtlasIndex(), 0);
    EXPECT_EQ(first->getAtlasIndex(), 2);
    batch->removeChildAtIndex(0, true);
    EXPECT_EQ(third->getBatchNode(), nullptr);
    EXPECT_EQ(first->getAtlasIndex(), 0);
}

}  // namespace
}  // namespace duroz2d

#include "tests/support/RenderTarget.h"

namespace duroz2d {
namespace {

// Particles drawn into a 64 x 64 framebuffer under Xvfb, read back at chosen pixels.
class ParticleRenderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* why = frame.unavailable()) {
            GTEST_SKIP() << why;
        }
        frame.target().clear(Color4F(0, 0, 0, 1));
    }

    void TearDown() override {
        PoolManager::getInstance()->getCurrentPool()->clear();
        GLProgramStateCache::destroyInstance();
        GLProgramCache::destroyInstance();
        Director::destroyInstance();
    }

    // A white texture of 4 x 4 pixels, uploaded.
    static Texture2D* white() {
        std::vector<unsigned char> pixels(4 * 4 * 4, 255);
        auto* image = new Image();
        image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), 4, 4, 8, true);
        Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(image, "white-4");
        image->release();
        return texture;
    }

    // White particles of size 4 in the node's space, every variance 0.
    static ParticleSystemQuad* system(Texture2D* texture, ParticleSystem::Mode mode) {
        ParticleSystemQuad* made = ParticleSystemQuad::createWithTotalParticles(100);
        made->setTexture(texture);
        made->setEmitterMode(mode);
        made->setPositionType(ParticleSystem::PositionType::GROUPED);
        made->setLife(10);
        made->setDuration(ParticleSystem::DURATION_INFINITY);
        made->setStartSize(4);
        made->setEndSize(ParticleSystem::START_SIZE_EQUAL_TO_END_SIZE);
        made->setStartColor(Color4F(1, 1, 1, 1));
        made->setEndColor(Color4F(1, 1, 1, 1));
        return made;
    }

    void render(Node* node) {
        node->visit(&renderer, Mat4::IDENTITY, 0);
        renderer.render();
    }

    bool lit(int x, int y) { return frame.target().pixel(x, y).g > 128; }

    Color4B pixel(int x, int y) { return frame.target().pixel(x, y); }

    test::OffscreenFrame frame{64, 64};
    Renderer renderer;
};

TEST_F(ParticleRenderTest, AGravityEmitterLeavesATrail) {
    ParticleSystemQuad* trail = system(white(), ParticleSystem::Mode::GRAVITY);
    trail->setSourcePosition(Vec2(8, 32));
    trail->setAngle(0);
    trail->setSpeed(80);
    trail->setEmissionRate(60);
    for (int i = 0; i < 30; ++i) {
        trail->update(1.0f / 60);
    }
    render(trail);
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    for (int x : {10, 20, 30, 40, 47}) {
        EXPECT_TRUE(lit(x, 32)) << x;
    }
    EXPECT_FALSE(lit(56, 32)) << "not yet that far";
    EXPECT_FALSE(lit(30, 40)) << "the trail runs straight";
}

TEST_F(ParticleRenderTest, ARadiusParticleSitsAboveItsSourceAtAngle90) {
    ParticleSystemQuad* ring = system(white(), ParticleSystem::Mode::RADIUS);
    ring->setSourcePosition(Vec2(32, 32));
    ring->setStartRadius(20);
    ring->setEndRadius(ParticleSystem::START_RADIUS_EQUAL_TO_END_RADIUS);
    ring->setAngle(90);
    ring->addParticles(1);
    ring->updateParticleQuads();
    render(ring);
    EXPECT_TRUE(lit(32, 52));
    EXPECT_FALSE(lit(32, 32));
    EXPECT_FALSE(lit(32, 12));
    EXPECT_FALSE(lit(52, 32));
}

TEST_F(ParticleRenderTest, AnEmbeddedTextureShowsItsColour) {
    test::TempDir dir;
    const std::string plist = plistOf(real("maxParticles", 4) + real("particleLifespan", 10) +
                                      real("startParticleSize", 8) + real("finishParticleSize", 8) +
                                      real("startColorRed", 1) + real("startColorGreen", 1) + real("startColorBlue", 1) +
                                      real("startColorAlpha", 1) + real("finishColorRed", 1) +
                                      real("finishColorGreen", 1) + real("finishColorBlue", 1) +
                                      real("finishColorAlpha", 1) + real("duration", -1) +
                                      text("textureImageData", base64(compress(pngOf(255, 0, 0), 31))));
    ParticleSystemQuad* embedded = ParticleSystemQuad::create(dir.write("red.plist", plist));
    ASSERT_NE(embedded, nullptr);
    embedded->setPositionType(ParticleSystem::PositionType::GROUPED);
    embedded->setPosition(32, 32);
    embedded->addParticles(1);
    embedded->updateParticleQuads();
    render(embedded);
    const Color4B red = pixel(32, 32);
    EXPECT_GT(red.r, 200);
    EXPECT_LT(red.g, 40);
    EXPECT_LT(red.b, 40);
    EXPECT_LT(pixel(20, 32).r, 40) << "the quad is 8 pixels wide";
}

TEST_F(ParticleRenderTest, TwoSystemsOfABatchNodeAreOneDrawCall) {
    Texture2D* texture = white();
    ParticleBatchNode* batch = ParticleBatchNode::createWithTexture(texture);
    ParticleSystemQuad* left = system(texture, ParticleSystem::Mode::GRAVITY);
    ParticleSystemQuad* right = system(texture, ParticleSystem::Mode::GRAVITY);
    left->setPosition(16, 32);
    right->setPosition(48, 32);
    batch->addChild(left);
    batch->addChild(right);
    left->addParticles(1);
    right->addParticles(1);
    left->updateParticleQuads();
    right->updateParticleQuads();
    render(batch);
    EXPECT_EQ(renderer.getDrawnBatches(), 1);
    EXPECT_TRUE(lit(16, 32));
    EXPECT_TRUE(lit(48, 32));
    EXPECT_FALSE(lit(32, 32));
}

}  // namespace
}  // namespace duroz2d
