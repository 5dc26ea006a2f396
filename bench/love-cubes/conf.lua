-- The window of bench_cubes: 960 x 640 with a depth buffer, no vsync.
-- The benchmarks' common file sits beside this folder (bench/love-common).
package.path = love.filesystem.getSource() .. "/../love-common/?.lua;" .. package.path
local common = require("common")

function love.conf(t)
    common.frameConf(t, "duroz-cube-bench", "Cube benchmark", 24)
end
