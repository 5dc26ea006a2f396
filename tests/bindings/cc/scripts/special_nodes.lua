-- The special nodes drawn into the 64 x 64 framebuffer, one unit a pixel,
-- and read back at chosen pixels. `charmap` is a 16 x 16 character map of
-- four 8 x 8 cells: red '0', green '1' on top, blue '2', white '3' below.
local t = require("gltest")
t.framebuffer()

local RED, GREEN, BLUE, WHITE, BLACK = "255,0,0,255", "0,255,0,255", "0,0,255,255", "255,255,255,255", "0,0,0,255"
local function square(color, x, y, size)
    local layer = cc.LayerColor:create(color, size or 8, size or 8)
    layer:setPosition(x or 0, y or 0)
    return layer
end
local function show(node)
    node:visit()
    render()
end

-- Label atlas: the cells from the top left, a quad per character; a
-- character outside the map keeps its room and draws nothing.
local label = cc.LabelAtlas:_create("0193", charmap, 8, 8, string.byte("0"))
t.equal(label:getContentSize().width .. "x" .. label:getContentSize().height, "32x8", "content size")
t.equal(label:getQuadsToDraw(), 3, "quads of the characters in the map")
show(label)
t.equal(t.pixel(4, 4) .. " " .. t.pixel(12, 4) .. " " .. t.pixel(20, 4) .. " " .. t.pixel(28, 4),
        RED .. " " .. GREEN .. " " .. BLACK .. " " .. WHITE, "label atlas cells")

-- Render texture: what is visited between begin and end lands in it, from
-- its bottom left; the node shows it centred on its position.
local rt = cc.RenderTexture:create(16, 16)
rt:beginWithClear(0, 0, 1, 1)
square({r = 255, g = 0, b = 0, a = 255}, 0, 0):visit()
rt:endToLua()
rt:setPosition(40, 40)
show(rt)
t.equal(t.pixel(34, 34), RED, "the texture's bottom left, drawn into it")
t.equal(t.pixel(45, 45), BLUE, "the texture's cleared top right")
t.equal(t.pixel(30, 30), BLACK, "outside the texture")
img = rt:newImage()
t.equal(rt:saveToFile("special-rgba.png"), true, "saved with alpha")
t.equal(rt:saveToFile("special-rgb.png", false), true, "saved without alpha")
t.equal(rt:saveToFile("../special.png"), false, "a name leaving the writable path")

-- Protected node: its protected child is drawn under an ordinary child of
-- the same z.
gl.clearColor(0, 0, 0, 1)
gl.clear(t.COLOR_BUFFER_BIT)
local protected = cc.ProtectedNode:create()
protected:setPosition(0, 40)
protected:addChild(square({r = 255, g = 0, b = 0, a = 255}))
protected:addProtectedChild(square({r = 0, g = 255, b = 0, a = 255}, 0, 0, 16))
show(protected)
t.equal(t.pixel(4, 44) .. " " .. t.pixel(12, 44), RED .. " " .. GREEN, "ordinary child over the protected one")

-- Parallax node: a child of ratio 0.5 moves half as far as its node.
gl.clearColor(0, 0, 0, 1)
gl.clear(t.COLOR_BUFFER_BIT)
local parallax = cc.ParallaxNode:create()
parallax:addChild(square({r = 0, g = 0, b = 255, a = 255}), 0, {x = 0.5, y = 1}, {x = 0, y = 0})
parallax:setPosition(20, 8)
show(parallax)
t.equal(t.pixel(12, 12) .. " " .. t.pixel(22, 12), BLUE .. " " .. BLACK, "the child at half the node's move")

-- Clipping: the children show where the stencil drew (inverted: where it
-- did not); a scissor keeps them within a rectangle of the node's space.
local function clipped(stencil, inverted, y)
    gl.clearColor(0, 0, 0, 1)
    gl.clear(t.COLOR_BUFFER_BIT)
    local clip = cc.ClippingNode:create(stencil)
    clip:setInverted(inverted)
    clip:setPosition(0, y or 0)
    clip:addChild(cc.LayerColor:create({r = 255, g = 0, b = 0, a = 255}, 32, 8))
    show(clip)
    return clip
end
clipped(square({r = 0, g = 0, b = 255, a = 255}), false)
t.equal(t.pixel(4, 4) .. " " .. t.pixel(12, 4), RED .. " " .. BLACK, "stencil")
clipped(square({r = 0, g = 0, b = 255, a = 255}), true)
t.equal(t.pixel(4, 4) .. " " .. t.pixel(12, 4), BLACK .. " " .. RED, "inverted stencil")
-- What the inverted node set of its stencil bit is gone for the next one.
clipped(square({r = 0, g = 0, b = 255, a = 255}), false)
t.equal(t.pixel(4, 4) .. " " .. t.pixel(20, 4), RED .. " " .. BLACK, "stencil after an inverted one")

