-- The window of bench_sprites: 960 x 640, no vsync, nothing the scene does not use.
-- The benchmarks' common file sits beside this folder (bench/love-common).
package.path = love.filesystem.getSource() .. "/../love-common/?.lua;" .. package.path
local common = require("common")

function love.conf(t)
    common.frameConf(t, "duroz-sprite-bench", "Sprite benchmark")
end
