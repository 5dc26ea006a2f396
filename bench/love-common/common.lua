-- What the LÖVE counterparts of the benchmarks share (bench/love,
-- bench/love-audio, bench/love-cubes, bench/love-particles). Each one's
-- conf.lua, which LÖVE runs first, finds this file beside its own folder:
--     package.path = love.filesystem.getSource() .. "/../love-common/?.lua;" .. package.path
--     local common = require("common")
local common = {}

-- The window of every frame benchmark, the size of the engine's.
common.width, common.height = 960, 640

local function leaveOff(t, modules)
    for _, name in ipairs(modules) do
        t.modules[name] = false
    end
end

-- A frame benchmark: the window without vsync (with a depth buffer of
-- `depth` bits when given), and no module its scene leaves unused.
function common.frameConf(t, identity, title, depth)
    t.identity = identity
    t.window.title = title
    t.window.width = common.width
    t.window.height = common.height
    t.window.vsync = 0
    if depth then
        t.window.depth = depth
    end
    leaveOff(t, {"audio", "sound", "joystick", "physics", "touch", "video"})
end

-- A sound benchmark: no window, only the sound modules and the timer.
function common.soundConf(t, identity)
    t.identity = identity
    t.window = false
    leaveOff(t, {"graphics", "window", "joystick", "physics", "touch", "video", "keyboard", "mouse", "image", "font"})
end

-- The bytes of the file at `path`. The benchmarks' inputs lie outside the
-- game's folder, where love.filesystem does not read.
function common.readFile(path)
    local file = assert(io.open(path, "rb"))
    local bytes = file:read("*a")
    file:close()
    return bytes
end

-- The file at `path` as FileData named `name` (LÖVE tells formats by the name).
function common.fileData(path, name)
    return love.filesystem.newFileData(common.readFile(path), name)
end

-- LÖVE's own love.run without its 1 ms sleep per frame, so that the frames
-- follow each other as the engine's do: love.load, then the warm-up frames,
-- then the timed ones, then one line, describe(ms_per_frame, draw_calls),
-- and the end. timing() gives the warm-up and timed frame counts, read
-- after love.load has set them.
function common.timedRun(timing, describe)
    return function()
        love.load(love.arg.parseGameArguments(arg), arg)
        local warmup, frames = timing()
        love.timer.step()
        local done, start = 0, nil
        local drawCalls = 0
        return function()
            love.event.pump()
            for name, a in love.event.poll() do
                if name == "quit" then
                    return a or 0
                end
            end
            if done == warmup then
                start = love.timer.getTime()
            elseif done == warmup + frames then
                print(describe((love.timer.getTime() - start) * 1000 / frames, drawCalls))
                io.stdout:flush()
                return 0
            end
            local dt = love.timer.step()
            if love.update then
                love.update(dt)
            end
            love.graphics.origin()
            love.graphics.clear(love.graphics.getBackgroundColor())
            love.draw()
            drawCalls = love.graphics.getStats().drawcalls
            love.graphics.present()
            done = done + 1
        end
    end
end

return common
