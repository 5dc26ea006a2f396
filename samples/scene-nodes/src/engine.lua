-- The game's own scene nodes in one scene: sprites wiped, nine-sliced,
-- loaded in the background and tinted by the project's HSL shaders, a
-- tile-mode batch, a shader node, labels of registered fonts, a scroll view
-- of buttons that click, repeat while held and hand drags to the view, an
-- effect built of the game's own actions, effects of a game-effect file
-- recycled through the pool, and a text field that takes typing.
local director = cc.Director:getInstance()
local SHOW_ALL = 2
local view = director:getOpenGLView()
if view then
    view:setDesignResolutionSize(960, 640, SHOW_ALL)
end
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({r = 24, g = 28, b = 40, a = 255}))

local IMAGE = "square.png"

-- Loaded on the resource loader's thread: pending (drawn as nothing) until
-- the image arrives, then scaled to its target size.
local late = VekSprite:create(IMAGE, true)
late:setScaleContentSize(96, 96, true)
late:setPosition(120, 520)
scene:addChild(late)

local wiped = VekSprite:create(IMAGE)
wiped:setScale(6)
wiped:setProcess(true, 0.6)
wiped:setPosition(300, 520)
scene:addChild(wiped)

local sliced = VekSprite:create(IMAGE)
sliced:setScale9mode(4)
-- Stretched by its content size, the borders keep their 4 pixels; scripts
-- get cc.Node:setContentSize with the node's geometry bindings.
if sliced.setContentSize then
    sliced:setContentSize({width = 160, height = 64})
else
    sliced:setScale(4)
end
sliced:setPosition(520, 520)
scene:addChild(sliced)

local tinted = VekSprite:create(IMAGE)
tinted:setScale(6)
tinted:setHValue(120)
tinted:setSValue(40)
tinted:setPosition(740, 520)
scene:addChild(tinted)

-- Two hundred tiles stamped by one reuse sprite: one quad each, no node.
local batch = VekSpriteBatchNode:create(IMAGE, 256)
batch:setTileMode(false)
local tile = batch:getReuseSpriteByFrame(cc.SpriteFrame:createWithTexture(batch:getTexture(),
    {x = 0, y = 0, width = 16, height = 16}))
for tag = 0, 199 do
    tile:setPosition(40 + (tag % 40) * 20, 200 + math.floor(tag / 40) * 20)
    batch:addChild(tile, 0, tag)
end
batch:setHValue(200)
scene:addChild(batch)

local wave = VekShaderNode:create("wave", {width = 300, height = 80})
wave:setShaderUniform4f(0.3, 0.8, 1.0, 0)
wave:setPosition(600, 60)
scene:addChild(wave)

-- Fonts by id; labels of a style drawn at 48 and shown at 24, and one
-- shrunk into its box.
local SANS = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
local font = VekLabelFont:createFont(0, SANS)
font:setFontSuitable(0, 100, 48, 0, 0, 0, 0)
font:setFontCharSetting(1, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 1, 0, 0)
VekLabelFont:setFont(1, font)

local styled = VekLabel:createWithFont("Score 12345", VekLabelFont:getFont(1), 24)
styled:setPosition(200, 380)
scene:addChild(styled)

local shrunk = VekLabel:createWithFont("A longer line that shrinks\nto fit its small box", VekLabelFont:getFont(1), 24,
    {width = 260, height = 40})
shrunk:setOverflow(2)
shrunk:setDimensions(260, 40)
shrunk:setPosition(600, 380)
scene:addChild(shrunk)

-- Callbacks: one Lua function for every native caller, told apart by id.
local CALL_KEY, RELEASE_KEY = 2801, 2802
local receivers = {}
ScriptCallback:registerScriptFunc(CALL_KEY, function(id, ...)
    local receiver = receivers[id]
    if receiver then
        return receiver(...) or 0
    end
    return 0
end)
ScriptCallback:registerScriptFunc(RELEASE_KEY, function(id) receivers[id] = nil end)
local nextId = 0
local function callback(receiver)
    nextId = nextId + 1
    receivers[nextId] = receiver
    return ScriptCallback:create(CALL_KEY, RELEASE_KEY, nextId)
end

-- A vertical scroll view of buttons, clipped to its box; drags that start
-- on a button scroll the view, and it glides on and bounces at its ends.
local scroll = ScrollNode:create({width = 220, height = 160}, 2, false, true)
scroll:setPosition(20, 20)
scroll:setScrollContentRect({x = 0, y = -320, width = 220, height = 480})
scroll:setInertia(true)
scroll:setElastic(true)
scene:addChild(scroll)
for row = 0, 7 do
    local button = ButtonNode:create({width = 180, height = 48}, 0, 1)
    button:setBackgroundImage(IMAGE, 4)
    button:setHValue(row * 40)
    button:setTouchThrowProperty(true, false)
    button:setAutoHoldTime(0.5)
    button:setAutoHoldTimeTemp(0.2)
    button:setPosition(20, 100 - row * 60)
    button:setScriptCallback(callback(function() print("button " .. row .. ": click") end))
    button:setHoldHandler(callback(function() print("button " .. row .. ": hold") end))
    scroll:getScrollNode():addChild(button)
end

-- The game's own actions: a spawn of a move and a shake, then a removal.
local mover = VekSprite:create(IMAGE)
mover:setScale(3)
mover:setPosition(420, 120)
scene:addChild(mover)
local spawn = ActionSpawn:create(2)
spawn:addChildAction(cc.MoveBy:create(2, {x = 120, y = 0}))
spawn:addChildAction(ActionShake:create(1, 6, 6))
spawn:ready()
local sequence = ActionSequence:create(3)
sequence:addChildAction(spawn)
sequence:addChildAction(cc.DelayTime:create(1))
sequence:addChildAction(ActionRemove:create(true))
sequence:ready()
mover:runAction(sequence)

-- Effects of a game-effect file: a flash, a glowing animation and sparks,
-- each running its JSON-built action, put on stage every 1.5 s and given
-- back to the pool 1.2 s later. The animation's frames are the image's
-- quarters.
local frames = cc.SpriteFrameCache:getInstance()
local texture = director:getTextureCache():addImage(IMAGE)
for i = 0, 3 do
    local rect = {x = (i % 2) * 8, y = math.floor(i / 2) * 8, width = 8, height = 8}
    frames:addSpriteFrame(cc.SpriteFrame:createWithTexture(texture, rect), "glow" .. i .. ".png")
end
local pool = MemoryPool:getInstance()
local maker = EffectMaker:getInstance()
local burst = maker:registerGameEffect("fx/effects.json")
local SPRITE_TAG, PARTICLE_TAG = -10000, -9999
local function playBurst()
    local layer = pool:createNode()
    scene:addChild(layer)
    maker:addGameEffect(layer, burst, "burst", 700, 420, 0)
    for _, child in ipairs(layer:getChildren()) do
        child:setTag(tolua.type(child) == "VekParticleNode" and PARTICLE_TAG or SPRITE_TAG)
    end
    layer:runAction(cc.Sequence:create(cc.DelayTime:create(1.2), cc.CallFunc:create(function()
        pool:collectNode(layer, true)
    end)))
end
playBurst()
director:getScheduler():scheduleScriptFunc(playBurst, 1.5, false)

-- A text field that takes the keyboard at once.
local field = VekTextFieldTTF:create("type here", {width = 240, height = 32}, 0, "Arial", 22)
field:setPosition(820, 150)
scene:addChild(field)
field:attachWithIME()

if director:getRunningScene() then
    director:replaceScene(scene)
else
    director:runWithScene(scene)
end
print("scene nodes sample: ready")
