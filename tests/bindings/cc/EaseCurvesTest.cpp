#include <gtest/gtest.h>

#include "tests/bindings/cc/CcBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

// Every ease of module "cc", made both ways a script makes one (create, and
// new then initWithAction), eases a 1000-pixel move; at t = 0, 0.25, 0.5,
// 0.75 and 1 the node must stand where the ease's curve, written out here
// on its own, puts it. The script returns the mismatches it finds.
const char* const kEaseTable = R"(
local pi = math.pi
local function inOut(f) return function(t)
  t = t * 2
  if t < 1 then return 0.5 * f(t) end
  return 1 - 0.5 * f(2 - t)
end end
local function bounce(t)
  if t < 1 / 2.75 then return 7.5625 * t * t end
  if t < 2 / 2.75 then t = t - 1.5 / 2.75 return 7.5625 * t * t + 0.75 end
  if t < 2.5 / 2.75 then t = t - 2.25 / 2.75 return 7.5625 * t * t + 0.9375 end
  t = t - 2.625 / 2.75 return 7.5625 * t * t + 0.984375
end
local s = 1.70158
local function elasticIn(t, p)
  if t == 0 or t == 1 then return t end
  t = t - 1
  return -(2 ^ (10 * t)) * math.sin((t - p / 4) * pi * 2 / p)
end
local function elasticOut(t, p)
  if t == 0 or t == 1 then return t end
  return 2 ^ (-10 * t) * math.sin((t - p / 4) * pi * 2 / p) + 1
end
local function elasticInOut(t, p)
  if t == 0 or t == 1 then return t end
  t = t * 2 - 1
  if t < 0 then return -0.5 * 2 ^ (10 * t) * math.sin((t - p / 4) * pi * 2 / p) end
  return 2 ^ (-10 * t) * math.sin((t - p / 4) * pi * 2 / p) * 0.5 + 1
