-- Particle files with an embedded texture and a texture beside them, their
-- emission counted at a fixed step, the presets and a batch node; hostile
-- files give nil (the engine's lines name them, and the test reads them).
local expect = require("expect")
local scratch = os.getenv("DUROZ_SCRATCH")

local embedded = cc.ParticleSystemQuad:create(scratch .. "/embedded.plist")
expect.equal(tolua.type(embedded), "cc.ParticleSystemQuad", "the file with an embedded texture loads")
expect.equal(embedded:getResourceFile(), scratch .. "/embedded.plist", "its full path")
expect.equal(embedded:getTotalParticles(), 100, "its maxParticles")
expect.equal(embedded:getTexture():getPixelsWide(), 4, "the embedded image's width")
-- 30 a second at 1/60 s a step: one particle every other step.
for _ = 1, 60 do
    embedded:update(1 / 60)
end
expect.equal(embedded:getParticleCount(), 30, "a second's particles")
for _ = 1, 240 do
    embedded:update(1 / 60)
end
expect.equal(embedded:getParticleCount(), 100, "no more than the total")

local named = cc.ParticleSystem:create(scratch .. "/named.plist")
expect.equal(named:getTexture():getPixelsWide(), 4, "the bare texture name beside the file")

for _, name in ipairs({"bomb", "base64", "count", "missing", "xml"}) do
    expect.equal(cc.ParticleSystemQuad:create(scratch .. "/hostile-" .. name .. ".plist"), nil, name)
end

local presets = {"Fire", "Fireworks", "Sun", "Galaxy", "Flower", "Meteor", "Spiral", "Explosion", "Smoke", "Snow", "Rain"}
for _, name in ipairs(presets) do
    local preset = cc["Particle" .. name]:create()
    expect.equal(tolua.type(preset), "cc.Particle" .. name, name)
    preset:update(1 / 60)
    expect.equal(preset:getParticleCount() > 0, true, name .. " emits from its first frame")
end

local batch = cc.ParticleBatchNode:createWithTexture(embedded:getTexture())
local again = cc.ParticleSystemQuad:create(scratch .. "/embedded.plist")
embedded:removeFromParent()
batch:addChild(again)
batch:addChild(cc.ParticleFire:create())
expect.equal(batch:getChildrenCount(), 1, "a system of another texture is refused")
expect.equal(again:getBatchNode(), batch, "the batch node is the system's")
runnerScene:addChild(batch)

local data = cc.ParticleData:new()
expect.equal(data:init(8), true, "particle data")
expect.failsWith("invalid arguments in function 'lua_duroz2dx_ParticleData_copyParticle'",
                 data.copyParticle, data, 0, 8)
print("particles: ok")
