-- No window: the audio benchmark needs only the sound modules and the timer.
-- The benchmarks' common file sits beside this folder (bench/love-common).
package.path = love.filesystem.getSource() .. "/../love-common/?.lua;" .. package.path
local common = require("common")

function love.conf(t)
    common.soundConf(t, "duroz-audio-bench")
end
