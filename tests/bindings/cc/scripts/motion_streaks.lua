-- Motion streaks from Lua: the head moves right along y = 32 over a few
-- frames, and the strip it leaves is read back from the framebuffer.
local t = require("gltest")
t.framebuffer()

local BLACK = "0,0,0,255"
local white = cc.RenderTexture:create(4, 4)
white:clear(1, 1, 1, 1)
local texture = white:getSprite():getTexture()
local function show(node)
    gl.clearColor(0, 0, 0, 1)
    gl.clear(t.COLOR_BUFFER_BIT)
    node:visit()
    render()
end
local function red(x, y) return tonumber((t.pixel(x, y):match("^(%d+)"))) end
local function channels(x, y)
    local r, g, b = t.pixel(x, y):match("^(%d+),(%d+),(%d+)")
    return tonumber(r), tonumber(g), tonumber(b)
end
-- Head from (8, 32) to (56, 32), a frame of 1/20 s for each 8 pixels.
local function sweep(streak)
    streak:setPosition(8, 32)
    streak:update(0)
    for i = 1, 6 do
        streak:setPosition(8 + i * 8, 32)
        streak:update(0.05)
    end
end

local streak = cc.MotionStreak:create(1, 1, 6, {r = 255, g = 0, b = 0}, texture)
sweep(streak)
show(streak)
t.equal(red(30, 32) > 0, true, "the strip lies along the head's path")
t.equal(t.pixel(30, 40), BLACK, "past half the stroke")
t.equal(t.pixel(60, 32), BLACK, "ahead of the head")
t.equal(red(52, 32) > red(14, 32), true, "the older points have faded more")

-- A wider stroke, a new colour.
streak:setStroke(20)
t.equal(streak:getStroke(), 20, "the stroke")
streak:tintWithColor({r = 0, g = 0, b = 255})
streak:reset()
sweep(streak)
show(streak)
local r, g, b = channels(40, 38)
t.equal(r == 0 and b > 0, true, "tinted blue and wider")

-- After a second the whole strip has faded out; reset clears it at once.
for _ = 1, 25 do streak:update(0.05) end
show(streak)
t.equal(t.pixel(30, 32), BLACK, "faded out")
sweep(streak)
streak:reset()
show(streak)
t.equal(t.pixel(30, 32), BLACK, "reset")

-- The settings are kept and read back.
streak:setFastMode(true)
t.equal(streak:isFastMode(), true, "fast mode")
streak:setStartingPositionInitialized(false)
t.equal(streak:isStartingPositionInitialized(), false, "starting position")
streak:setBlendFunc({src = 1, dst = 0})
local blend = streak:getBlendFunc()
t.equal(blend.src .. "," .. blend.dst, "1,0", "blend function")
streak:setTexture(texture)
t.equal(streak:getTexture() == texture, true, "texture")

-- The 3D streak spreads its stroke across the path and its sweep axis:
-- about the z axis it lies flat in the view, about the y axis it stands
-- edge-on to it and covers nothing.
local streak3d = cc.MotionStreak3D:create(1, 1, 6, {r = 255, g = 0, b = 0}, texture)
local axis = streak3d:getSweepAxis()
t.equal(axis.x .. "," .. axis.y .. "," .. axis.z, "0,0,1", "sweep axis")
sweep(streak3d)
show(streak3d)
t.equal(red(30, 32) > 0 and t.pixel(30, 40) == BLACK, true, "the 3D strip about the z axis")
streak3d:setSweepAxis({x = 0, y = 1, z = 0})
streak3d:reset()
sweep(streak3d)
show(streak3d)
t.equal(t.pixel(30, 34), BLACK, "edge-on about the y axis")
return "ok"
