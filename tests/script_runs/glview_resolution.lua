-- The design resolution on the runner's 960 x 640 frame: each policy's
-- scales, visible area and the points the director converts.
local expect = require("expect")
local director = cc.Director:getInstance()
local view = director:getOpenGLView()
expect.equal(tolua.type(view), "cc.GLViewImpl", "the view arrives as its own class")

local EXACT_FIT, NO_BORDER, SHOW_ALL, FIXED_HEIGHT, FIXED_WIDTH = 0, 1, 2, 3, 4

-- design width, height, policy -> scaleX, scaleY, visible w, h, origin x, y, design w, h after
local cases = {
    {480, 320, EXACT_FIT, 2, 2, 480, 320, 0, 0, 480, 320},
    {480, 480, EXACT_FIT, 2, 640 / 480, 480, 480, 0, 0, 480, 480},
    {480, 480, NO_BORDER, 2, 2, 480, 320, 0, 80, 480, 480},
    {480, 480, SHOW_ALL, 640 / 480, 640 / 480, 480, 480, 0, 0, 480, 480},
    {480, 480, FIXED_HEIGHT, 640 / 480, 640 / 480, 720, 480, 0, 0, 720, 480},
    {480, 480, FIXED_WIDTH, 2, 2, 480, 320, 0, 0, 480, 320},
}
for i, c in ipairs(cases) do
    local what = "case " .. i
    expect.equal(view:setDesignResolutionSize(c[1], c[2], c[3]), view, what .. " returns the view")
    expect.equal(view:getResolutionPolicy(), c[3], what .. " policy")
    expect.near(view:getScaleX(), c[4], what .. " scaleX")
    expect.near(view:getScaleY(), c[5], what .. " scaleY")
    local visible = view:getVisibleSize()
    expect.near(visible.width, c[6], what .. " visible width")
    expect.near(visible.height, c[7], what .. " visible height")
    local origin = view:getVisibleOrigin()
    expect.near(origin.x, c[8], what .. " origin x")
    expect.near(origin.y, c[9], what .. " origin y")
    local design = view:getDesignResolutionSize()
    expect.near(design.width, c[10], what .. " design width")
    expect.near(design.height, c[11], what .. " design height")
    expect.near(director:getWinSize().height, c[11], what .. " the director's window follows")
end

-- Points: a touch at the frame's pixel lands at the design point, GL-flipped.
view:setDesignResolutionSize(480, 320, SHOW_ALL)
local gl = director:convertToGL({x = 100, y = 20})
expect.equal(gl.x, 100, "convertToGL keeps x")
expect.equal(gl.y, 300, "convertToGL flips y against the design height")
local ui = director:convertToUI(gl)
expect.equal(ui.y, 20, "convertToUI takes it back")

-- The edge cases of the binding.
expect.equal(view:setContentScaleFactor(2), false, "the engine's boolean, not the view")
expect.equal(view:getVR(), nil, "no VR renderer")
expect.fails("invalid arguments in function 'lua_duroz2dx_GLView_setGLContextAttrs'", cc.GLView.setGLContextAttrs, cc.GLView, {})
expect.fails("cc.GLView:setGLContextAttrs has wrong number of arguments: 0, was expecting 1\n ", cc.GLView.setGLContextAttrs, cc.GLView)
expect.fails("cc.GLView:getGLContextAttrs has wrong number of arguments: 1, was expecting 0\n ", cc.GLView.getGLContextAttrs, cc.GLView, 1)
expect.fails("cc.GLView:setFrameSize has wrong number of arguments: 1, was expecting 2 \n", view.setFrameSize, view, 1)
expect.fails("cc.GLViewImpl:createWithRect has wrong number of arguments: 4, was expecting 2\n ",
             cc.GLViewImpl.createWithRect, cc.GLViewImpl, "v", {x = 0, y = 0, width = 960, height = 640}, 1, true)
local made = cc.GLViewImpl:createWithRect("made", {x = 0, y = 0, width = 320, height = 200})
expect.equal(made:getFrameZoomFactor(), 1, "zoom 1 by default")
expect.equal(made:getFrameSize().width, 320, "the rectangle's width")
expect.equal(made:getViewName(), "made", "its name")

expect.equal(cc.Device:vibrate(0.5), cc.Device, "a static setter returns its class")
expect.equal(type(cc.Device:getDPI()), "number", "the DPI is a number")
expect.failsWith("error in function 'lua_duroz2dx_Device_getDPI'.", cc.Device.getDPI)
local app = cc.Application:getInstance()
if app then
    expect.equal(app:getTargetPlatform(), 1, "a Linux desktop")
end
-- The rest of the view's functions, each against what it gives: the
-- scissor in points and back, the visible rectangle, the frame and its
-- zoom, the name, and what a view without a window answers.
view:setDesignResolutionSize(480, 320, EXACT_FIT)
local r = view:getVisibleRect()
expect.equal(r.x .. "," .. r.y .. "," .. r.width .. "," .. r.height, "0,0,480,320", "the visible rectangle")
expect.equal(view:isScissorEnabled(), false, "no scissor at first")
expect.equal(view:setScissorInPoints(10, 20, 30, 40), view, "setScissorInPoints returns the view")
expect.equal(view:isScissorEnabled(), true, "the scissor is on")
local s = view:getScissorRect()
expect.equal(s.x .. "," .. s.y .. "," .. s.width .. "," .. s.height, "10,20,30,40", "the scissor in points")
local port = view:getViewPortRect()
expect.equal(port.width .. "x" .. port.height, "960x640", "the viewport covers the frame")
expect.equal(view:setViewPortInPoints(0, 0, 100, 100), view, "setViewPortInPoints returns the view")
view:setFrameSize(480, 320)
local frame = view:getFrameSize()
expect.equal(frame.width .. "x" .. frame.height, "480x320", "a new frame")
expect.near(view:getScaleX(), 1, "the policy's scale follows the frame")
view:setFrameZoomFactor(2)
expect.equal(view:getFrameZoomFactor(), 2, "the zoom")
view:setFrameZoomFactor(0)
expect.equal(view:getFrameZoomFactor(), 2, "a zoom of 0 is refused")
view:setFrameZoomFactor(1)
view:setFrameSize(960, 640)
expect.equal(view:setViewName("renamed"):getViewName(), "renamed", "the view's name")
expect.equal(view:getContentScaleFactor(), 1, "content scale")
expect.equal(view:isRetinaDisplay(), false, "no retina display")
expect.equal(view:getRetinaFactor(), 1, "retina factor")
expect.equal(view:isOpenGLReady(), false, "no GL without a window")
expect.equal(view:windowShouldClose(), false, "the view stays open")
expect.equal(view:setCursorVisible(false), view, "setCursorVisible")
expect.equal(view:setIMEKeyboardState(true), view, "setIMEKeyboardState")
expect.equal(view:pollEvents(), view, "pollEvents")
expect.equal(view:swapBuffers(), view, "swapBuffers without a window")
expect.equal(view:setVR(nil), view, "setVR")
expect.equal(type(view:getAllTouches()), "table", "the touches")
expect.equal(#view:getAllTouches(), 0, "no finger down")
print("glview resolution: ok")
