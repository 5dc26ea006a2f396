-- love bench/love SPRITES FRAMES WARMUP IMAGE [tiles | polygons]
--
-- The scene of bench_sprites in LÖVE: SPRITES sprites of the PNG at IMAGE
-- (the file bench_sprites writes), each moved by Lua every frame with the
-- same motion, drawn with love.graphics.draw. Runs WARMUP frames, then times
-- FRAMES frames and prints one line:
--   sprites N frames F ms_per_frame T draw_calls D
-- With "tiles", SPRITES static quads of one SpriteBatch at the places the
-- sprites start from, nothing moving, and the line begins "tiles".
-- With "polygons", SPRITES filled polygons of 50 points drawn every frame
-- with love.graphics.polygon from Lua tables, the points of bench_sprites
-- --polygons; the line begins "polygons".
-- With "clipping", SPRITES stencils of 96 x 64 cells (the image scaled 2,
-- its pixels of alpha above 0.5), each showing 20 static sprites through
-- love.graphics.stencil; with "canvas", a 960 x 640 Canvas redrawn each
-- frame with SPRITES static sprites and then shown. The lines begin
-- "clipping" and "rendertexture", as those of bench_sprites.
-- The loop is LÖVE's own love.run without its 1 ms sleep per frame, so the
-- frames follow each other as those of bench_sprites do.
--
-- love bench/love tilemap DIR FRAMES WARMUP runs the map of bench_tilemaps
-- instead (tilemap.lua); love bench/love grid SPRITES FRAMES WARMUP IMAGE
-- the rippled node grid of bench_grids (grid.lua).

local common = require("common")
local count, frames, warmup, imagePath, tiles, polygons
local shapes = {}
local mode, canvas, alphaTest
local batch
local width, height = common.width, common.height
local image
local baseX, baseY, x, y = {}, {}, {}, {}

local function readImage(path)
    return love.graphics.newImage(common.fileData(path, "sprite.png"))
end

-- The line the timed frames end with.
local function describe(ms, drawCalls)
    return string.format((polygons and "polygons" or tiles and "tiles" or mode == "clipping" and "clipping"
        or mode == "canvas" and "rendertexture" or "sprites") .. " %d frames %d ms_per_frame %.3f draw_calls %d", count,
        frames, ms, drawCalls)
end

function love.load(args)
    if args[1] == "grid" then
        local grid = require("grid")
        frames, warmup = grid.load(args, readImage)
        love.update, love.draw, describe = grid.update, grid.draw, grid.describe
        return
    end
    if args[1] == "tilemap" then
        local tilemap = require("tilemap")
        frames, warmup = tilemap.load(args)
        love.update, love.draw, describe = tilemap.update, tilemap.draw, tilemap.describe
        return
    end
    count = tonumber(args[1]) or 1000
    frames = tonumber(args[2]) or 600
    warmup = tonumber(args[3]) or 60
    imagePath = args[4] or "/tmp/bench_sprites.png"
    tiles = args[5] == "tiles"
    mode = args[5]
    polygons = args[5] == "polygons"
    if polygons then
        for p = 1, count do
            local cx, cy, flat = (p * 37) % width, (p * 53) % height, {}
            for i = 1, 50 do
                local a = (i - 1) / 50 * 2 * math.pi
                flat[2 * i - 1] = cx + 20 * math.cos(a)
                flat[2 * i] = cy + 20 * math.sin(a)
            end
            shapes[p] = flat
        end
    end
    image = readImage(imagePath)
    if mode == "canvas" then
        canvas = love.graphics.newCanvas(width, height)
    elseif mode == "clipping" then
        alphaTest = love.graphics.newShader([[
            vec4 effect(vec4 color, Image tex, vec2 uv, vec2 screen) {
                vec4 c = Texel(tex, uv) * color;
                if (c.a <= 0.5) { discard; }
                return c;
            }
        ]])
    end
    for i = 1, count do
        baseX[i] = (i * 37) % width
        baseY[i] = (i * 53) % height
    end
    if tiles then
        local half = image:getWidth() / 2
        batch = love.graphics.newSpriteBatch(image, count, "static")
        for i = 1, count do
            batch:add(baseX[i], baseY[i], 0, 1, 1, half, half)
        end
    end
end

local frame = 0
function love.update(dt)
    if tiles or polygons or mode == "canvas" or mode == "clipping" then
        return
    end
    frame = frame + 1
    local shift = frame * 0.5
    for i = 1, count do
        x[i] = (baseX[i] + frame) % width
        y[i] = (baseY[i] + shift) % height
    end
end

-- Centred on their positions, as the engine's sprites are.
local function cell(c)
    return (c % 10) * 96, (math.floor(c / 10) * 64 * 2) % height
end

function love.draw()
    if polygons then
        love.graphics.setColor(0.8, 0.3, 0.2, 1)
        local polygon = love.graphics.polygon
        for p = 1, count do
            polygon("fill", shapes[p])
        end
        return
    end
    if tiles then
        love.graphics.draw(batch)
        return
    end
    local half = image:getWidth() / 2
    if mode == "clipping" then
        for c = 0, count - 1 do
            local cx, cy = cell(c)
            love.graphics.stencil(function()
                love.graphics.setShader(alphaTest)
                love.graphics.draw(image, cx + 48, cy + 32, 0, 2, 2, half, half)
                love.graphics.setShader()
            end, "replace", 1)
            love.graphics.setStencilTest("greater", 0)
            for i = 0, 19 do
                love.graphics.draw(image, cx + (i * 13) % 96, cy + (i * 29) % 64, 0, 1, 1, half, half)
            end
            love.graphics.setStencilTest()
        end
        return
    end
    if mode == "canvas" then
        love.graphics.setCanvas(canvas)
        love.graphics.clear(0, 0, 0, 1)
        for i = 1, count do
            love.graphics.draw(image, baseX[i], baseY[i], 0, 1, 1, half, half)
        end
        love.graphics.setCanvas()
        love.graphics.draw(canvas)
        return
    end
    local draw, half = love.graphics.draw, image:getWidth() / 2
    for i = 1, count do
        draw(image, x[i], y[i], 0, 1, 1, half, half)
    end
end

-- describe is looked up at the end: the grid and the tile map bring their own.
love.run = common.timedRun(function()
    return warmup, frames
end, function(ms, drawCalls)
    return describe(ms, drawCalls)
end)
