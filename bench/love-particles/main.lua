-- love bench/love-particles PARTICLES EMITTERS FRAMES WARMUP IMAGE
--
-- The emitters of bench_particles in LÖVE's ParticleSystem: EMITTERS systems
-- of PARTICLES / EMITTERS particles of the PNG at IMAGE, spread along the
-- middle of the window, from their centre in every direction at 50 to 150
-- pixels a second, pulled down by 50, living 1.5 to 2.5 seconds, fading
-- out, full from the start. Runs WARMUP frames, then times FRAMES frames
-- and prints one line:
--   particles N emitters E frames F ms_per_frame T draw_calls D live L
-- The loop is LÖVE's own love.run without its 1 ms sleep per frame.

local common = require("common")
local count, emitters, frames, warmup, imagePath
local width, height = common.width, common.height
local systems = {}

function love.load(args)
    count = tonumber(args[1]) or 10000
    emitters = tonumber(args[2]) or 1
    frames = tonumber(args[3]) or 600
    warmup = tonumber(args[4]) or 60
    imagePath = args[5] or "/tmp/bench_particles.png"
    local image = love.graphics.newImage(common.fileData(imagePath, "particle.png"))
    local each = math.floor(count / emitters)
    for i = 1, emitters do
        local system = love.graphics.newParticleSystem(image, each)
        system:setParticleLifetime(1.5, 2.5)
        system:setEmissionRate(each / 2)
        system:setSpeed(50, 150)
        system:setDirection(-math.pi / 2)
        system:setSpread(2 * math.pi)
        system:setLinearAcceleration(0, 50, 0, 50)
        system:setColors(1, 1, 1, 1, 1, 1, 1, 0)
        system:setPosition(width * (i - 0.5) / emitters, height / 2)
        system:emit(each)
        systems[i] = system
    end
end

function love.update(dt)
    for i = 1, #systems do
        systems[i]:update(dt)
    end
end

function love.draw()
    for i = 1, #systems do
        love.graphics.draw(systems[i])
    end
end

love.run = common.timedRun(function()
    return warmup, frames
end, function(ms, drawCalls)
    local live = 0
    for i = 1, #systems do
        live = live + systems[i]:getCount()
    end
    return string.format("particles %d emitters %d frames %d ms_per_frame %.3f draw_calls %d live %d", count, emitters,
                         frames, ms, drawCalls, live)
end)
