-- The scene bench/run-startup-bench starts: a colour layer, a TTF label and
-- a sprite, as a game's first screen has them (bench/love-startup draws the
-- same). The update after the second frame prints "second frame" and ends
-- the run.
local director = cc.Director:getInstance()
-- Frames follow each other, as LÖVE's do without vsync: the run measures the
-- start, not the frame rate.
director:setAnimationInterval(0)
local size = director:getWinSize()
local scene = cc.Scene:create()
director:runWithScene(scene)
local background = cc.LayerColor:create({r = 24, g = 40, b = 72, a = 255}, size.width, size.height)
scene:addChild(background)
local title = cc.Label:createWithTTF("start-up", os.getenv("STARTUP_FONT"), 32)
title:setPosition(size.width / 2, size.height * 3 / 4)
background:addChild(title)
local sprite = cc.Sprite:create(os.getenv("STARTUP_IMAGE"))
sprite:setPosition(size.width / 2, size.height / 2)
background:addChild(sprite)
local frames = 0
director:getScheduler():scheduleScriptFunc(function()
    frames = frames + 1
    if frames == 3 then
        print("second frame")
        io.stdout:flush()
        director:endToLua()
    end
end, 0, false)
