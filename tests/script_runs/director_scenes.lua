-- Scenes through the director: each change takes effect at the next
-- frame, with the leaving scene's exit steps before the new one's enter.
local expect = require("expect")
local director = cc.Director:getInstance()
local log = {}

local function scene(name)
    local s = cc.Scene:create()
    ScriptHandlerMgr:getInstance():registerScriptHandler(s, function(event)
        log[#log + 1] = name .. ":" .. event
    end, 0)
    return s
end

local function steps(want, what)
    expect.equal(table.concat(log, " "), table.concat(want, " "), what)
    log = {}
end

expect.equal(director:getRunningScene(), runnerScene, "the runner's scene runs first")
expect.equal(cc.Director:getInstance(), director, "the one director proxy")

local a = scene("A")
expect.equal(director:replaceScene(a), director, "replaceScene returns the director")
steps({}, "nothing happens before the next frame")
expect.equal(director:getRunningScene(), runnerScene, "the old scene still runs")
director:mainLoop()
steps({"A:enter", "A:enterTransitionFinish"}, "the first scene enters")
expect.equal(director:getRunningScene(), a, "A runs")

director:replaceScene(scene("B"))
director:mainLoop()
steps({"A:exitTransitionStart", "A:exit", "A:cleanup", "B:enter", "B:enterTransitionFinish"}, "B replaces A")
expect.equal(tolua.isnull(a), true, "the replaced scene is gone")

director:pushScene(scene("C"))
director:mainLoop()
steps({"B:exitTransitionStart", "B:exit", "C:enter", "C:enterTransitionFinish"}, "C is pushed over B, B kept")

director:popScene()
director:mainLoop()
steps({"C:exitTransitionStart", "C:exit", "C:cleanup", "B:enter", "B:enterTransitionFinish"}, "C pops back to B")

-- Two pushed scenes, then back to the level of B in one step.
director:pushScene(scene("D"))
director:mainLoop()
director:pushScene(scene("E"))
director:mainLoop()
log = {}
director:popToSceneStackLevel(1)
director:mainLoop()
steps({"D:cleanup", "E:exitTransitionStart", "E:exit", "E:cleanup", "B:enter", "B:enterTransitionFinish"},
      "popToSceneStackLevel cleans up every scene above")

-- A scene nobody retains goes at the end of the frame.
local unheld = cc.Scene:new()
director:mainLoop()
expect.equal(tolua.isnull(unheld), true, "an unretained scene is released")

expect.equal(director:pause():resume(), director, "pause and resume chain")
expect.equal(director:isPaused(), false, "resumed")

-- Refused rather than handed to the engine.
expect.fails("invalid arguments in function 'lua_duroz2dx_Director_runWithScene'", director.runWithScene, director, nil)
expect.fails("invalid arguments in function 'lua_duroz2dx_Director_replaceScene'", director.replaceScene, director, nil)
expect.fails("invalid arguments in function 'lua_duroz2dx_Director_pushScene'", director.pushScene, director, nil)
expect.fails("invalid arguments in function 'lua_duroz2dx_Director_setOpenGLView'", director.setOpenGLView, director, nil)

-- The generated shape's edge cases.
local s = cc.Scene:createWithSize({width = 100})
expect.equal(s:getContentSize().width, 100, "the width given")
expect.equal(s:getContentSize().height, 0, "a missing field reads 0")
expect.equal(s:initWithSize({width = 10, height = 20}), true, "initWithSize gives the engine's boolean")
expect.fails("cc.Scene:render has wrong number of arguments: 4, was expecting 2 \n", s.render, s, nil, {}, {}, 1)
local fifteen = {}
for i = 1, 15 do fifteen[i] = 0 end
expect.fails("cc.Scene:render has wrong number of arguments: 2, was expecting 2 \n", s.render, s, nil, fifteen)
expect.fails("cc.Scene:create has wrong number of arguments: 1, was expecting 0\n ", cc.Scene.create, cc.Scene, 1)
expect.fails("cc.Scene:Scene has wrong number of arguments: -1, was expecting 0 \n", cc.Scene.new)
expect.fails("invalid arguments in function 'lua_duroz2dx_Director_loadMatrix'", director.loadMatrix, director, 0, fifteen)
expect.equal(#director:getMatrix(0), 16, "a matrix is 16 numbers")
expect.equal(director:endToLua(), director, "endToLua returns the director")
expect.equal(director.retain, nil, "the director has no Lua base")
local size1, size2 = director:getWinSize(), director:getWinSize()
expect.equal(size1 ~= size2, true, "a new table on every call")
expect.equal(size1.width, 960, "the runner's view is 960 wide")
expect.equal(tolua.type(director:getActionManager()), "cc.ActionManager", "the action manager")
expect.equal(tolua.type(director:getTextureCache()), "cc.TextureCache", "the texture cache")
expect.equal(tolua.type(director:getEventDispatcher()), "cc.EventDispatcher", "the event dispatcher")
expect.equal(tolua.type(director:getConsole()), "cc.Console", "the console")
expect.fails("invalid arguments in function 'lua_duroz2dx_Director_setActionManager'", director.setActionManager, director, nil)
print("director scenes: ok")
