-- The window of bench_cubes: 960 x 640 with a depth buffer, no vsync.
function love.conf(t)
    t.identity = "duroz-cube-bench"
    t.window.title = "Cube benchmark"
    t.window.width = 960
    t.window.height = 640
    t.window.vsync = 0
    t.window.depth = 24
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end
