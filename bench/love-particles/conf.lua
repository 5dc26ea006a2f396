-- The window of bench_particles: 960 x 640, no vsync, nothing the scene does not use.
-- The benchmarks' common file sits beside this folder (bench/love-common).
package.path = love.filesystem.getSource() .. "/../love-common/?.lua;" .. package.path
local common = require("common")

function love.conf(t)
    common.frameConf(t, "duroz-particle-bench", "Particle benchmark")
end
