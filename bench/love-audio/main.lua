-- love bench/love-audio SOUND [BATCHES]
--
-- The counterpart of bench_audio's play2d figure: Source:play() of a static
-- source while 32 sounds play, in batches of 24 clones of it (LÖVE plays at
-- most 64 sources at once), each batch timed whole and stopped afterwards,
-- untimed. Prints one line:
--   play playing 32 batch 24 batches B us_per_call T best_batch_us_per_call T2
function love.load(arg)
    local path, batches = arg[1], tonumber(arg[2] or "400")
    local data = require("common").fileData(path, "tone.wav")
    local source = love.audio.newSource(data, "static")
    local playing = {}
    for i = 1, 32 do
        playing[i] = source:clone()
        playing[i]:setLooping(true)
        assert(playing[i]:play())
    end
    local batch = {}
    for i = 1, 24 do
        batch[i] = source:clone()
    end
    local total, best = 0, math.huge
    for b = 1, batches do
        local start = love.timer.getTime()
        for i = 1, 24 do
            batch[i]:play()
        end
        local took = love.timer.getTime() - start
        for i = 1, 24 do
            assert(batch[i]:isPlaying(), "a play was refused")
            batch[i]:stop()
        end
        total = total + took
        best = math.min(best, took)
    end
    print(string.format("play playing 32 batch 24 batches %d us_per_call %.3f best_batch_us_per_call %.3f", batches,
                        total * 1e6 / (batches * 24), best * 1e6 / 24))
    love.event.quit()
end
