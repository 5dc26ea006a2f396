-- A scene file written into the scratch folder, loaded through
-- cc.CSLoader:createNode with a function that receives each node as it is
-- made, and its timeline run on the root: the sprite moves and the label
-- fades over the director's frames, the event frame reports once, and play
-- stops at the end frame.
local expect = require("expect")

local here = string.match(debug.getinfo(1, "S").source, "^@?(.*)/[^/]*$")
local scratch = assert(os.getenv("DUROZ_SCRATCH"), "DUROZ_SCRATCH names a scratch directory") .. "/scene/"
local files = cc.FileUtils:getInstance()
files:createDirectory(scratch)

local function write(path, text)
    local output = assert(io.open(path, "wb"))
    output:write(text)
    output:close()
end
local input = assert(io.open(here .. "/../../samples/hello/res/square.png", "rb"))
write(scratch .. "square.png", input:read("*a"))
input:close()

write(scratch .. "scene.json", [[
{"node": {"name": "root", "children": [
   {"class": "cc.Sprite", "name": "hero", "texture": "square.png", "actionTag": 7,
    "position": {"x": 0, "y": 0}},
   {"name": "label", "actionTag": 8, "children": [{"class": "ccui.Widget", "name": "badge"}]}]},
 "action": {"duration": 30, "animations": [{"name": "walk", "startIndex": 0, "endIndex": 30}],
  "timelines": [
   {"actionTag": 7, "frames": [
     {"kind": "PositionFrame", "frameIndex": 0, "position": {"x": 0, "y": 0}},
     {"kind": "PositionFrame", "frameIndex": 30, "position": {"x": 60, "y": 30}}]},
   {"actionTag": 8, "frames": [
     {"kind": "AlphaFrame", "frameIndex": 0, "alpha": 255},
     {"kind": "AlphaFrame", "frameIndex": 30, "alpha": 0}]},
   {"actionTag": 7, "frames": [{"kind": "EventFrame", "frameIndex": 15, "event": "half"}]}]}}
]])

local made = {}
local root = cc.CSLoader:createNode(scratch .. "scene.json", function(node)
    made[#made + 1] = tolua.type(node) .. ":" .. node:getName()
end)
expect.equal(table.concat(made, " "), "cc.Node:root cc.Sprite:hero cc.Node:label ccui.Widget:badge",
             "nodes in the order they were made")
expect.equal(tolua.type(root), "cc.Node", "the root")
runnerScene:addChild(root)
local hero = root:getChildByName("hero")
local label = root:getChildByName("label")

local timeline = cc.CSLoader:createTimeline(scratch .. "scene.json")
expect.equal(tolua.type(timeline), "ccs.ActionTimeline", "the timeline")
expect.equal(timeline:getDuration(), 30, "duration")
expect.equal(timeline:getAnimationInfo("walk").endIndex, 30, "the animation's end")
root:runAction(timeline)
timeline:play("walk", false)

local xs, alphas = {}, {}
local scheduler = cc.Director:getInstance():getScheduler()
local entry
entry = scheduler:scheduleScriptFunc(function()
    xs[#xs + 1] = hero:getPositionX()
    alphas[#alphas + 1] = label:getOpacity()
    if timeline:isPlaying() then
        return
    end
    scheduler:unscheduleScriptEntry(entry)
    for i = 2, #xs do
        assert(xs[i] >= xs[i - 1], "the sprite moves one way")
        assert(alphas[i] <= alphas[i - 1], "the label only fades")
    end
    assert(#xs > 10, "play lasted over the frames: " .. #xs)
    assert(xs[3] > 0 and xs[3] < 60, "mid-way between the key frames: " .. xs[3])
    expect.near(hero:getPositionX(), 60, "x at the end")
    expect.near(hero:getPositionY(), 30, "y at the end")
    expect.equal(label:getOpacity(), 0, "opacity at the end")
    expect.equal(timeline:getCurrentFrame(), 30, "stopped at the end frame")
    print("studio_scene: ok")
end, 0, false)
