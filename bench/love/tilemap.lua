-- The map of bench_tilemaps for bench/love (love bench/love tilemap DIR
-- FRAMES WARMUP): the tileset DIR/tiles.png and the two layers' GIDs of
-- DIR/gids.txt (one line of comma-separated GIDs a layer, 256 x 256 cells
-- of 32 pixels), each layer one SpriteBatch, scrolled 2 pixels a frame.
-- The timed frames end with the line
--   map love frames F ms_per_frame T draw_calls D load_ms L
local common = require("common")
local tilemap = {}

local cells, tile, columns = 256, 32, 8
local batches = {}
local frames, loadMs, frame = 600, 0, 0

-- Returns the frames to time and the warm-up frames.
function tilemap.load(args)
    local dir = args[2] or "/tmp/bench_tilemaps"
    frames = tonumber(args[3]) or 600
    local start = love.timer.getTime()
    local image = love.graphics.newImage(common.fileData(dir .. "/tiles.png", "tiles.png"))
    local quads = {}
    for i = 0, columns * columns - 1 do
        quads[i + 1] = love.graphics.newQuad(i % columns * tile, math.floor(i / columns) * tile, tile, tile,
            image:getDimensions())
    end
    for line in common.readFile(dir .. "/gids.txt"):gmatch("[^\n]+") do
        local batch = love.graphics.newSpriteBatch(image, cells * cells, "static")
        local i = 0
        for gid in line:gmatch("%d+") do
            local n = tonumber(gid)
            if n > 0 then
                batch:add(quads[n], i % cells * tile, math.floor(i / cells) * tile)
            end
            i = i + 1
        end
        batches[#batches + 1] = batch
    end
    loadMs = (love.timer.getTime() - start) * 1000
    return frames, tonumber(args[4]) or 60
end

function tilemap.update()
    frame = frame + 1
end

function tilemap.draw()
    love.graphics.translate(-2 * frame, 0)
    for _, batch in ipairs(batches) do
        love.graphics.draw(batch)
    end
end

function tilemap.describe(ms, drawCalls)
    return string.format("map love frames %d ms_per_frame %.3f draw_calls %d load_ms %.1f", frames, ms, drawCalls,
        loadMs)
end

return tilemap