-- A stencil sprite opaque in its left half, see-through in its right.
local half = cc.RenderTexture:create(16, 8)
half:beginWithClear(0, 0, 0, 0)
square({r = 0, g = 255, b = 0, a = 255}):visit()
half:endToLua()
local function halfSprite()
    local sprite = cc.Sprite:createWithTexture(half:getSprite():getTexture())
    sprite:setFlippedY(true)
    sprite:setPosition(8, 4)
    return sprite
end
clipped(halfSprite(), false)
t.equal(t.pixel(12, 4), RED, "threshold 1: the see-through half clips in too")
local clip = cc.ClippingNode:create(halfSprite())
clip:setAlphaThreshold(0.5)
clip:addChild(cc.LayerColor:create({r = 255, g = 0, b = 0, a = 255}, 32, 8))
gl.clearColor(0, 0, 0, 1)
gl.clear(t.COLOR_BUFFER_BIT)
show(clip)
t.equal(t.pixel(4, 4) .. " " .. t.pixel(12, 4), RED .. " " .. BLACK, "threshold 0.5: only the opaque half")

gl.clear(t.COLOR_BUFFER_BIT)
local rect = cc.ClippingRectangleNode:create({x = 0, y = 0, width = 8, height = 8})
rect:setPosition(0, 16)
rect:addChild(cc.LayerColor:create({r = 255, g = 0, b = 0, a = 255}, 32, 8))
show(rect)
t.equal(t.pixel(4, 20) .. " " .. t.pixel(12, 20), RED .. " " .. BLACK, "scissor")
rect:setClippingEnabled(false)
show(rect)
t.equal(t.pixel(12, 20), RED, "scissor switched off")

-- Progress timers over a white 16 x 16 sprite centred on (8, 8).
local white = cc.RenderTexture:create(16, 16)
white:clear(1, 1, 1, 1)
local function progress(kind, percentage, setup)
    gl.clearColor(0, 0, 0, 1)
    gl.clear(t.COLOR_BUFFER_BIT)
    local sprite = cc.Sprite:createWithTexture(white:getSprite():getTexture())
    local timer = cc.ProgressTimer:create(sprite)
    timer:setType(kind)
    if setup then setup(timer) end
    timer:setPercentage(percentage)
    timer:setPosition(8, 8)
    show(timer)
    -- The quarters: top left, top right, bottom left, bottom right.
    local function lit(x, y) return t.pixel(x, y) == WHITE and "x" or "." end
    return lit(4, 12) .. lit(12, 12) .. lit(4, 4) .. lit(12, 4)
end
t.equal(progress(0, 25), ".x..", "radial 25 %: the top right quarter")
t.equal(progress(0, 50), ".x.x", "radial 50 %: the right half")
t.equal(progress(0, 25, function(p) p:setReverseDirection(true) end), "x...", "reversed radial 25 %")
t.equal(progress(0, 100), "xxxx", "radial 100 %")
t.equal(progress(0, 0), "....", "radial 0 %")
t.equal(progress(1, 50, function(p) p:setMidpoint({x = 0, y = 0}); p:setBarChangeRate({x = 1, y = 0}) end),
        "x.x.", "bar 50 % from the left")
t.equal(progress(1, 50, function(p) p:setMidpoint({x = 0, y = 1}); p:setBarChangeRate({x = 0, y = 1}) end),
        "xx..", "bar 50 % from the top")

-- Motion streak: the node stays put while its head moves; the trail is a
-- strip `stroke` wide between the points, gone once faded.
local streak = cc.MotionStreak:create(1, 1, 8, {r = 255, g = 255, b = 255}, white:getSprite():getTexture())
streak:setPosition(10, 30)
streak:update(0.01)
streak:setPosition(50, 30)
streak:update(0.01)
t.equal(streak:getPositionX(), 50, "the head moved")
gl.clear(t.COLOR_BUFFER_BIT)
show(streak)
-- Its points have faded a little: nearly white.
local function bright(x, y) return tonumber(t.pixel(x, y):match("^(%d+)")) > 240 and "x" or "." end
t.equal(bright(30, 30) .. bright(12, 32) .. bright(30, 40) .. bright(56, 30), "xx..", "the trail between the points")
streak:update(2)
gl.clear(t.COLOR_BUFFER_BIT)
show(streak)
t.equal(t.pixel(30, 30), BLACK, "faded out")
return "ok"
