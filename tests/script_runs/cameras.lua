-- Cameras under the script runner: the running scene's default camera puts
-- the middle of the window in its middle, a camera of its own projects and
-- unprojects, and brushes, lights and materials come from module "cc".
local expect = require("expect")

local camera = runnerScene:getDefaultCamera()
expect.equal(tolua.type(camera), "cc.Camera", "the default camera")
expect.equal(cc.Camera:getDefaultCamera(), camera, "the running scene's default camera")
local middle = camera:projectGL({x = 480, y = 320, z = 0})
expect.near(middle.x, 480, "projectGL x")
expect.near(middle.y, 320, "projectGL y")
local top = camera:project({x = 480, y = 320, z = 0})
expect.near(top.y, 320, "project y")
expect.equal(cc.Camera:getVisitingCamera(), nil, "no camera pass outside the drawing")

local eye = cc.Camera:createPerspective(60, 1.5, 1, 1000)
eye:setPosition3D({x = 0, y = 0, z = 100})
eye:lookAt({x = 0, y = 0, z = 0})
eye:setCameraFlag(2)
eye:setDepth(1)
runnerScene:addChild(eye)
local screen = eye:projectGL({x = 10, y = -5, z = 0})
local back = eye:unproject({x = screen.x, y = 640 - screen.y, z = 0.5})
local ahead = eye:unproject({x = screen.x, y = 640 - screen.y, z = 0.9})
-- The two points lie on the ray through (10, -5, 0) from the eye.
local t = (0 - back.z) / (ahead.z - back.z)
expect.near(back.x + t * (ahead.x - back.x), 10, "unprojected ray x")
expect.near(back.y + t * (ahead.y - back.y), -5, "unprojected ray y")
expect.fails("cc.Camera:lookAt has wrong number of arguments: 3, was expecting 1 \n", eye.lookAt, eye, {}, {}, {})
expect.equal(cc.Camera:createPerspective(60, 1, 10, 1), nil, "a far plane before the near one")

local quad = cc.LayerColor:create({r = 0, g = 255, b = 0, a = 255}, 50, 50)
quad:setCameraMask(2)
quad:setRotation3D({x = 0, y = 30, z = 0})
runnerScene:addChild(quad)
eye:setBackgroundBrush(cc.CameraBackgroundBrush:createDepthBrush())
expect.equal(eye:getBackgroundBrush():getBrushType(), 1, "a depth brush")

local light = cc.SpotLight:create({x = 0, y = -1, z = 0}, {x = 0, y = 100, z = 0}, {r = 255, g = 255, b = 255}, 0.3, 0.6, 500)
runnerScene:addChild(light)
expect.near(light:getDirectionInWorld().y, -1, "the light points down")

local state = cc.GLProgramState:getOrCreateWithGLProgramName("ShaderPositionTextureColor")
local material = cc.Material:createWithGLStateProgram(state)
expect.equal(material:getTechnique():getPassByIndex(0):getGLProgramState(), state, "one pass on the state")

-- A few frames drawn camera by camera: the scene keeps both cameras.
cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()
    expect.equal(eye:getParent(), runnerScene, "the camera stays in the scene")
    print("cameras: ok")
    cc.Director:getInstance():endToLua()
end, 0, false)
