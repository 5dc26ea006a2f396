-- The engine's special nodes in one scene, each in a cell of its own:
-- a character-map label, a render texture, clipping by a stencil (plain and
-- inverted) and by a rectangle, radial and bar progress, a motion streak,
-- a protected child under an ordinary one and parallax layers.
local director = cc.Director:getInstance()
local view = director:getOpenGLView()
if view then
    view:setDesignResolutionSize(960, 640, 2)
end
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({r = 24, g = 28, b = 40, a = 255}))

local RED = {r = 230, g = 60, b = 60, a = 255}
local GREEN = {r = 60, g = 200, b = 90, a = 255}
local BLUE = {r = 70, g = 120, b = 240, a = 255}
local function layer(color, w, h, x, y)
    local l = cc.LayerColor:create(color, w, h)
    l:setPosition(x or 0, y or 0)
    return l
end

-- A character map drawn by a render texture: ten 16 x 16 cells, cell i
-- a bar i + 1 pixels high, for the digits '0' to '9'.
local map = cc.RenderTexture:create(160, 16)
map:beginWithClear(0, 0, 0, 0)
for i = 0, 9 do
    layer({r = 255, g = 220, b = 80, a = 255}, 12, 6 + i, i * 16 + 2, 1):visit()
end
map:endToLua()
local texture = map:getSprite():getTexture()
local digits = cc.Label:createWithCharMap(texture, 16, 16, 48)
digits:setString("9876543210")
digits:setAnchorPoint({x = 0, y = 0})
digits:setScale(2)
digits:setPosition(40, 540)
scene:addChild(digits)

-- The render texture itself, shown centred on its node.
map:setPosition(560, 560)
map:setScale(2)
scene:addChild(map)

-- A stencil square clips a striped layer; the inverted one shows the rest.
local function stripes(x, y)
    local node = cc.Node:create()
    for i = 0, 5 do
        node:addChild(layer(i % 2 == 0 and RED or GREEN, 160, 20, 0, i * 20))
    end
    return node
end
local clip = cc.ClippingNode:create(layer(BLUE, 80, 80, 40, 20))
clip:addChild(stripes())
clip:setPosition(40, 300)
scene:addChild(clip)
local inverted = cc.ClippingNode:create(layer(BLUE, 80, 80, 40, 20))
inverted:setInverted(true)
inverted:addChild(stripes())
inverted:setPosition(240, 300)
scene:addChild(inverted)
local rect = cc.ClippingRectangleNode:create({x = 20, y = 20, width = 120, height = 60})
rect:addChild(stripes())
rect:setPosition(440, 300)
scene:addChild(rect)

-- Radial progress at 70 % and a bar at 40 %, over a square sprite.
local function timer(kind, percentage, x)
    local t = cc.ProgressTimer:create(cc.Sprite:createWithTexture(director:getTextureCache():addImage("square.png")))
    t:setType(kind)
    if kind == 1 then
        t:setMidpoint({x = 0, y = 0})
        t:setBarChangeRate({x = 1, y = 0})
    end
    t:setPercentage(percentage)
    t:setScale(8)
    t:setPosition(x, 150)
    scene:addChild(t)
end
timer(0, 70, 700)
timer(1, 40, 860)

-- A streak whose head circles; it fades over a second.
local streak = cc.MotionStreak:create(1, 2, 16, {r = 120, g = 220, b = 255},
    director:getTextureCache():addImage("square.png"))
scene:addChild(streak)
local angle = 0
scene:scheduleUpdateWithPriorityLua(function(dt)
    angle = angle + dt * 4
    streak:setPosition(760 + math.cos(angle) * 80, 400 + math.sin(angle) * 80)
end, 0)

-- A protected green square under an ordinary red one of the same z.
local protected = cc.ProtectedNode:create()
protected:setPosition(40, 60)
protected:addProtectedChild(layer(GREEN, 120, 120))
protected:addChild(layer(RED, 60, 60, 30, 30))
scene:addChild(protected)

-- Parallax: the far layer moves at half the node's pace.
local parallax = cc.ParallaxNode:create()
parallax:addChild(layer(BLUE, 60, 60), 0, {x = 0.5, y = 1}, {x = 0, y = 0})
parallax:addChild(layer(RED, 30, 30), 1, {x = 1, y = 1}, {x = 15, y = 15})
parallax:setPosition(300, 60)
scene:addChild(parallax)
parallax:runAction(cc.RepeatForever:create(cc.Sequence:create(cc.MoveBy:create(2, {x = 200, y = 0}),
    cc.MoveBy:create(2, {x = -200, y = 0}))))

if director:getRunningScene() then
    director:replaceScene(scene)
else
    director:runWithScene(scene)
end
