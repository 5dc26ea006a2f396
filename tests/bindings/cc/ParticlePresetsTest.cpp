#include <gtest/gtest.h>

#include <string>

#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Every particle preset, made each way a script makes one, read back through
// cc.ParticleSystem's getters: the emitter it is. The emission rate is the
// particle total over the life (over the duration for a timed burst), so a
// preset made with another total emits in proportion; the rain and the snow
// keep a rate of their own. The script returns the mismatches it finds.
const char* const kPresetTable = R"lua(
local presets = {
  -- name, total, duration, life, lifeVar, speed, speedVar, angle, angleVar,
  -- gravity x, y, radial, tangential, start size, size var, fixed rate,
  -- start colour, end colour, additive
  {"ParticleFire", 250, -1, 3, 0.25, 60, 20, 90, 10, 0, 0, 0, 0, 54, 10, nil,
   {0.76, 0.25, 0.12, 1}, {0, 0, 0, 1}, true},
  {"ParticleFireworks", 1500, -1, 3.5, 1, 180, 50, 90, 20, 0, -90, 0, 0, 8, 2, nil,
   {0.5, 0.5, 0.5, 1}, {0.1, 0.1, 0.1, 0.2}, false},
  {"ParticleSun", 350, -1, 1, 0.5, 20, 5, 90, 360, 0, 0, 0, 0, 30, 10, nil,
   {0.76, 0.25, 0.12, 1}, {0, 0, 0, 1}, true},
  {"ParticleGalaxy", 200, -1, 4, 1, 60, 10, 90, 360, 0, 0, -80, 80, 37, 10, nil,
   {0.12, 0.25, 0.76, 1}, {0, 0, 0, 1}, true},
  {"ParticleFlower", 250, -1, 4, 1, 80, 10, 90, 360, 0, 0, -60, 15, 30, 10, nil,
   {0.5, 0.5, 0.5, 1}, {0, 0, 0, 1}, true},
  {"ParticleMeteor", 150, -1, 2, 1, 15, 5, 90, 360, -200, 200, 0, 0, 60, 10, nil,
   {0.2, 0.4, 0.7, 1}, {0, 0, 0, 1}, true},
  {"ParticleSpiral", 500, -1, 12, 0, 150, 0, 90, 0, 0, 0, -380, 45, 20, 0, nil,
   {0.5, 0.5, 0.5, 1}, {0.5, 0.5, 0.5, 1}, false},
  {"ParticleExplosion", 700, 0.1, 5, 2, 70, 40, 90, 360, 0, 0, 0, 0, 15, 10, nil,
   {0.7, 0.1, 0.2, 1}, {0.5, 0.5, 0.5, 0}, false},
  {"ParticleSmoke", 200, -1, 4, 1, 25, 10, 90, 5, 0, 0, 0, 0, 60, 10, nil,
   {0.8, 0.8, 0.8, 1}, {0, 0, 0, 1}, false},
  {"ParticleSnow", 700, -1, 45, 15, 5, 1, -90, 5, 0, -1, 0, 0, 10, 5, 10,
   {1, 1, 1, 1}, {1, 1, 1, 0}, false},
  {"ParticleRain", 1000, -1, 4.5, 0, 130, 30, -90, 5, 10, -10, 0, 0, 4, 2, 20,
   {0.7, 0.8, 1, 1}, {0.7, 0.8, 1, 0.5}, false},
}
local faults = {}
local function near(a, b) return math.abs(a - b) < 1e-4 end
local function expect(label, got, want)
  if type(want) == "number" and not near(got, want) or type(want) ~= "number" and got ~= want then
    faults[#faults + 1] = label .. ": " .. tostring(got) .. ", not " .. tostring(want)
  end
end
local function expectColor(label, got, want)
  for i, key in ipairs({"r", "g", "b", "a"}) do expect(label .. "." .. key, got[key], want[i]) end
end
local function check(p, how, system, total)
  local name = p[1] .. " (" .. how .. ")"
  expect(name .. " type", tolua.type(system), "cc." .. p[1])
  expect(name .. " total", system:getTotalParticles(), total)
  expect(name .. " duration", system:getDuration(), p[3])
  expect(name .. " mode", system:getEmitterMode(), 0)
  expect(name .. " life", system:getLife(), p[4])
  expect(name .. " lifeVar", system:getLifeVar(), p[5])
  expect(name .. " speed", system:getSpeed(), p[6])
  expect(name .. " speedVar", system:getSpeedVar(), p[7])
  expect(name .. " angle", system:getAngle(), p[8])
  expect(name .. " angleVar", system:getAngleVar(), p[9])
  local g = system:getGravity()
  expect(name .. " gravity.x", g.x, p[10])
  expect(name .. " gravity.y", g.y, p[11])
  expect(name .. " radial", system:getRadialAccel(), p[12])
  expect(name .. " tangential", system:getTangentialAccel(), p[13])
  expect(name .. " startSize", system:getStartSize(), p[14])
  expect(name .. " startSizeVar", system:getStartSizeVar(), p[15])
  expect(name .. " endSize", system:getEndSize(), -1)
  local span = p[3] > 0 and p[3] or p[4]
  expect(name .. " rate", system:getEmissionRate(), p[16] or total / span)
  expectColor(name .. " startColor", system:getStartColor(), p[17])
  expectColor(name .. " endColor", system:getEndColor(), p[18])
  expect(name .. " additive", system:isBlendAdditive(), p[19])
  expect(name .. " textured", system:getTexture() ~= nil, true)
  expect(name .. " active", system:isActive(), true)
end
for _, p in ipairs(presets) do
  local class = cc[p[1]]
  check(p, "create", class:create(), p[2])
  check(p, "createWithTotalParticles", class:createWithTotalParticles(40), 40)
  if class.init then
    local made = class:new()
    made:init()
    check(p, "new and init", made, p[2])
    made = class:new()
    made:initWithTotalParticles(30)
    check(p, "new and initWithTotalParticles", made, 30)
  end
end
return table.concat(faults, "\n")
)lua";

class ParticlePresets : public CcBindingsFixture {};

TEST_F(ParticlePresets, EveryPresetIsTheEmitterItNames) {
    ASSERT_EQ(run("result = (function() " + std::string(kPresetTable) + " end)()"), "");
    EXPECT_EQ(eval("result"), "");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
