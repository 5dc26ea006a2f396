-- Every scene transition through the director, by replaceScene and by
-- pushScene: the outgoing scene's exit-transition start and the incoming
-- scene's enter at the first frame, with input off; within two more frames
-- the outgoing scene's exit (and cleanup after a replace), the incoming
-- scene's enter-transition finish, input on, and the incoming scene
-- standing where a scene stands. Each event comes once.
local expect = require("expect")
local director = cc.Director:getInstance()
local dispatcher = director:getEventDispatcher()
local log = {}

local function scene(name)
    local s = cc.Scene:create()
    ScriptHandlerMgr:getInstance():registerScriptHandler(s, function(event)
        log[#log + 1] = name .. ":" .. event
    end, 0)
    return s
end

local function take()
    local text = table.concat(log, " ")
    log = {}
    return text
end

-- Class name and the extra argument of its create, if any.
local kinds = {
    {"TransitionScene"}, {"TransitionSceneOriented", 1},
    {"TransitionRotoZoom"}, {"TransitionJumpZoom"},
    {"TransitionMoveInL"}, {"TransitionMoveInR"}, {"TransitionMoveInT"}, {"TransitionMoveInB"},
    {"TransitionSlideInL"}, {"TransitionSlideInR"}, {"TransitionSlideInB"}, {"TransitionSlideInT"},
    {"TransitionShrinkGrow"},
    {"TransitionFlipX"}, {"TransitionFlipY", 1}, {"TransitionFlipAngular"},
    {"TransitionZoomFlipX", 0}, {"TransitionZoomFlipY"}, {"TransitionZoomFlipAngular", 7},
    {"TransitionFade"}, {"TransitionFade", {r = 255, g = 0, b = 0}}, {"TransitionCrossFade"},
    {"TransitionTurnOffTiles"}, {"TransitionSplitCols"}, {"TransitionSplitRows"},
    {"TransitionFadeTR"}, {"TransitionFadeBL"}, {"TransitionFadeUp"}, {"TransitionFadeDown"},
    {"TransitionPageTurn", false}, {"TransitionPageTurn", true},
    {"TransitionProgress"}, {"TransitionProgressRadialCCW"}, {"TransitionProgressRadialCW"},
    {"TransitionProgressHorizontal"}, {"TransitionProgressVertical"},
    {"TransitionProgressInOut"}, {"TransitionProgressOutIn"},
}

local function make(kind, duration, incoming)
    local class = cc[kind[1]]
    if kind[2] ~= nil then
        return class:create(duration, incoming, kind[2])
    end
    return class:create(duration, incoming)
end

-- The frames until the director runs the scene, at most `limit`.
local function framesUntil(target, limit)
    for frame = 1, limit do
        director:mainLoop()
        if director:getRunningScene() == target then
            return frame
        end
    end
    return nil
end

local function expectStanding(s, what)
    expect.equal(s:isVisible(), true, what .. ": visible")
    expect.equal(s:getPositionX() .. "," .. s:getPositionY(), "0,0", what .. ": at (0, 0)")
    expect.equal(s:getScale(), 1, what .. ": scale 1")
    expect.equal(s:getRotation(), 0, what .. ": rotation 0")
    local anchor = s:getAnchorPoint()
    expect.equal(anchor.x .. "," .. anchor.y, "0,0", what .. ": the anchor it had")
    local m = s:getNodeToParentTransform()
    for i = 1, 16 do
        expect.equal(m[i], (i % 5 == 1) and 1 or 0, what .. ": no extra transform (element " .. i .. ")")
    end
end

local current = scene("first")
director:replaceScene(current)
director:mainLoop()
take()

for index, kind in ipairs(kinds) do
    local what = kind[1] .. " #" .. index
    -- Replaced: the outgoing scene is cleaned up.
    local incoming = scene("in")
    ScriptHandlerMgr:getInstance():unregisterScriptHandler(current, 0)
    ScriptHandlerMgr:getInstance():registerScriptHandler(current, function(event)
        log[#log + 1] = "out:" .. event
    end, 0)
    local transition = make(kind, 0, incoming)
    expect.equal(tolua.type(transition), "cc." .. kind[1], what .. ": its own Lua type")
    director:replaceScene(transition)
    director:mainLoop()
    expect.equal(take(), "out:exitTransitionStart in:enter", what .. ": the first frame")
    expect.equal(dispatcher:isEnabled(), false, what .. ": input is off")
    expect.equal(director:getRunningScene(), transition, what .. ": the transition runs")
    expect.equal(framesUntil(incoming, 2) ~= nil, true, what .. ": the incoming scene runs within two frames")
    expect.equal(take(), "out:exit in:enterTransitionFinish out:cleanup", what .. ": the end of a replace")
    expect.equal(dispatcher:isEnabled(), true, what .. ": input is on")
    expectStanding(incoming, what)
    director:mainLoop()
    expect.equal(take(), "", what .. ": nothing more")

    -- Pushed: the outgoing scene stays below, and comes back as it was.
    local below = incoming
    local pushed = scene("pushed")
    ScriptHandlerMgr:getInstance():unregisterScriptHandler(below, 0)
    ScriptHandlerMgr:getInstance():registerScriptHandler(below, function(event)
        log[#log + 1] = "below:" .. event
    end, 0)
    director:pushScene(make(kind, 0, pushed))
    director:mainLoop()
    expect.equal(take(), "below:exitTransitionStart pushed:enter", what .. ": the first frame of a push")
    expect.equal(framesUntil(pushed, 2) ~= nil, true, what .. ": the pushed scene runs within two frames")
    expect.equal(take(), "below:exit pushed:enterTransitionFinish", what .. ": the end of a push")
    expectStanding(pushed, what .. " pushed")
    director:popScene()
    director:mainLoop()
    expect.equal(take(), "pushed:exitTransitionStart pushed:exit pushed:cleanup below:enter below:enterTransitionFinish",
                 what .. ": popped back")
    expectStanding(below, what .. " below")
    current = below
end

-- A transition that takes its time: input stays off until its end, and
-- the scenes get each event once.
local slow = scene("slow")
ScriptHandlerMgr:getInstance():unregisterScriptHandler(current, 0)
ScriptHandlerMgr:getInstance():registerScriptHandler(current, function(event)
    log[#log + 1] = "out:" .. event
end, 0)
director:replaceScene(cc.TransitionSlideInL:create(0.05, slow))
local frames = 0
while director:getRunningScene() ~= slow and frames < 100000 do
    director:mainLoop()
    frames = frames + 1
    if director:getRunningScene() ~= slow then
        expect.equal(dispatcher:isEnabled(), false, "input is off while the slide runs")
    end
    local wait = os.clock()
    while os.clock() - wait < 0.001 do end
end
expect.equal(director:getRunningScene(), slow, "the slide ends")
expect.equal(frames > 3, true, "the slide takes frames")
expect.equal(take(), "out:exitTransitionStart slow:enter out:exit slow:enterTransitionFinish out:cleanup",
             "each event once")
expectStanding(slow, "after the slide")

-- Refused: no scene, the running scene, a transition never initialised.
local running = director:getRunningScene()
expect.equal(cc.TransitionFade:create(1, nil), nil, "a nil scene makes no transition")
expect.equal(cc.TransitionCrossFade:create(1, running), nil, "the running scene cannot come in")
expect.equal(cc.TransitionScene:new():initWithDuration(1, nil), false, "init refuses a nil scene")
director:replaceScene(cc.TransitionFade:new())
director:mainLoop()
director:mainLoop()
expect.equal(director:getRunningScene(), running, "an uninitialised transition is refused")
-- Durations of 0, below 0 and NaN run as an instant.
for _, duration in ipairs({-1, 0 / 0}) do
    local quick = scene("quick")
    director:replaceScene(cc.TransitionMoveInR:create(duration, quick))
    expect.equal(framesUntil(quick, 3) ~= nil, true, "a duration of " .. tostring(duration) .. " runs as an instant")
end

print("transitions: ok")
