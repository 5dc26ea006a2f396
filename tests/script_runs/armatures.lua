-- An armature file the script writes: loaded, its armature put in a
-- running scene, a movement played by the director's frames; its movement
-- and frame events arrive with their records, and the bones follow the
-- key frames. The run ends once the movement completed.
local expect = require("expect")
local scratch = os.getenv("DUROZ_SCRATCH")

local file = assert(io.open(scratch .. "/walker.json", "w"))
file:write([[{
  "armatures": [{"name": "walker", "bones": [
    {"name": "body", "x": 100, "y": 50},
    {"name": "arm", "parent": "body", "x": 10, "displays": [{"type": 0, "name": "missing.png"}]}
  ]}],
  "animations": [{"name": "walker", "movements": [
    {"name": "step", "duration": 20, "loop": false, "bones": [
      {"name": "body", "frames": [{"index": 0, "x": 0}, {"index": 20, "x": 40}]},
      {"name": "arm", "frames": [{"index": 0}, {"index": 10, "rotation": 90, "event": "swing"}]}
    ]}
  ]}]
}]])
file:close()

local manager = ccs.ArmatureDataManager:getInstance()
manager:addArmatureFileInfo(scratch .. "/walker.json")
expect.equal(tolua.type(manager:getArmatureData("walker")), "ccs.ArmatureData", "the file's armature data")
manager:addArmatureFileInfo(scratch .. "/walker.exported")
expect.equal(manager:getArmatureData("walker.exported"), nil, "another form loads nothing")

local scene = cc.Scene:create()
local director = cc.Director:getInstance()
director:runWithScene(scene)
local walker = ccs.Armature:create("walker")
scene:addChild(walker)
local body, arm = walker:getBone("body"), walker:getBone("arm")
expect.equal(tolua.type(arm), "ccs.Bone", "a bone of the file")
expect.equal(arm:getParentBone(), body, "its parent")

local events = {}
local animation = walker:getAnimation()
animation:setMovementEventCallFunc(function(armature, kind, id)
    expect.equal(armature, walker, "the movement event's armature")
    events[#events + 1] = kind .. ":" .. id
end)
animation:setFrameEventCallFunc(function(bone, name, origin, current)
    events[#events + 1] = bone:getName() .. ":" .. name .. ":" .. origin .. ":" .. current
    -- At the event frame the arm stands at the body's place plus its own.
    local m = bone:getNodeToArmatureTransform()
    expect.near(m[13], 130, "the arm's x at frame 10")
end)
animation:play("step")

local function x(bone)
    return bone:getNodeToArmatureTransform()[13]
end
local frames = 0
local entry
entry = director:getScheduler():scheduleScriptFunc(function()
    frames = frames + 1
    if frames == 5 then
        -- The armature's own update has moved the body a fifth of the way.
        expect.equal(x(body) > 100 and x(body) < 120, true, "the body moves along its frames: " .. x(body))
    end
    if #events == 3 then
        director:getScheduler():unscheduleScriptEntry(entry)
        expect.equal(table.concat(events, " "), "0:step arm:swing:10:10 1:step", "the events in order")
        expect.near(x(body), 140, "the body at the end of the movement")
        expect.near(x(arm), 150, "the arm follows it")
        print("armatures: ok")
        director:endToLua()
    elseif frames > 120 then
        error("events after 120 frames: " .. table.concat(events, " "))
    end
end, 0, false)
