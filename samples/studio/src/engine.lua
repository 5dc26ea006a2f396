-- The editor runtime's sample: a scene file (res/walk.json, the form the
-- README describes under "Editor runtime files") loaded with
-- cc.CSLoader, each node named as it is made, and the file's timeline
-- looping on it: the square walks right and back, the other one fades.
local director = cc.Director:getInstance()
local view = director:getOpenGLView()
if view then
    view:setDesignResolutionSize(960, 640, 2)
end
local scene = cc.Scene:create()
scene:addChild(cc.LayerColor:create({r = 30, g = 34, b = 48, a = 255}))
director:runWithScene(scene)

local stage = cc.CSLoader:createNode("walk.json", function(node)
    print("studio sample: made " .. tolua.type(node) .. " " .. node:getName())
end)
scene:addChild(stage)

local timeline = cc.CSLoader:createTimeline("walk.json")
stage:runAction(timeline)
timeline:play("walk", true)
print("studio sample: playing " .. timeline:getDuration() .. " frames")
