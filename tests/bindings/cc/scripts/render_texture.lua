-- A render texture's functions from Lua, each read back from what it drew:
-- the texture is shown 1:1 centred on (40, 40) of the 64 x 64 framebuffer,
-- so its pixel (x, y) lands on (32 + x, 32 + y) for a 16 x 16 texture.
local t = require("gltest")
t.framebuffer()

local RED, GREEN, BLUE, BLACK = "255,0,0,255", "0,255,0,255", "0,0,255,255", "0,0,0,255"
local function square(color, size)
    return cc.LayerColor:create(color, size or 8, size or 8)
end
local function show(rt)
    gl.clearColor(0, 0, 0, 1)
    gl.clear(t.COLOR_BUFFER_BIT)
    rt:setPosition(40, 40)
    rt:visit()
    render()
end
-- The texture's pixel at (x, y) from its bottom left, once shown.
local function at(x, y) return t.pixel(32 + x, 32 + y) end
local green = {r = 0, g = 255, b = 0, a = 255}

-- begin without a clear keeps what the texture held.
local rt = cc.RenderTexture:create(16, 16)
rt:clear(1, 0, 0, 1)
rt:begin()
square(green):visit()
rt:endToLua()
show(rt)
t.equal(at(2, 2) .. " " .. at(12, 12), GREEN .. " " .. RED, "begin keeps the texture")

-- The clear values are kept and read back.
rt:setClearColor({r = 0, g = 0, b = 1, a = 1})
local c = rt:getClearColor()
t.equal(c.r .. "," .. c.g .. "," .. c.b .. "," .. c.a, "0,0,1,1", "clear colour")
rt:setClearDepth(0.5)
t.equal(rt:getClearDepth(), 0.5, "clear depth")
rt:setClearStencil(3)
t.equal(rt:getClearStencil(), 3, "clear stencil")
rt:clearDepth(0.25)
t.equal(rt:getClearDepth(), 0.25, "clearDepth keeps its value")
rt:clearStencil(2)
t.equal(rt:getClearStencil(), 2, "clearStencil keeps its value")
show(rt)
t.equal(at(2, 2), GREEN, "clearing depth or stencil leaves the colour")

-- Auto draw: each visit clears with the clear flags and draws the children
-- into the texture, where world points map 1:1 onto its pixels: the child
-- sits at the world's origin under the node at (40, 40).
t.equal(rt:isAutoDraw(), false, "auto draw is off at first")
rt:setAutoDraw(true)
rt:setClearFlags(t.COLOR_BUFFER_BIT)
t.equal(rt:isAutoDraw() and rt:getClearFlags(), t.COLOR_BUFFER_BIT, "auto draw and its flags")
local child = square(green, 4)
child:setPosition(-40, -40)
rt:addChild(child)
show(rt)  -- draws into the texture
show(rt)  -- and shows what it drew
t.equal(at(2, 2) .. " " .. at(12, 12), GREEN .. " " .. BLUE, "auto draw: cleared blue, the child in green")
rt:setAutoDraw(false)

-- beginWithClear in its depth and stencil forms clears the colour too.
for _, form in ipairs({{0, 0, 1, 1, 1}, {0, 0, 1, 1, 1, 0}}) do
    rt:beginWithClear(unpack(form))
    rt:endToLua()
    show(rt)
    t.equal(at(2, 2), BLUE, "beginWithClear with " .. #form .. " values")
end

-- Every way of making one gives the size and format asked for.
local made = {
    cc.RenderTexture:create(8, 4, 2),
    cc.RenderTexture:create(8, 4, 2, 0x88F0),
}
local fresh = cc.RenderTexture:new()
t.equal(fresh:initWithWidthAndHeight(8, 4, 2), true, "initWithWidthAndHeight")
made[#made + 1] = fresh
local deep = cc.RenderTexture:new()
t.equal(deep:initWithWidthAndHeight(8, 4, 2, 0x88F0), true, "initWithWidthAndHeight with depth and stencil")
made[#made + 1] = deep
for i, m in ipairs(made) do
    local texture = m:getSprite():getTexture()
    t.equal(texture:getPixelsWide() .. "x" .. texture:getPixelsHigh() .. " " .. texture:getStringForFormat(),
            "8x4 RGBA8888", "made the way " .. i)
end

-- With its matrix kept, drawing uses the projection in place (the 64 x 64
-- framebuffer's), so an 8-unit square covers 2 of the 16 pixels.
local kept = cc.RenderTexture:create(16, 16)
kept:setKeepMatrix(true)
kept:beginWithClear(0, 0, 0, 1)
square(green):visit()
kept:endToLua()
show(kept)
t.equal(at(1, 1) .. " " .. at(4, 4), GREEN .. " " .. BLACK, "keep matrix")

-- A virtual viewport draws the part of a larger view that the texture covers.
local part = cc.RenderTexture:create(16, 16)
part:setVirtualViewport({x = 8, y = 8}, {x = 0, y = 0, width = 32, height = 32},
                        {x = 0, y = 0, width = 32, height = 32})
part:beginWithClear(0, 0, 0, 1)
local far = square(green)
far:setPosition(8, 8)
far:visit()
part:endToLua()
show(part)
t.equal(at(2, 2) .. " " .. at(12, 12), GREEN .. " " .. BLACK, "virtual viewport")

-- Another sprite shows in its place.
local other = cc.RenderTexture:create(16, 16)
other:clear(0, 1, 0, 1)
rt:setSprite(cc.Sprite:createWithTexture(other:getSprite():getTexture()))
show(rt)
t.equal(at(12, 12), GREEN, "setSprite shows the new sprite")

-- newImage lists rows top first, or bottom first unflipped.
local halves = cc.RenderTexture:create(4, 4)
halves:beginWithClear(0, 0, 1, 1)
square({r = 255, g = 0, b = 0, a = 255}, 2):visit()
halves:endToLua()
flipped = halves:newImage()
unflipped = halves:newImage(false)
return "ok"
