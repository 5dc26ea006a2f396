-- A node tree built, placed and queried from a script; its enter, exit and
-- cleanup events reach Lua handlers.
local handlers = ScriptHandlerMgr:getInstance()
local NODE_EVENTS = 0

local root = cc.Node:create():setName("root"):setPosition(100, 50):setRotation(90)
local leaf = cc.Node:create():setName("leaf")
root:addChild(leaf, 1)
leaf:setPosition(10, 0)

local world = leaf:convertToWorldSpace({x = 0, y = 0})
print("leaf at", math.floor(world.x + 0.5), math.floor(world.y + 0.5))
local back = leaf:convertToNodeSpace({x = 100, y = 40})
print("back at", math.floor(back.x + 0.5), math.floor(back.y + 0.5))
print("found", root:getChildByName("leaf") == leaf, #root:getChildren(), leaf:getParent():getName())

for _, node in ipairs({root, leaf}) do
    handlers:registerScriptHandler(node, function(event)
        print("event", node:getName(), event, node:isRunning())
    end, NODE_EVENTS)
end
runnerScene:addChild(root)
print("running", root:isRunning(), leaf:isRunning(), leaf:getScene() == runnerScene)
