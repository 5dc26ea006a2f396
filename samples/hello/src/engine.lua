-- Entry script of the sample project. It grows with what the simulator offers.
print("hello from the sample project")

-- The game engine tells the script of the application's events: 1 exit,
-- 2 background, 3 foreground, 4 a key released (the value is its code).
local EVENTS = {[1] = "exit", [2] = "background", [3] = "foreground", [4] = "key released"}
local CALL_KEY, RELEASE_KEY = 1, 2
ScriptCallback:registerScriptFunc(CALL_KEY, function(id, type, value, text)
    print(string.format("game engine event %d (%s), value %d", type, EVENTS[type] or "?", value))
end)
ScriptCallback:registerScriptFunc(RELEASE_KEY, function(id) end)
local engine = GameEngine:getInstance()
engine:registerLuaEventHandler(ScriptCallback:create(CALL_KEY, RELEASE_KEY, 1))

-- Integers that never sit in memory in plain form.
local store = CryptoData:new(8)
store:setValue(0, 40)
print("masked score", store:changeValue(0, 2))

-- The scene: a colour background, the project's name, a shape and the
-- sample's square going back and forth. It stays until the window closes.
local director = cc.Director:getInstance()
-- The game is laid out on 960 x 640 points, shown whole in any frame.
local SHOW_ALL = 2
local view = director:getOpenGLView()
if view then
    view:setDesignResolutionSize(960, 640, SHOW_ALL)
end
local size = director:getWinSize()
local scene = cc.Scene:create()
director:runWithScene(scene)

local background = cc.LayerColor:create({r = 24, g = 40, b = 72, a = 255}, size.width, size.height)
scene:addChild(background)

local title = cc.Label:createWithTTF("hello", "res/DejaVuSans.ttf", 32)
title:setPosition(size.width / 2, size.height * 3 / 4)
background:addChild(title)

local shape = cc.DrawNode:create()
local centre = {x = size.width / 2, y = size.height / 2}
shape:drawSolidCircle(centre, 60, 0, 48, {r = 0.95, g = 0.6, b = 0.2, a = 1})
shape:drawCircle(centre, 80, 0, 48, false, {r = 1, g = 1, b = 1, a = 1})
shape:drawSegment({x = size.width / 4, y = size.height / 4}, {x = size.width * 3 / 4, y = size.height / 4}, 3,
    {r = 0.4, g = 0.8, b = 1, a = 1})
background:addChild(shape)

local square = cc.Sprite:create("res/square.png")
square:setScale(3)
square:setPosition(size.width / 4, size.height / 4 + 40)
background:addChild(square)
local across = cc.MoveBy:create(1.5, {x = size.width / 2, y = 0})
local there = cc.Sequence:create(across, across:reverse())
square:runAction(cc.RepeatForever:create(there))
