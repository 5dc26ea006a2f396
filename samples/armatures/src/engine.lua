-- An armature read from res/dancer.json: a red body with a green head,
-- dancing from one side of the screen to the other and back every two
-- seconds, its head nodding as it goes.
local director = cc.Director:getInstance()
local SHOW_ALL = 2
local view = director:getOpenGLView()
if view then
    view:setDesignResolutionSize(960, 640, SHOW_ALL)
end
local scene = cc.Scene:create()
director:runWithScene(scene)

ccs.ArmatureDataManager:getInstance():addArmatureFileInfo("dancer.json")
local dancer = ccs.Armature:create("dancer")
dancer:setPosition(480, 320)
scene:addChild(dancer)
dancer:getBone("body"):setColor({r = 255, g = 0, b = 0})
dancer:getBone("head"):setColor({r = 0, g = 255, b = 0})

local seen = {}
local function once(text)
    if not seen[text] then
        seen[text] = true
        print("armatures sample: " .. text)
    end
end
local animation = dancer:getAnimation()
local LOOP_COMPLETE = 2
animation:setMovementEventCallFunc(function(armature, kind, id)
    if kind == LOOP_COMPLETE then
        once(id .. " looped")
    end
end)
animation:setFrameEventCallFunc(function(bone, name)
    once(bone:getName() .. " " .. name)
end)
animation:play("dance")
once("dancing")
