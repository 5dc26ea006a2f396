-- The game's touch nodes through the engine's dispatcher: a button's events
-- and click, a drag that a button inside a scroll view hands to the view,
-- elastic edges, and the messages of their misuse.
local expect = require("expect")

local CALL, RELEASE = 2801, 2802
local calls = {}
ScriptCallback:registerScriptFunc(CALL, function(id, ...)
    local list = calls[id] or {}
    calls[id] = list
    list[#list + 1] = {...}
    return 1
end)
ScriptCallback:registerScriptFunc(RELEASE, function(id) end)
local function callback(id)
    calls[id] = {}
    return ScriptCallback:create(CALL, RELEASE, id)
end
local function codes(id, at)
    local out = {}
    for _, values in ipairs(calls[id]) do
        out[#out + 1] = tostring(values[at or 1])
    end
    return table.concat(out, " ")
end

-- The runner's view is 960 x 640 with its origin top left: GL y = 640 - y.
local scene = runnerScene

-- A click: events 0 and 3, one click.
local button = ButtonNode:create({width = 100, height = 50}, 5, 1)
expect.equal(tolua.type(button), "ButtonNode", "a ButtonNode proxy")
expect.equal(button:getTouchPriority(), 5, "a button answers the TouchNode functions")
button:setPosition(100, 100)
button:setControlHandler(callback(1)):setScriptCallback(callback(2))
expect.equal(button:getDrawNode():getContentSize().width, 100, "the draw node takes the button's size")
scene:addChild(button)
runner.touch("began", 0, 150, 640 - 120)
runner.touch("ended", 0, 150, 640 - 120)
expect.equal(codes(1, 2), "0 3", "a press and an end")
expect.equal(tolua.type(calls[1][1][1]), "ButtonNode", "the event names its button")
expect.equal(#calls[2], 1, "one click")

-- Press, move out, release outside: 0, 2, 4 and no click.
runner.touch("began", 0, 150, 640 - 120)
runner.touch("moved", 0, 300, 640 - 300)
runner.touch("ended", 0, 300, 640 - 300)
expect.equal(codes(1, 2), "0 3 0 2 4", "out and released outside")
expect.equal(#calls[2], 1, "no click outside")

-- Disabled: still swallows, reports nothing.
button:setEnable(false)
-- Without the bounds check a node takes what its receiver accepts.
local under = TouchNode:create(50, false)
under:registerScriptTouchHandler(callback(3))
scene:addChild(under)
runner.touch("began", 0, 150, 640 - 120)
runner.touch("ended", 0, 150, 640 - 120)
expect.equal(codes(1, 2), "0 3 0 2 4", "a disabled button reports nothing")
expect.equal(#calls[3], 0, "a disabled button still swallows its touch")
button:setEnable(true)
-- Outside the button the node below takes it: phases 0 and 2.
runner.touch("began", 0, 500, 640 - 500)
runner.touch("moved", 0, 510, 640 - 500)
runner.touch("ended", 0, 510, 640 - 500)
expect.equal(codes(3), "0 1 2", "the node below: began, moved, ended")
expect.near(calls[3][1][3], 500, "x in the node's space")
expect.near(calls[3][1][4], 500, "y in the node's space")
under:removeFromParent()
button:removeFromParent()

-- A button inside a scroll view: a drag cancels the button and scrolls.
local scroll = ScrollNode:create({width = 400, height = 300}, 2, false, true)
scroll:setScrollContentRect({x = 0, y = -300, width = 400, height = 600})
scroll:setScriptHandler(callback(4))
scroll:setPosition(0, 0)
local inner = ButtonNode:create({width = 100, height = 50}, 0, 1)
inner:setTouchThrowProperty(true, false)
inner:setPosition(10, 10)
inner:setControlHandler(callback(5)):setScriptCallback(callback(6))
scroll:getScrollNode():addChild(inner)
scene:addChild(scroll)
runner.touch("began", 0, 20, 640 - 20)
runner.touch("moved", 0, 20, 640 - 30)
runner.touch("moved", 0, 20, 640 - 60)
runner.touch("moved", 0, 20, 640 - 80)
runner.touch("ended", 0, 20, 640 - 80)
expect.equal(codes(5, 2), "0 3", "the button: pressed, then cancelled")
expect.equal(#calls[6], 0, "a thrown drag does not click")
expect.equal(scroll:getScrollNode():getPositionY(), 20, "the view scrolled from the throw on")
local kinds = {}
for _, values in ipairs(calls[4]) do
    kinds[#kinds + 1] = values[2]
end
expect.equal(table.concat(kinds, " "), "single scroll scrollTo", "the view's events (inertia on: no end yet)")

-- Elastic: beyond the edge the content follows at half speed.
scroll:setElastic(true)
scroll:scrollTo(0, 0)
runner.touch("began", 1, 200, 640 - 100)
runner.touch("moved", 1, 200, 640 - 60)
expect.equal(scroll:getScrollNode():getPositionY(), -20, "half the finger's travel beyond the edge")
runner.touch("ended", 1, 200, 640 - 60)

-- Touch feeding and scroll geometry from Lua.
expect.equal(scroll:onTouchBegin(3, {x = 10, y = 20}), true, "the scroll node takes a fed touch")
scroll:onTouchEndOrCancel(3, {x = 10, y = 20}, false)
scroll:setClip(false):setInertia(false):setScrollEnable(false)
expect.equal(scroll:onTouchBegin(4, {x = 10, y = 20}), false, "a disabled scroll node refuses")
scroll:moveAndScaleToCenter(1, 200, 150, 0.1)
expect.equal(scroll:getScrollNode():getPositionY(), 0, "a move of 0.1 s jumps")

-- Conversions and messages.
expect.equal(ButtonNode:setSoundEnable(true), ButtonNode, "a static setter returns the class table")
expect.equal(button:setHValue(70000), button, "the hue's low 16 bits")
expect.equal(button:setTouchActionType(257), button, "the low 8 bits")
expect.equal(button:setCallback(nil, button), button, "a nil delegate with a user object")
expect.equal(button:setControlHandler(nil), button, "nil clears a button's handler")
expect.fails("invalid arguments in function 'lua_brinmar_ui_ScrollNode_onTouchBegin'",
             scroll.onTouchBegin, scroll, 1, 5)
expect.fails("invalid arguments in function 'lua_brinmar_ui_ButtonNode_setCallback'",
             button.setCallback, button, button, nil)
for _, case in ipairs({
    {"registerScriptTouchHandler", under.registerScriptTouchHandler, under, nil, "TouchNode"},
    {"addChildTouchNode", under.addChildTouchNode, under, nil, "TouchNode"},
    {"setScriptHandler", scroll.setScriptHandler, scroll, nil, "ScrollNode"},
}) do
    expect.fails("invalid arguments in function 'lua_brinmar_ui_" .. case[5] .. "_" .. case[1] .. "'",
                 case[2], case[3], case[4])
end
expect.fails("invalid arguments in function 'lua_brinmar_ui_TouchNode_removeChildTouchNode'",
             under.removeChildTouchNode, under, nil, 0)
expect.fails("invalid arguments in function 'lua_brinmar_ui_ButtonNode_createWithNode'",
             ButtonNode.createWithNode, ButtonNode, nil, 0, 0)
expect.fails("TouchNode:create has wrong number of arguments: 1, was expecting 2\n ", TouchNode.create, TouchNode, 1)

-- The text field: nothing typed yet, the input method opens for it.
local field = VekTextFieldTTF:create("name?", {width = 200, height = 30}, 0, "Arial", 20)
expect.equal(tolua.type(field), "VekTextFieldTTF", "a VekTextFieldTTF proxy")
expect.equal(field:getString(), "", "the placeholder is not the text")
expect.equal(field:attachWithIME(), true, "the field takes the keyboard")
expect.fails("VekTextFieldTTF:create has wrong number of arguments: 1, was expecting 5\n ",
             VekTextFieldTTF.create, VekTextFieldTTF, "x")

print("touch_nodes: ok")
