-- A node moved by a sequence of a move, an eased move and a call-func runs
-- it through the action manager, one step a frame. The sequence ends by
-- hiding the node and taking it out of the scene without a cleanup, so its
-- events tell that end (hidden, no cleanup) from the runner's own teardown
-- of a scene that still holds it (visible, then cleaned up).
local handlers = ScriptHandlerMgr:getInstance()
local NODE_EVENTS = 0

local node = cc.Node:create()
runnerScene:addChild(node)

local sequence = cc.Sequence:new()
assert(sequence:init({
    cc.MoveBy:create(0.5, {x = 60, y = 0}),
    cc.EaseIn:create(cc.MoveBy:create(0.5, {x = 0, y = 30}), 2),
    cc.CallFunc:new(),
    cc.Hide:create(),
    cc.RemoveSelf:create(false),
}))
print("sequence of", sequence:getDuration())

handlers:registerScriptHandler(node, function(event)
    print(string.format("%s at %.2f %.2f, visible %s", event, node:getPositionX(), node:getPositionY(),
                        tostring(node:isVisible())))
end, NODE_EVENTS)
node:runAction(sequence)
print("running", node:getNumberOfRunningActions())
