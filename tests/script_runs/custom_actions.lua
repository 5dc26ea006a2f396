-- The game's own actions on the engine's action manager: a sequence and a
-- spawn built in steps, carry, shake and remove, and their messages.
local expect = require("expect")

local manager = cc.Director:getInstance():getActionManager()
local function frames(n, dt)
    for _ = 1, n do
        manager:update(dt)
    end
end

local node = cc.Node:create()
runnerScene:addChild(node)

-- A sequence: 1 s, then 2 s; positions move by the children's deltas.
local sequence = ActionSequence:create(1)
expect.equal(tolua.type(sequence), "ActionSequence", "an ActionSequence proxy")
expect.equal(sequence:addChildAction(cc.MoveBy:create(1, {x = 10, y = 0})), sequence, "addChildAction returns self")
sequence:addChildAction(cc.MoveBy:create(2, {x = 0, y = 20})):ready()
expect.near(sequence:getDuration(), 3, "the children's durations add up")
node:runAction(sequence)
frames(16, 0.1)
expect.near(node:getPositionX(), 10, "the first child has ended")
expect.near(node:getPositionY(), 5, "the second runs at a quarter")
frames(20, 0.1)
expect.near(node:getPositionY(), 20, "the second has ended")
expect.equal(sequence:clone(), nil, "a custom action has no clone")

-- A spawn pads its shorter children: both end with it.
local spawn = ActionSpawn:create(2)
spawn:addChildAction(cc.MoveBy:create(1, {x = 10, y = 0})):addChildAction(cc.DelayTime:create(3)):ready()
expect.near(spawn:getDuration(), 3, "the longest child's duration")
node:setPosition(0, 0)
node:runAction(spawn)
frames(12, 0.1)
expect.near(node:getPositionX(), 10, "the short child has ended")

-- Carry: another node follows at an offset.
local carried = cc.Node:create()
runnerScene:addChild(carried)
node:setPosition(5, 6)
node:runAction(ActionCarry:create(1, carried, {x = 1, y = 2}))
frames(2, 0.1)
expect.equal(carried:getPositionX(), 6, "the carried node's x")
expect.equal(carried:getPositionY(), 8, "the carried node's y")

-- Shake: back where it began at the end.
node:setPosition(50, 50)
node:runAction(ActionShake:create(0.5, 8, 8))
frames(8, 0.1)
expect.near(node:getPositionX(), 50, "a shake ends where it began")

-- Remove: the target leaves its parent.
node:runAction(ActionRemove:create())
frames(1, 0.1)
expect.equal(node:getParent(), nil, "removed")
expect.equal(tolua.type(ActionRemove:create(false)), "ActionRemove", "with the flag")

expect.fails("invalid arguments in function 'lua_brinmar_ui_ActionRemove_create'", ActionRemove.create, ActionRemove, 1)
expect.fails("invalid arguments in function 'lua_brinmar_ui_ActionSequence_addChildAction'",
             sequence.addChildAction, sequence, nil)
expect.fails("invalid arguments in function 'lua_brinmar_ui_ActionCarry_create'",
             ActionCarry.create, ActionCarry, 1, nil, {x = 0, y = 0})
expect.fails("invalid arguments in function 'lua_brinmar_ui_ActionCarry_create'",
             ActionCarry.create, ActionCarry, 1, carried, 5)

print("custom_actions: ok")
