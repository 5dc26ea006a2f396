-- A custom event and a touch reach their listeners in priority order:
-- fixed priorities below 0, then the nodes of the running scene (the one
-- drawn on top first), then fixed priorities above 0; a swallowing
-- listener keeps its touch.
local expect = require("expect")
local director = cc.Director:getInstance()
local dispatcher = director:getEventDispatcher()
local heard = {}

local scene = runnerScene
local above = cc.Node:create()
local below = cc.Node:create()
local loose = cc.Node:create()  -- off the running scene
loose:retain()
scene:addChild(above, 2)
scene:addChild(below, 1)

-- Custom events.
local function custom(name)
    return cc.EventListenerCustom:create("GAME.EVENT", function(event)
        heard[#heard + 1] = name .. ":" .. event:getEventName()
    end)
end
dispatcher:addEventListenerWithFixedPriority(custom("late"), 5)
dispatcher:addEventListenerWithSceneGraphPriority(custom("below"), below)
dispatcher:addEventListenerWithFixedPriority(custom("early"), -5)
dispatcher:addEventListenerWithSceneGraphPriority(custom("above"), above)
dispatcher:addEventListenerWithFixedPriority(custom("middle"), 2)
dispatcher:addEventListenerWithSceneGraphPriority(custom("loose"), loose)
expect.equal(dispatcher:dispatchCustomEvent("GAME.EVENT"), dispatcher, "dispatchCustomEvent returns the dispatcher")
expect.equal(table.concat(heard, " "),
             "early:GAME.EVENT above:GAME.EVENT below:GAME.EVENT middle:GAME.EVENT late:GAME.EVENT", "custom event order")
heard = {}
dispatcher:pauseEventListenersForTarget(above)
dispatcher:dispatchEvent(cc.EventCustom:new("GAME.EVENT"))
expect.equal(table.concat(heard, " "), "early:GAME.EVENT below:GAME.EVENT middle:GAME.EVENT late:GAME.EVENT",
             "a paused node hears nothing")
heard = {}
dispatcher:resumeEventListenersForTarget(above)
dispatcher:removeCustomEventListeners("GAME.EVENT")
dispatcher:dispatchCustomEvent("GAME.EVENT")
expect.equal(#heard, 0, "removed listeners hear nothing")
expect.equal(dispatcher:hasEventListener("GAME.EVENT"), false, "none left")

-- Touches.
local function touch(name, claims, swallows)
    local listener = cc.EventListenerTouchOneByOne:create()
    listener:setSwallowTouches(swallows)
    listener:registerScriptHandler(function(t, event)
        heard[#heard + 1] = name .. ":began"
        return claims
    end, 40)
    listener:registerScriptHandler(function(t, event)
        heard[#heard + 1] = name .. ":ended"
    end, 42)
    return listener
end
dispatcher:addEventListenerWithFixedPriority(touch("first", false, true), -1)
dispatcher:addEventListenerWithSceneGraphPriority(touch("below", true, false), below)
dispatcher:addEventListenerWithSceneGraphPriority(touch("above", true, true), above)
dispatcher:addEventListenerWithFixedPriority(touch("last", true, false), 1)
runner.touch("began", 1, 100, 100)
runner.touch("ended", 1, 100, 100)
expect.equal(table.concat(heard, " "), "first:began above:began above:ended", "the top node swallows its touch")
heard = {}
dispatcher:removeEventListenersForTarget(above)
runner.touch("began", 2, 10, 10)
runner.touch("ended", 2, 10, 10)
expect.equal(table.concat(heard, " "), "first:began below:began last:began below:ended last:ended",
             "without a swallower the touch goes on")

-- The binding's edge cases.
local function countError(name, given, want)
    return string.format("cc.EventDispatcher:%s has wrong number of arguments: %d, was expecting %d \n", name, given, want)
end
expect.fails(countError("pauseEventListenersForTarget", 0, 1), dispatcher.pauseEventListenersForTarget, dispatcher)
expect.fails(countError("pauseEventListenersForTarget", 3, 1), dispatcher.pauseEventListenersForTarget, dispatcher, below, true, 1)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventDispatcher_pauseEventListenersForTarget'",
             dispatcher.pauseEventListenersForTarget, dispatcher, 5)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventDispatcher_pauseEventListenersForTarget'",
             dispatcher.pauseEventListenersForTarget, dispatcher, nil)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventDispatcher_dispatchCustomEvent'",
             dispatcher.dispatchCustomEvent, dispatcher, "APP.EVENT", {})
expect.fails(countError("addEventListenerWithFixedPriority", 1, 2), dispatcher.addEventListenerWithFixedPriority, dispatcher,
             cc.EventListenerCustom:new())
expect.fails("invalid arguments in function 'lua_duroz2dx_EventDispatcher_addEventListenerWithFixedPriority'",
             dispatcher.addEventListenerWithFixedPriority, dispatcher, custom("x"), "high")
expect.fails("invalid arguments in function 'lua_duroz2dx_EventDispatcher_addEventListenerWithSceneGraphPriority'",
             dispatcher.addEventListenerWithSceneGraphPriority, dispatcher, nil, below)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventDispatcher_dispatchEvent'", dispatcher.dispatchEvent, dispatcher, nil)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventDispatcher_addCustomEventListener'",
             dispatcher.addCustomEventListener, dispatcher, "X", function() end)
