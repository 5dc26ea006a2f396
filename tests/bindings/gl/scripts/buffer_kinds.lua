-- The colour, stencil and depth kinds of arguments, seen in a framebuffer:
-- masks as numbers, clear values and ranges as fractions, tests and ops.
local t = require("gltest")
t.framebuffer()

local BLEND, DEPTH_TEST, STENCIL_TEST, SCISSOR_TEST = 0x0BE2, 0x0B71, 0x0B90, 0x0C11
local LESS, ALWAYS, EQUAL = 0x0201, 0x0207, 0x0202
local KEEP, REPLACE = 0x1E00, 0x1E01

-- Colour: the clear colour's fractions, a mask given as numbers.
gl.clearColor(0.5, 0.25, 1, 1)
gl.clear(t.COLOR_BUFFER_BIT)
t.equal(t.pixel(3, 3), "128,64,255,255", "clearColor")
gl.clearColor(0, 0, 0, 0)
gl.colorMask(1, 0, 1, 0)  -- green and alpha kept
gl.clear(t.COLOR_BUFFER_BIT)
t.equal(t.pixel(3, 3), "0,64,0,255", "colorMask 1, 0, 1, 0")
gl.colorMask(256, 256, 256, 257)  -- only alpha's low byte is 1
gl.clear(t.COLOR_BUFFER_BIT)
t.equal(t.pixel(3, 3), "0,64,0,0", "colorMask of 256 is false")
gl.colorMask(1, 1, 1, 1)

-- Scissor and isEnabled.
gl.enable(SCISSOR_TEST)
t.equal(gl.isEnabled(SCISSOR_TEST), true, "isEnabled after enable")
gl.scissor(0, 0, 8, 8)
gl.clearColor(1, 1, 1, 1)
gl.clear(t.COLOR_BUFFER_BIT)
gl.disable(SCISSOR_TEST)
t.equal(gl.isEnabled(SCISSOR_TEST), false, "isEnabled after disable")
t.equal(t.pixel(7, 7) .. " " .. t.pixel(8, 8), "255,255,255,255 0,64,0,0", "scissor")

local program = t.program([[
#version 120
attribute vec3 a_position;
void main() { gl_Position = vec4(a_position, 1.0); }
]], [[
#version 120
uniform vec4 u_color;
void main() { gl_FragColor = u_color; }
]])
local color = gl._getUniformLocation(program, "u_color")
local function quad(z, r, g, b)
    gl.uniform4f(color, r, g, b, 1)
    t.fullQuad(z)
end

-- Blending with a blend colour's fractions.
gl.clearColor(0, 0, 0, 1)
gl.clear(t.COLOR_BUFFER_BIT)
gl.enable(BLEND)
gl.blendColor(0.5, 0.25, 1, 1)
gl.blendFunc(0x8001, 0)  -- CONSTANT_COLOR, ZERO
quad(0, 1, 1, 1)
t.equal(t.pixel(10, 10), "128,64,255,255", "blendColor")
gl.blendFuncSeparate(1, 0, 1, 0)
gl.blendEquation(0x8006)  -- FUNC_ADD
gl.disable(BLEND)

-- Stencil: the quad writes 5 where a second quad then passes EQUAL 5.
gl.clearStencil(3)
gl.clear(t.STENCIL_BUFFER_BIT + t.COLOR_BUFFER_BIT)
gl.enable(STENCIL_TEST)
gl.stencilMask(4294967295)  -- all ones, as -1 gives
gl.stencilFunc(EQUAL, 3, -1)
gl.stencilOp(KEEP, KEEP, REPLACE)
gl.enable(SCISSOR_TEST)
gl.scissor(0, 0, 32, 64)
gl.stencilFunc(ALWAYS, 5, 0xff)
quad(0, 0, 0, 1)
gl.disable(SCISSOR_TEST)
gl.stencilFunc(EQUAL, 5, -1)
gl.stencilOp(KEEP, KEEP, KEEP)
quad(0, 1, 0, 0)
t.equal(t.pixel(10, 10) .. " " .. t.pixel(50, 10), "255,0,0,255 0,0,0,255", "stencil EQUAL 5 on the left half")
gl.stencilFuncSeparate(0x0408, EQUAL, 3, 0xff)  -- FRONT_AND_BACK
gl.stencilOpSeparate(0x0408, KEEP, KEEP, KEEP)
gl.stencilMaskSeparate(0x0408, 0)
quad(0, 0, 1, 0)
t.equal(t.pixel(10, 10) .. " " .. t.pixel(50, 10), "255,0,0,255 0,255,0,255", "stencil EQUAL 3 on the right half")
gl.disable(STENCIL_TEST)
gl.stencilMask(-1)

-- Depth: cleared to 0.5, a quad at z 0.2 (depth 0.6) fails LESS, at -0.2
-- (0.4) passes; a depth range of fractions moves it.
gl.clearDepthf(0.5)
gl.clear(t.DEPTH_BUFFER_BIT + t.COLOR_BUFFER_BIT)
gl.enable(DEPTH_TEST)
gl.depthFunc(LESS)
gl.depthMask(0)
quad(0.2, 1, 0, 0)
t.equal(t.pixel(20, 20), "0,0,0,255", "behind the cleared depth")
quad(-0.2, 0, 0, 1)
t.equal(t.pixel(20, 20), "0,0,255,255", "in front of the cleared depth")
gl.depthRangef(0, 0.25)  -- z 0.2 now lies at depth 0.15
quad(0.2, 0, 1, 0)
t.equal(t.pixel(20, 20), "0,255,0,255", "depthRangef")
gl.depthRangef(0, 1)
gl.depthMask(1)
gl.disable(DEPTH_TEST)

-- Faces: a culled quad draws nothing.
gl.enable(0x0B44)  -- CULL_FACE
gl.cullFace(0x0405)  -- BACK
gl.frontFace(0x0900)  -- CW: the strip's counter-clockwise quad is a back face
quad(0, 1, 1, 1)
t.equal(t.pixel(20, 20), "0,255,0,255", "a culled quad")
gl.frontFace(0x0901)
gl.disable(0x0B44)
gl.lineWidth(1.5)
gl.polygonOffset(0.5, 0.25)
gl.hint(0x8192, 0x1100)  -- GENERATE_MIPMAP_HINT, DONT_CARE
gl.sampleCoverage(0.5, 0)
gl.flush()
gl.finish()
t.noError("buffer kinds")
gl._useProgram(0)
gl._deleteProgram(program)
t.equal(gl.isProgram(program), false, "_deleteProgram deletes it")
return "ok"