end
local rate, period = 2.5, 0.4
local eases = {
  {"EaseIn", function(t) return t ^ rate end, rate},
  {"EaseOut", function(t) return t ^ (1 / rate) end, rate},
  {"EaseInOut", inOut(function(t) return t ^ rate end), rate},
  {"EaseSineIn", function(t) return 1 - math.cos(t * pi / 2) end},
  {"EaseSineOut", function(t) return math.sin(t * pi / 2) end},
  {"EaseSineInOut", function(t) return -0.5 * (math.cos(pi * t) - 1) end},
  {"EaseQuadraticActionIn", function(t) return t ^ 2 end},
  {"EaseQuadraticActionOut", function(t) return 1 - (1 - t) ^ 2 end},
  {"EaseQuadraticActionInOut", inOut(function(t) return t ^ 2 end)},
  {"EaseCubicActionIn", function(t) return t ^ 3 end},
  {"EaseCubicActionOut", function(t) return 1 + (t - 1) ^ 3 end},
  {"EaseCubicActionInOut", inOut(function(t) return t ^ 3 end)},
  {"EaseQuarticActionIn", function(t) return t ^ 4 end},
  {"EaseQuarticActionOut", function(t) return 1 - (t - 1) ^ 4 end},
  {"EaseQuarticActionInOut", inOut(function(t) return t ^ 4 end)},
  {"EaseQuinticActionIn", function(t) return t ^ 5 end},
  {"EaseQuinticActionOut", function(t) return 1 + (t - 1) ^ 5 end},
  {"EaseQuinticActionInOut", inOut(function(t) return t ^ 5 end)},
  {"EaseCircleActionIn", function(t) return 1 - math.sqrt(1 - t * t) end},
  {"EaseCircleActionOut", function(t) return math.sqrt(1 - (t - 1) ^ 2) end},
  {"EaseCircleActionInOut", inOut(function(t) return 1 - math.sqrt(1 - t * t) end)},
  {"EaseExponentialIn", function(t) return t == 0 and 0 or 2 ^ (10 * (t - 1)) - 0.001 end},
  {"EaseExponentialOut", function(t) return t == 1 and 1 or 1 - 2 ^ (-10 * t) end},
  {"EaseExponentialInOut", function(t)
    if t == 0 or t == 1 then return t end
    if t < 0.5 then return 0.5 * 2 ^ (10 * (2 * t - 1)) end
    return 0.5 * (2 - 2 ^ (-10 * (2 * t - 1)))
  end},
  {"EaseBackIn", function(t) return t * t * ((s + 1) * t - s) end},
  {"EaseBackOut", function(t) t = t - 1 return t * t * ((s + 1) * t + s) + 1 end},
  {"EaseBackInOut", function(t)
    local o = s * 1.525
    t = t * 2
    if t < 1 then return t * t * ((o + 1) * t - o) / 2 end
    t = t - 2 return t * t * ((o + 1) * t + o) / 2 + 1
  end},
  {"EaseBounceIn", function(t) return 1 - bounce(1 - t) end},
  {"EaseBounceOut", bounce},
  {"EaseBounceInOut", function(t)
    if t < 0.5 then return (1 - bounce(1 - 2 * t)) * 0.5 end
    return bounce(2 * t - 1) * 0.5 + 0.5
  end},
  {"EaseElasticIn", function(t) return elasticIn(t, period) end, period},
  {"EaseElasticOut", function(t) return elasticOut(t, period) end, period},
  {"EaseElasticInOut", function(t) return elasticInOut(t, period) end, period},
}
local faults = {}
local function check(name, how, ease, curve)
  local node = cc.Node:create()
  ease:startWithTarget(node)
  for _, t in ipairs({0, 0.25, 0.5, 0.75, 1}) do
    ease:update(t)
    local want = curve(t) * 1000
    if math.abs(node:getPositionX() - want) > 0.05 then
      faults[#faults + 1] = string.format("%s (%s) at %g: %g, not %g", name, how, t, node:getPositionX(), want)
    end
  end
end
for _, e in ipairs(eases) do
  local name, curve, arg = e[1], e[2], e[3]
  local class = cc[name]
  local function move() return cc.MoveTo:create(1, {x = 1000, y = 0}) end
  check(name, "create", arg and class:create(move(), arg) or class:create(move()), curve)
  local made = class:new()
  if arg then made:initWithAction(move(), arg) else made:initWithAction(move()) end
  check(name, "new", made, curve)
end
-- The rate and the period are read back and change the curve.
local e = cc.EaseIn:create(cc.MoveTo:create(1, {x = 1000, y = 0}), 2)
e:setRate(3)
if e:getRate() ~= 3 then faults[#faults + 1] = "EaseIn:getRate" end
check("EaseIn", "setRate", e, function(t) return t ^ 3 end)
local el = cc.EaseElasticOut:create(cc.MoveTo:create(1, {x = 1000, y = 0}))
if math.abs(el:getPeriod() - 0.3) > 1e-6 then faults[#faults + 1] = "EaseElasticOut default period" end
el:setPeriod(0.5)
check("EaseElasticOut", "setPeriod", el, function(t) return elasticOut(t, 0.5) end)
-- A Bezier ease through its four parameters.
local b = cc.EaseBezierAction:create(cc.MoveTo:create(1, {x = 1000, y = 0}))
b:setBezierParamer(0, 0.9, 0.1, 1)
check("EaseBezierAction", "setBezierParamer", b, function(t)
  local u = 1 - t
  return 3 * t * u * u * 0.9 + 3 * t * t * u * 0.1 + t ^ 3
end)
return table.concat(faults, "\n")
)";

class EaseCurves : public CcBindingsFixture {};

TEST_F(EaseCurves, EveryEaseFollowsItsCurve) {
    ASSERT_EQ(run("result = (function() " + std::string(kEaseTable) + " end)()"), "");
    EXPECT_EQ(eval("result"), "");
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
