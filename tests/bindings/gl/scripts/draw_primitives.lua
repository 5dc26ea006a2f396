-- cc.DrawPrimitives under the director's matrices (one unit a pixel of the
-- 64 x 64 framebuffer): outlines, points and solid circles in the draw
-- colour, solid rectangles and polygons in their own, points as wide as
-- the point size.
local t = require("gltest")
t.framebuffer()
local dp = cc.DrawPrimitives
local function p(x, y) return {x = x, y = y} end

-- Solid shapes of a colour of their own leave the draw colour as it was.
dp.drawColor4F(0, 0, 1, 1)
dp.drawSolidRect(p(2, 2), p(12, 12), {r = 1, g = 0, b = 0, a = 1})
t.equal(t.pixel(7, 7), "255,0,0,255", "drawSolidRect in its colour")
dp.drawSolidPoly({p(20, 2), p(30, 2), p(30, 12), p(20, 12)}, 4, {r = 0, g = 1, b = 0, a = 1})
t.equal(t.pixel(25, 7), "0,255,0,255", "drawSolidPoly in its colour")
dp.drawSolidCircle(p(45, 8), 6, 0, 24, 1, 1)
t.equal(t.pixel(45, 8), "0,0,255,255", "drawSolidCircle in the draw colour")
t.equal(t.pixel(45, 16), "0,0,0,255", "outside the circle")
-- Scale factors stretch it.
dp.drawSolidCircle(p(45, 30), 4, 0, 24, 2, 1)
t.equal(t.pixel(52, 30) .. " " .. t.pixel(45, 36), "0,0,255,255 0,0,0,255", "a circle scaled in x")

-- Bytes of drawColor4B keep their low 8 bits: 300 is 44, -1 is 255.
dp.drawColor4B(300, -1, 0, 255)
dp.drawLine(p(0, 20.5), p(40, 20.5))
t.equal(t.pixel(10, 20), "44,255,0,255", "drawLine in the drawColor4B colour")
dp.drawRect(p(2.5, 40.5), p(20.5, 60.5))
t.equal(t.pixel(10, 40) .. " " .. t.pixel(10, 50), "44,255,0,255 0,0,0,255", "drawRect is an outline")
dp.drawPoly({p(30.5, 40.5), p(40.5, 40.5), p(40.5, 50.5)}, 3, false)
t.equal(t.pixel(35, 40) .. " " .. t.pixel(35, 45), "44,255,0,255 0,0,0,255", "an open drawPoly")

-- Points: setPointSize pixels wide, centred on the point.
gl.clear(t.COLOR_BUFFER_BIT)
dp.drawColor4F(1, 1, 0, 1)
dp.setPointSize(8)
dp.drawPoint(p(32, 32))
t.equal(t.pixel(29, 29) .. " " .. t.pixel(35, 35), "255,255,0,255 255,255,0,255", "an 8 pixel point")
t.equal(t.pixel(37, 32) .. " " .. t.pixel(32, 26), "0,0,0,255 0,0,0,255", "not wider than 8")
dp.setPointSize(2)
-- A count of 1 draws only the first point of three; a point without "y"
-- lies at y 0.
dp.drawPoints({p(8, 8), p(16, 16), p(24, 24)}, 1)
t.equal(t.pixel(8, 8) .. " " .. t.pixel(16, 16), "255,255,0,255 0,0,0,255", "drawPoints of 1")
dp.drawPoint({x = 50})
t.equal(t.pixel(50, 0), "255,255,0,255", "a point without y")
dp.setPointSize(1)

-- Curves reach their end points in the draw colour.
gl.clear(t.COLOR_BUFFER_BIT)
dp.drawColor4F(1, 1, 1, 1)
dp.drawCircle(p(32, 32), 10, 0, 32, true, 1, 1)
t.equal(t.pixel(22, 32) .. " " .. t.pixel(32, 32), "255,255,255,255 0,0,0,255", "drawCircle is an outline")
dp.drawQuadBezier(p(0.5, 60.5), p(10, 63), p(20.5, 60.5), 16)
t.equal(t.pixel(0, 60), "255,255,255,255", "drawQuadBezier starts at its start")
dp.drawCubicBezier(p(40.5, 60.5), p(45, 63), p(55, 63), p(60.5, 60.5), 16)
t.equal(t.pixel(40, 60), "255,255,255,255", "drawCubicBezier starts at its start")
dp.drawCatmullRom({p(0.5, 5.5), p(10.5, 5.5), p(20.5, 5.5)}, 20)
t.equal(t.pixel(10, 5), "255,255,255,255", "drawCatmullRom through its points")
dp.drawCardinalSpline({p(40.5, 5.5), p(60.5, 5.5)}, 0, 10)
t.equal(t.pixel(50, 5), "255,255,255,255", "drawCardinalSpline")
dp.drawCatmullRom({}, 4)  -- nothing to draw
dp.drawCircle(p(32, 32), 10, 0, 0, false, 1, 1)  -- no segments, nothing drawn

t.noError("drawing primitives")
return "ok"
