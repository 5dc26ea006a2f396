-- Keyboard, touch, mouse and custom listeners whose events reach Lua
-- functions by handler type, and clones that keep their own handlers.
local expect = require("expect")
local director = cc.Director:getInstance()
local dispatcher = director:getEventDispatcher()
local heard = {}
local function hear(text) heard[#heard + 1] = text end
local function heardText() local text = table.concat(heard, " "); heard = {}; return text end

-- Keyboard: the key code and the event.
local keys = cc.EventListenerKeyboard:create()
expect.equal(tolua.type(keys), "cc.EventListenerKeyboard", "a keyboard listener")
expect.equal(select("#", keys:registerScriptHandler(function(code, event)
    hear("down:" .. code .. ":" .. tolua.type(event))
end, 38)), 0, "registering yields nothing")
keys:registerScriptHandler(function(code) hear("up:" .. code) end, 39)
dispatcher:addEventListenerWithFixedPriority(keys, 1)
dispatcher:dispatchEvent(cc.EventKeyboard:new(124, true))
dispatcher:dispatchEvent(cc.EventKeyboard:new(124, false))
expect.equal(heardText(), "down:124:cc.EventKeyboard up:124", "key presses and releases")
expect.fails("cc.EventListenerKeyboard:create has wrong number of arguments: 1, was expecting 0\n",
             cc.EventListenerKeyboard.create, cc.EventListenerKeyboard, 1)
expect.fails("cc.EventListenerKeyboard:registerScriptHandler has wrong number of arguments: 1, was expecting 2\n",
             keys.registerScriptHandler, keys, function() end)
expect.failsWith("error in function 'tolua_duroz2dx_EventListenerKeyboard_registerScriptHandler'.",
                 keys.registerScriptHandler, keys, function() end, "down")
expect.fails("invalid 'self' in function 'tolua_duroz2dx_EventListenerKeyboard_clone'\n", keys.clone, nil)
dispatcher:removeEventListener(keys)

-- One by one: what the began handler answers decides the claim.
local function claimedBy(answer)
    local claims = false
    local listener = cc.EventListenerTouchOneByOne:create()
    listener:registerScriptHandler(function() return answer end, 40)
    listener:registerScriptHandler(function() claims = true end, 42)
    dispatcher:addEventListenerWithFixedPriority(listener, 1)
    runner.touch("began", 1, 100, 100)
    runner.touch("ended", 1, 100, 100)
    dispatcher:removeEventListener(listener)
    return claims
end
expect.equal(claimedBy(nil), false, "nil claims nothing")
expect.equal(claimedBy(false), false, "false claims nothing")
expect.equal(claimedBy(0), false, "0 claims nothing")
expect.equal(claimedBy(0.5), false, "a number whose integer is 0 claims nothing")
expect.equal(claimedBy(true), true, "true claims the touch")
expect.equal(claimedBy(1), true, "1 claims it")
expect.equal(claimedBy(2.5), true, "2.5 claims it")

local touch = cc.EventListenerTouchOneByOne:create()
touch:registerScriptHandler(function() hear("first") return true end, 40)
touch:registerScriptHandler(function(t, event) hear("second:" .. tolua.type(t) .. ":" .. tolua.type(event)) return true end, 40)
expect.equal(select("#", touch:registerScriptHandler(function() hear("wrong kind") end, 44)), 0,
             "a type of another kind yields nothing")
touch:registerScriptHandler(function() hear("moved") end, 41)
dispatcher:addEventListenerWithFixedPriority(touch, 1)
runner.touch("began", 1, 100, 100)
runner.touch("moved", 1, 110, 100)
runner.touch("ended", 1, 110, 100)
expect.equal(heardText(), "second:cc.Touch:cc.EventTouch moved", "the second began handler replaced the first")
dispatcher:removeEventListener(touch)
expect.fails("cc.EventListenerTouchOneByOne:clone has wrong number of arguments: 1, was expecting 0\n", touch.clone,
             touch, 1)
expect.fails("cc.EventListenerTouchOneByOne:create has wrong number of arguments: 1, was expecting 0\n",
             cc.EventListenerTouchOneByOne.create, cc.EventListenerTouchOneByOne, 1)

-- A clone keeps the swallowing and the handlers, and answers by itself.
local original = cc.EventListenerTouchOneByOne:create()
original:setSwallowTouches(true)
original:registerScriptHandler(function() hear("began") return true end, 40)
original:registerScriptHandler(function() hear("ended") end, 42)
local copy = original:clone()
expect.equal(tolua.type(copy), "cc.EventListenerTouchOneByOne", "the clone's class")
expect.equal(copy:isSwallowTouches(), true, "the clone swallows")
copy:retain()
director:mainLoop()  -- the original goes; its clone's handlers stay
expect.fails("invalid 'self' in function 'tolua_duroz2dx_EventListenerTouchOneByOne_clone'\n", original.clone, original)
dispatcher:addEventListenerWithFixedPriority(copy, 1)
copy:release()
runner.touch("began", 1, 100, 100)
runner.touch("moved", 1, 120, 100)
runner.touch("ended", 1, 120, 100)
expect.equal(heardText(), "began ended", "the clone calls the functions of 40 and 42 only")
dispatcher:removeEventListener(copy)

-- All at once: an array of the touches from index 1.
local all = cc.EventListenerTouchAllAtOnce:create()
all:registerScriptHandler(function(touches, event)
    hear("began:" .. #touches .. ":" .. tolua.type(touches[1]) .. ":" .. tolua.type(event))
end, 44)
all:registerScriptHandler(function(touches) hear("ended:" .. #touches) end, 46)
dispatcher:addEventListenerWithFixedPriority(all, 1)
runner.touch("began", 1, 100, 100)
runner.touch("ended", 1, 100, 100)
expect.equal(heardText(), "began:1:cc.Touch:cc.EventTouch ended:1", "one touch, one element")
expect.equal(tolua.type(all:clone()), "cc.EventListenerTouchAllAtOnce", "an all-at-once clone")
dispatcher:removeEventListener(all)

-- Mouse: the event alone.
local mouse = cc.EventListenerMouse:create()
for type, name in pairs({[48] = "down", [49] = "up", [50] = "move", [51] = "scroll"}) do
    mouse:registerScriptHandler(function(event) hear(name .. ":" .. tolua.type(event)) end, type)
end
dispatcher:addEventListenerWithFixedPriority(mouse, 1)
for code = 1, 4 do
    dispatcher:dispatchEvent(cc.EventMouse:new(code))
end
expect.equal(heardText(), "down:cc.EventMouse up:cc.EventMouse move:cc.EventMouse scroll:cc.EventMouse",
             "every mouse event reaches its function")
local mouseCopy = mouse:clone()
dispatcher:removeEventListener(mouse)
dispatcher:addEventListenerWithFixedPriority(mouseCopy, 1)
dispatcher:dispatchEvent(cc.EventMouse:new(2))
expect.equal(heardText(), "up:cc.EventMouse", "the clone of a mouse listener")
dispatcher:removeEventListener(mouseCopy)
expect.fails("cc.EventListenerMouse:create has wrong number of arguments: 2, was expecting 0\n",
             cc.EventListenerMouse.create, cc.EventListenerMouse, 1, 2)

-- Custom events, each time the event is dispatched.
local custom = cc.EventListenerCustom:create("APP.EVENT", function(event)
    hear(tolua.type(event) .. ":" .. event:getEventName())
end)
dispatcher:addEventListenerWithFixedPriority(custom, 1)
dispatcher:dispatchCustomEvent("APP.EVENT")
dispatcher:dispatchCustomEvent("APP.EVENT")
expect.equal(heardText(), "cc.EventCustom:APP.EVENT cc.EventCustom:APP.EVENT", "the custom event each time")
dispatcher:removeEventListener(custom)
expect.fails("cc.EventListenerCustom:create has wrong number of arguments: 1, was expecting 2\n",
             cc.EventListenerCustom.create, cc.EventListenerCustom, "APP.EVENT")
expect.failsWith("error in function 'tolua_duroz2d_LuaEventListenerCustom_create'.", cc.EventListenerCustom.create,
                 cc.EventListenerCustom, "APP.EVENT", 5)
expect.equal(tolua.type(cc.EventListenerAcceleration:create(function() end)), "cc.EventListenerAcceleration",
             "an acceleration listener")
expect.fails("cc.EventListenerAcceleration:create has wrong number of arguments: 0, was expecting 1\n",
             cc.EventListenerAcceleration.create, cc.EventListenerAcceleration)
print("listeners: ok")
