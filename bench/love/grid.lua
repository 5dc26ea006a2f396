-- The scene of bench_grids --ripple for bench/love (love bench/love grid
-- SPRITES FRAMES WARMUP IMAGE): SPRITES sprites of the PNG at IMAGE, moved
-- by Lua every frame as bench_grids moves them, drawn into a 960 x 640
-- Canvas, and the Canvas shown through a Mesh of 32 x 24 cells whose
-- vertices Lua moves every frame: the ripple of bench_grids (a circle of
-- radius 400 about the middle, 4 waves in 2 seconds, amplitude 80) lifts
-- them towards the viewer, seen through the same perspective (the eye
-- 640 / (2 tan 30 degrees) away from the picture). The timed frames end
-- with the line
--   grid love N frames F ms_per_frame T draw_calls D
local grid = {}

local common = require("common")
local width, height, cellsWide, cellsHigh = common.width, common.height, 32, 24
local radius, waves, amplitude, period = 400, 4, 80, 2
local zEye = height / (2 * math.tan(math.rad(30)))
local count, frames, image, canvas, mesh
local vertices, original = {}, {}
local frame, clock = 0, 0

-- Returns the frames to time and the warm-up frames; readImage(path) gives
-- the image of a PNG file.
function grid.load(args, readImage)
    count = tonumber(args[2]) or 1000
    frames = tonumber(args[3]) or 600
    local warmup = tonumber(args[4]) or 60
    image = readImage(args[5] or "/tmp/bench_grids.png")
    canvas = love.graphics.newCanvas(width, height)
    local map = {}
    for i = 0, cellsWide do
        for j = 0, cellsHigh do
            -- The Canvas's rows run from the top, the picture's from the bottom.
            local x, y = i * width / cellsWide, j * height / cellsHigh
            original[#original + 1] = {x, y}
            vertices[#vertices + 1] = {x, height - y, x / width, 1 - y / height, 1, 1, 1, 1}
        end
    end
    for i = 0, cellsWide - 1 do
        for j = 0, cellsHigh - 1 do
            local bl = i * (cellsHigh + 1) + j + 1
            local br = bl + cellsHigh + 1
            for _, k in ipairs({bl, br, bl + 1, br, br + 1, bl + 1}) do
                map[#map + 1] = k
            end
        end
    end
    mesh = love.graphics.newMesh(vertices, "triangles", "stream")
    mesh:setVertexMap(map)
    mesh:setTexture(canvas)
    return frames, warmup
end

function grid.update(dt)
    frame = frame + 1
    clock = (clock + dt) % period
    local phase = clock / period * math.pi * waves * 2
    local cx, cy = width / 2, height / 2
    for k = 1, #original do
        local x, y = original[k][1], original[k][2]
        local dx, dy = cx - x, cy - y
        local r = math.sqrt(dx * dx + dy * dy)
        local z = 0
        if r < radius then
            local fromRim = radius - r
            z = math.sin(phase + fromRim * 0.1) * amplitude * (fromRim / radius) ^ 2
        end
        local scale = zEye / (zEye - z)
        local v = vertices[k]
        v[1] = cx + (x - cx) * scale
        v[2] = height - (cy + (y - cy) * scale)
    end
    mesh:setVertices(vertices)
end

function grid.draw()
    local draw, half = love.graphics.draw, image:getWidth() / 2
    love.graphics.setCanvas(canvas)
    love.graphics.clear(0, 0, 0, 0)
    for i = 1, count do
        draw(image, (i * 37 + frame) % width, height - (i * 53 + frame * 0.5) % height, 0, 1, 1, half, half)
    end
    love.graphics.setCanvas()
    love.graphics.setBlendMode("alpha", "premultiplied")
    love.graphics.draw(mesh)
    love.graphics.setBlendMode("alpha")
end

function grid.describe(ms, drawCalls)
    return string.format("grid love %d frames %d ms_per_frame %.3f draw_calls %d", count, frames, ms, drawCalls)
end

return grid
