-- Lua functions the engine calls back: a node's life-cycle events and
-- update, scheduler entries, call-funcs in sequences, and the walk over a
-- node's children; with the messages of their misuse.
local expect = require("expect")
local director = cc.Director:getInstance()
local scheduler = director:getScheduler()
local scene = runnerScene
local heard = {}
local function hear(text) heard[#heard + 1] = text end
local function heardText() local text = table.concat(heard, " "); heard = {}; return text end

-- Node events: a second handler replaces the first.
local node = cc.Node:create()
node:registerScriptHandler(function(event) hear("f:" .. event) end)
node:registerScriptHandler(function(event) hear("g:" .. event) end)
scene:addChild(node)
expect.equal(heardText(), "g:enter g:enterTransitionFinish", "only the second handler hears the node enter")
scene:removeChild(node, false)
expect.equal(heardText(), "g:exitTransitionStart g:exit", "and leave")
expect.equal(node:unregisterScriptHandler(), nil, "unregistering yields nothing")
scene:addChild(node)
expect.equal(heardText(), "", "an unregistered node calls nothing")
node:registerScriptHandler(function(event) hear(event) end)
scene:removeChild(node, true)
expect.equal(heardText(), "exitTransitionStart exit cleanup", "a removal with cleanup")

-- The node's update reaches Lua every frame until it is unscheduled.
local updater = cc.Node:create()
scene:addChild(updater)
local updates, elapsed = 0, nil
updater:scheduleUpdateWithPriorityLua(function(dt) updates = updates + 1; elapsed = dt end, 0)
director:mainLoop()
director:mainLoop()
expect.equal(updates, 2, "one update a frame")
expect.equal(type(elapsed), "number", "the update gets the frame's time")
updater:unscheduleUpdate()
director:mainLoop()
expect.equal(updates, 2, "no update after unscheduleUpdate")

-- Scheduler entries.
local ticks = 0
local entry = scheduler:scheduleScriptFunc(function(dt) ticks = ticks + 1 end, 0, false)
expect.equal(type(entry), "number", "an entry id")
director:mainLoop()
director:mainLoop()
expect.equal(ticks, 2, "an entry of interval 0 runs every frame")
scheduler:unscheduleScriptEntry(entry)
director:mainLoop()
expect.equal(ticks, 2, "an unscheduled entry runs no more")
local paused = 0
local unpaused = scheduler:scheduleScriptFunc(function() paused = paused + 1 end, 0, nil)
director:mainLoop()
expect.equal(paused, 1, "nil as the paused flag schedules unpaused")
scheduler:unscheduleScriptEntry(unpaused)
expect.fails("cc.Scheduler:scheduleScriptFunc has wrong number of arguments: 2, was expecting 3\n",
             scheduler.scheduleScriptFunc, scheduler, function() end, 1)

-- Call-funcs: the data table goes along the first time only.
local runner = cc.Node:create()
scene:addChild(runner)
local calls = {}
local callFunc = cc.CallFunc:create(function(target, data)
    calls[#calls + 1] = (target == runner and "runner" or tostring(target)) .. ":" .. (data and data.k or "-")
end, {k = 1})
runner:runAction(cc.Repeat:create(cc.Sequence:create(cc.DelayTime:create(0), callFunc), 3))
for _ = 1, 6 do director:mainLoop() end
expect.equal(table.concat(calls, " "), "runner:1 runner:- runner:-", "the data table once, then the target alone")
local alone = {}
local orphan = cc.CallFunc:create(function(...) alone = {n = select("#", ...), first = (...)} end)
orphan:execute()
expect.equal(alone.n, 1, "a call-func without a target passes one argument")
expect.equal(alone.first, nil, "and it is nil")
expect.failsWith("error in function 'tolua_duroz2d_CallFunc_create'.", cc.CallFunc.create, cc.CallFunc, function() end, 5)
expect.fails("cc.CallFunc:create has wrong number of arguments: 0, was expecting 1\n", cc.CallFunc.create, cc.CallFunc)

-- Sequences from argument lists and arrays run the same steps.
local order = {}
local function step(name) return cc.CallFunc:create(function() order[#order + 1] = name end) end
local fromArgs = cc.Sequence:create(step("a"), step("b"), step("c"))
expect.equal(tolua.type(fromArgs), "cc.Sequence", "a sequence from arguments")
runner:runAction(fromArgs)
for _ = 1, 2 do director:mainLoop() end
expect.equal(table.concat(order, ""), "abc", "a sequence of arguments runs them in order")
order = {}
local fromArray = cc.Sequence:create({step("a"), step("b"), step("c")})
expect.equal(tolua.type(fromArray), "cc.Sequence", "a sequence from an array")
runner:runAction(fromArray)
for _ = 1, 2 do director:mainLoop() end
expect.equal(table.concat(order, ""), "abc", "so does a sequence of an array")
expect.equal(tolua.type(cc.Spawn:create(cc.DelayTime:create(1), nil)), "cc.Spawn", "nil items are left out")
expect.near(cc.Spawn:create(cc.DelayTime:create(1), nil):getDuration(), 1, "a spawn of one action")
expect.near(cc.Sequence:create({cc.DelayTime:create(1), cc.Node:create(), cc.DelayTime:create(2)}):getDuration(), 3,
            "an array's elements that are no actions are left out")
expect.fails("cc.Sequence:create has wrong number of arguments: 0, was expecting 1\n", cc.Sequence.create, cc.Sequence)
expect.failsWith("error in function 'tolua_duroz2d_Spawn_create'.", cc.Spawn.create, cc.Spawn, cc.DelayTime:create(1), 3)

-- Splines and Bezier curves from arrays of points.
local points = {{x = 0, y = 0}, {x = 10, y = 0}, {x = 10, y = 10}, {x = 20, y = 30}}
expect.equal(tolua.type(cc.CardinalSplineBy:create(1, points, 0.5)), "cc.CardinalSplineBy", "a cardinal spline")
expect.equal(tolua.type(cc.CatmullRomBy:create(1, points)), "cc.CatmullRomBy", "a relative Catmull-Rom spline")
expect.equal(tolua.type(cc.CatmullRomTo:create(1, points)), "cc.CatmullRomTo", "a Catmull-Rom spline")
expect.fails("cc.CatmullRomTo:create has wrong number of arguments: 2, was expecting 2\n", cc.CatmullRomTo.create,
             cc.CatmullRomTo, 1, {})
expect.fails("cc.CardinalSplineBy:create has wrong number of arguments: 2, was expecting 3\n",
             cc.CardinalSplineBy.create, cc.CardinalSplineBy, 1, points)
expect.equal(cc.BezierTo:create(1, {points[1], points[2]}), nil, "two points make no curve")
expect.equal(select("#", cc.BezierTo:create(1, {points[1], points[2]})), 0, "and yield nothing")
local mover = cc.Node:create()
scene:addChild(mover)
local curve = cc.BezierTo:create(0, points)
expect.equal(tolua.type(curve), "cc.BezierTo", "four points make a curve")
mover:runAction(curve)
director:mainLoop()
director:mainLoop()
expect.near(mover:getPositionX(), 10, "the third point is the end, the fourth is ignored")
expect.near(mover:getPositionY(), 10, "the end's y")
expect.equal(tolua.type(cc.BezierBy:create(1, points)), "cc.BezierBy", "a relative curve")
expect.fails("cc.BezierBy:create has wrong number of arguments: 1, was expecting 2\n", cc.BezierBy.create,
             cc.BezierBy, 1)

-- The walk over children by name.
local parent = cc.Node:create()
for i = 1, 3 do
    local child = cc.Node:create()
    child:setName("kid")
    child:setTag(i)
    parent:addChild(child)
end
local seen = {}
expect.equal(parent:enumerateChildren("kid", function(child) seen[#seen + 1] = child:getTag() end), parent,
             "the walk returns the node")
expect.equal(table.concat(seen, ","), "1,2,3", "every matching child in order")
seen = {}
parent:enumerateChildren("kid", function(child) seen[#seen + 1] = child:getTag(); return true end)
expect.equal(table.concat(seen, ","), "1", "true ends the walk")
local called = false
expect.equal(parent:enumerateChildren("nobody", function() called = true end), parent, "no match still returns the node")
expect.equal(called, false, "and calls nothing")
expect.fails("enumerateChildren has wrong number of arguments: 1, was expecting 2 \n", parent.enumerateChildren, parent,
             "kid")

-- Misuse of the node's functions.
expect.fails("cc.Node:registerScriptHandler has wrong number of arguments: 0, was expecting 1\n",
             parent.registerScriptHandler, parent)
expect.failsWith("error in function 'tolua_duroz2d_Node_registerScriptHandler'.", parent.registerScriptHandler, parent, 1)
expect.failsWith("error in function 'tolua_Duroz2d_Node_scheduleUpdateWithPriorityLua'.",
                 parent.scheduleUpdateWithPriorityLua, parent, 1, 0)
expect.fails("invalid 'self' in function 'tolua_duroz2d_Node_unregisterScriptHandler'\n", node.unregisterScriptHandler, node)
expect.fails("invalid 'self' in function 'tolua_duroz2d_Node_unregisterScriptHandler'\n", parent.unregisterScriptHandler, nil)
print("script handlers: ok")
