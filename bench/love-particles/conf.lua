-- The window of bench_particles: 960 x 640, no vsync, nothing the scene does not use.
function love.conf(t)
    t.identity = "duroz-particle-bench"
    t.window.title = "Particle benchmark"
    t.window.width = 960
    t.window.height = 640
    t.window.vsync = 0
    t.modules.audio = false
    t.modules.sound = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
end
