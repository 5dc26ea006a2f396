-- The window of bench/run-startup-bench: 960 x 640, no vsync, the modules a
-- 2D game without sound effects of its own would keep.
function love.conf(t)
    t.identity = "duroz-startup-bench"
    t.window.title = "Start-up benchmark"
    t.window.width = 960
    t.window.height = 640
    t.window.vsync = 0
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.video = false
end
