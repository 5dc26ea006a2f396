-- No window: the audio benchmark needs only the sound modules and the timer.
function love.conf(t)
    t.identity = "duroz-audio-bench"
    t.window = false
    t.modules.graphics = false
    t.modules.window = false
    t.modules.joystick = false
    t.modules.physics = false
    t.modules.touch = false
    t.modules.video = false
    t.modules.keyboard = false
    t.modules.mouse = false
    t.modules.image = false
    t.modules.font = false
end
