-- Engine values cross to Lua as tables and come back unchanged: points,
-- vectors, sizes, rectangles, colours, matrices and transforms through the
-- node, colour records and a TrueType configuration through the label.
local expect = require("expect")
local node = cc.Node:create()

node:setPositionNormalized({x = 0.25, y = 0.75})
local p = node:getPositionNormalized()
expect.equal(p.x, 0.25, "Vec2 x")
expect.equal(p.y, 0.75, "Vec2 y")

node:setPosition3D({x = 1, y = 2, z = 3})
local v = node:getPosition3D()
expect.equal(v.x + v.y * 10 + v.z * 100, 321, "Vec3 fields")

node:setColor({r = 10, g = 20, b = 300})
local c = node:getColor()
expect.equal(c.r, 10, "Color3B r")
expect.equal(c.b, 44, "Color3B keeps the low byte")

-- A translation of (1, 2, 3): column-major, so it sits at 13 to 15.
local m = node:getNodeToParentTransform()
expect.equal(#m, 16, "Mat4 has sixteen numbers")
expect.equal(m[13] + m[14] * 10 + m[15] * 100, 321, "Mat4 translation")
node:setNodeToParentTransform(m)
expect.equal(node:getNodeToParentTransform()[14], 2, "Mat4 read back")

local a = node:getNodeToParentAffineTransform()
expect.equal(a.a, 1, "AffineTransform a")
expect.equal(a.tx + a.ty * 10, 21, "AffineTransform translation")

local r = node:getBoundingBox()
expect.equal(r.x + r.y * 10, 21, "Rect origin")
expect.equal(r.width + r.height, 0, "Rect size")
local s = node:getContentSize()
expect.equal(s.width + s.height, 0, "Size")

local font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
local label = cc.Label:create()
expect.equal(label:initWithTTF("values", font, 20), true, "a TrueType label")
label:setTextColor({r = 1, g = 2, b = 3, a = 4})
local tc = label:getTextColor()
expect.equal(tc.r + tc.g * 10 + tc.b * 100 + tc.a * 1000, 4321, "Color4B")
label:enableShadow({r = 255, g = 0, b = 0, a = 255}, {width = 3, height = -3}, 0)
local sc = label:getShadowColor()
expect.equal(sc.r, 1, "Color4F from a byte colour")
expect.equal(label:getShadowOffset().width, 3, "Size back from the shadow")

local config = {fontFilePath = font, fontSize = 18, glyphs = 0, customGlyphs = "", distanceFieldEnabled = false, outlineSize = 0}
expect.equal(label:setTTFConfig(config), true, "a TTF configuration is taken")
local back = label:getTTFConfig()
expect.equal(back.fontFilePath, font, "TTFConfig font")
expect.equal(back.fontSize, 18, "TTFConfig size")

print("value_tables: ok")
