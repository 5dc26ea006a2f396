-- A WAV played through ccexp.AudioEngine on whatever output the machine has
-- (a silent loopback one without a sound card): its duration and state, and
-- its finish callback on the main thread once the sound has run its length.
-- Each frame waits 1/60 s of real time until the callback has run.
local expect = require("expect")
local scratch = assert(os.getenv("DUROZ_SCRATCH"), "DUROZ_SCRATCH names a scratch directory")

local function le(n, bytes)
    local out = {}
    for i = 1, bytes do
        out[i] = string.char(n % 256)
        n = math.floor(n / 256)
    end
    return table.concat(out)
end

-- 0.3 s of a 440 Hz tone, 16-bit mono at 22050 Hz
local rate, frames = 22050, 6615
local samples = {}
for i = 0, frames - 1 do
    local v = math.floor(math.sin(2 * math.pi * 440 * i / rate) * 12000)
    samples[#samples + 1] = le(v < 0 and v + 65536 or v, 2)
end
local data = table.concat(samples)
local path = scratch .. "/tone.wav"
local file = assert(io.open(path, "wb"))
file:write("RIFF", le(36 + #data, 4), "WAVEfmt ", le(16, 4), le(1, 2), le(1, 2), le(rate, 4), le(rate * 2, 4),
           le(2, 2), le(16, 2), "data", le(#data, 4), data)
file:close()

local A = ccexp.AudioEngine
local started = runner.clock()
local id = A:play2d(path)
expect.equal(id, 0, "the first audio id")
expect.near(A:getDuration(id), 0.3, "the duration")
expect.equal(A:getState(id), 1, "the state while it plays")

local done = false
A:setFinishCallback(id, function(finished, finishedPath)
    expect.equal(finished, id, "the finished id")
    expect.equal(finishedPath, path, "the finished file")
    expect.equal(A:getState(id), -1, "the state once it ended")
    local waited = runner.clock() - started
    if waited < 0.3 then
        error("the callback ran " .. waited .. " s after the play, before the sound's end")
    end
    done = true
    print("audio_playback: ok")
end)

cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()
    if not done then
        runner.sleep(1 / 60)
    end
end, 0, false)
