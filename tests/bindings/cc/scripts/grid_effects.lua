-- Node grids drawn through their grids into the 64 x 64 framebuffer, one
-- unit a pixel: four coloured quadrants, read back at the quadrants'
-- middles. Effects are frozen at a chosen time by starting them on the
-- node and moving them to that time.
local t = require("gltest")
t.framebuffer()

local RED, GREEN, BLUE, WHITE, BLACK = "255,0,0,255", "0,255,0,255", "0,0,255,255", "255,255,255,255", "0,0,0,255"
local RECT = {x = 0, y = 0, width = 64, height = 64}

local function quadrants()
    local node = cc.NodeGrid:create(RECT)
    local colors = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}
    for i, c in ipairs(colors) do
        local layer = cc.LayerColor:create({r = c[1], g = c[2], b = c[3], a = 255}, 32, 32)
        layer:setPosition(((i - 1) % 2) * 32, math.floor((i - 1) / 2) * 32)
        node:addChild(layer)
    end
    return node
end
local function shown(node)
    gl.clearColor(0, 0, 0, 1)
    gl.clear(t.COLOR_BUFFER_BIT)
    node:visit()
    render()
    return table.concat({t.pixel(8, 8), t.pixel(56, 8), t.pixel(8, 56), t.pixel(56, 56)}, " ")
end
local function frozen(action, time)
    local node = quadrants()
    action:startWithTarget(node)
    action:update(time)
    return node
end
local PLAIN = table.concat({RED, GREEN, BLUE, WHITE}, " ")

-- A flat grid shows the node's pixels; a smaller step shows that the
-- picture did go through it: the mesh then covers the bottom left quarter.
local node = quadrants()
t.equal(shown(node), PLAIN, "without a grid")
for _, kind in ipairs({"Grid3D", "TiledGrid3D"}) do
    local grid = cc[kind]:create({width = 4, height = 4}, RECT)
    node:setGrid(grid)
    grid:setActive(true)
    t.equal(shown(node), PLAIN, "a flat " .. kind)
    grid:setStep({x = 8, y = 8})
    t.equal(shown(node), table.concat({RED, BLACK, BLACK, BLACK}, " "), "a flat " .. kind .. " of a smaller step")
end
node:getGrid():setActive(false)
t.equal(shown(node), PLAIN, "an inactive grid")

-- FlipX3D at its end: mirrored left to right; StopGrid draws it plainly again.
local flipped = frozen(cc.FlipX3D:create(1), 1)
t.equal(shown(flipped), table.concat({GREEN, RED, WHITE, BLUE}, " "), "FlipX3D at its end")
local stop = cc.StopGrid:create()
stop:startWithTarget(flipped)
stop:update(1)
t.equal(shown(flipped), PLAIN, "after StopGrid")
t.equal(shown(frozen(cc.FlipY3D:create(1), 1)), table.concat({BLUE, WHITE, RED, GREEN}, " "), "FlipY3D at its end")

-- FadeOutUpTiles half way: the bottom row gone, the top rows whole.
local faded = frozen(cc.FadeOutUpTiles:create(1, {width = 4, height = 4}), 0.5)
t.equal(shown(faded), table.concat({BLACK, BLACK, BLUE, WHITE}, " "), "FadeOutUpTiles half way")
t.equal(t.pixel(8, 40) .. " " .. t.pixel(56, 40), BLUE .. " " .. WHITE, "the third row whole")

-- TurnOffTiles at its end: nothing left.
t.equal(shown(frozen(cc.TurnOffTiles:create(1, {width = 4, height = 4}), 1)),
        table.concat({BLACK, BLACK, BLACK, BLACK}, " "), "TurnOffTiles at its end")
return "ok"
