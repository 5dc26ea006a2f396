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

-- Half a second on, a node leaves the scene, and as it goes the game
-- engine ends: the script hears event 1, then the director ends the run.
local scene = cc.Scene:create()
cc.Director:getInstance():runWithScene(scene)
local node = cc.Node:create()
scene:addChild(node)
ScriptHandlerMgr:getInstance():registerScriptHandler(node, function(event)
    if event == "exit" then
        GameEngine:destroyInstance()
    end
end, 0)
local wait = cc.Sequence:new()
wait:init({cc.DelayTime:create(0.5), cc.RemoveSelf:create()})
node:runAction(wait)