expect.fails(countError("hasEventListener", 0, 1), dispatcher.hasEventListener, dispatcher)
expect.equal(tolua.type(custom("c"):clone()), "cc.EventListenerCustom", "a clone keeps its class")
local keyboard = cc.EventListenerKeyboard:new()
expect.equal(keyboard:init(), true, "init gives the engine's boolean")
expect.fails("cc.EventListenerKeyboard:init has wrong number of arguments: 1, was expecting 0 \n", keyboard.init, keyboard, 1)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventListenerAcceleration_init'",
             cc.EventListenerAcceleration:new().init, cc.EventListenerAcceleration:new(), function() end)
local own = cc.EventDispatcher:new()
director:mainLoop()  -- nothing retained it: the frame's end destroys it
expect.fails("invalid 'cobj' in function 'lua_duroz2dx_EventDispatcher_isEnabled'", own.isEnabled, own)

-- Events built by scripts.
local event = cc.EventCustom:new("APP.EVENT")
expect.equal(event:getEventName(), "APP.EVENT", "the custom event's name")
expect.equal(cc.EventCustom:new(12):getEventName(), "12", "a number name is its text")
expect.fails("cc.EventCustom:EventCustom has wrong number of arguments: 0, was expecting 1 \n", cc.EventCustom.new, cc.EventCustom)
expect.fails("cc.EventFocus:EventFocus has wrong number of arguments: 1, was expecting 2 \n", cc.EventFocus.new, cc.EventFocus, nil)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventFocus_constructor'", cc.EventFocus.new, cc.EventFocus, 1, nil)
expect.equal(tolua.type(cc.EventFocus:new(ccui.Widget:create(), nil)), "cc.EventFocus", "a focus event from widgets")
local mouse = cc.EventMouse:new(3)
mouse:setCursorPosition(10, 20)
local a, b = mouse:getLocation(), mouse:getLocation()
expect.equal(a ~= b and a.x == b.x and a.y == 20, true, "two equal tables")
expect.equal(mouse:getLocationInView().y, 620, "in view coordinates, flipped against the window")
expect.fails("cc.EventMouse:setScrollData has wrong number of arguments: 1, was expecting 2 \n", mouse.setScrollData, mouse, 1)
expect.fails("invalid arguments in function 'lua_duroz2dx_EventMouse_setScrollData'", mouse.setScrollData, mouse, {}, 1)
expect.fails("cc.EventMouse:getMouseButton has wrong number of arguments: 1, was expecting 0 \n", mouse.getMouseButton, mouse, 1)
print("event dispatch: ok")
