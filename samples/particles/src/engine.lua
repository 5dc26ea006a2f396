-- The particle systems on one screen: a gravity-mode trail on the left, a
-- radius-mode ring in the middle, the fire and snow presets where they
-- belong (fire at the bottom, snow falling from the top), and a batch node
-- of two systems drawn in one call at the lower corners.
local director = cc.Director:getInstance()
local SHOW_ALL = 2
local view = director:getOpenGLView()
if view then
    view:setDesignResolutionSize(960, 640, SHOW_ALL)
end
local size = director:getWinSize()
local scene = cc.Scene:create()
director:runWithScene(scene)
scene:addChild(cc.LayerColor:create({r = 16, g = 16, b = 32, a = 255}, size.width, size.height))

local FOREVER = -1
local GRAVITY, RADIUS = 0, 1
local GROUPED = 2

-- An emitter of the preset texture with every variance 0.
local function emitter(count, mode, colour)
    local system = cc.ParticleSystemQuad:createWithTotalParticles(count)
    system:setTexture(cc.ParticleSun:create():getTexture())
    system:setEmitterMode(mode)
    system:setPositionType(GROUPED)
    system:setDuration(FOREVER)
    system:setStartColor(colour)
    system:setEndColor(colour)
    system:setStartSize(24)
    system:setEndSize(24)
    return system
end

-- Left: particles thrown to the right, falling under gravity.
local trail = emitter(200, GRAVITY, {r = 0.3, g = 1, b = 0.4, a = 1})
trail:setPosition(60, 480)
trail:setAngle(0)
trail:setSpeed(160)
trail:setGravity({x = 0, y = -120})
trail:setLife(2)
trail:setEmissionRate(40)
scene:addChild(trail)

-- Middle: a ring of radius 100 turning a quarter a second.
local ring = emitter(120, RADIUS, {r = 1, g = 0.8, b = 0.2, a = 1})
ring:setPosition(size.width / 2, size.height / 2 + 40)
ring:setStartRadius(100)
ring:setEndRadius(-1)
ring:setAngleVar(180)
ring:setRotatePerSecond(90)
ring:setLife(4)
ring:setEmissionRate(30)
scene:addChild(ring)

-- The presets place themselves.
scene:addChild(cc.ParticleFire:create())
scene:addChild(cc.ParticleSnow:create())

-- Lower corners: two systems of one texture in one batch node.
local batch = cc.ParticleBatchNode:createWithTexture(trail:getTexture())
for i, x in ipairs({120, size.width - 120}) do
    local fountain = emitter(150, GRAVITY, {r = 0.4, g = 0.6, b = 1, a = 1})
    fountain:setPosition(x, 40)
    fountain:setAngle(90)
    fountain:setAngleVar(15)
    fountain:setSpeed(140)
    fountain:setGravity({x = 0, y = -100})
    fountain:setLife(2.5)
    fountain:setEmissionRate(50)
    batch:addChild(fountain, i)
end
scene:addChild(batch)
print("particles sample: " .. batch:getChildrenCount() .. " systems in the batch node")
