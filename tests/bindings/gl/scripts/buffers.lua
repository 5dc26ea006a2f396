-- Buffer uploads, offsets and index lists, seen through what they draw:
-- three fat points whose red is an attribute read from a buffer.
local t = require("gltest")
t.framebuffer()

local program = t.program([[
#version 120
attribute vec2 a_position;
attribute float a_red;
varying float v_red;
void main() {
    v_red = a_red;
    gl_Position = vec4(a_position, 0.0, 1.0);
    gl_PointSize = 6.0;
}
]], [[
#version 120
varying float v_red;
void main() { gl_FragColor = vec4(v_red, 0.0, 0.0, 1.0); }
]])
local red = gl._getAttribLocation(program, "a_red")
t.equal(red >= 1, true, "a_red has a location of its own")
gl.enable(t.PROGRAM_POINT_SIZE)

-- Points at x = 16, 32 and 48 of the middle row.
local positions = t.arrayBuffer({-0.5, 0, 0, 0, 0.5, 0})
gl.enableVertexAttribArray(0)
gl.vertexAttribPointer(0, 2, t.FLOAT, false, 0, 0)

local reds = gl._createBuffer()
local function pointRed(offset)
    gl._bindBuffer(t.ARRAY_BUFFER, reds)
    gl.enableVertexAttribArray(red)
    gl.vertexAttribPointer(red, 1, t.FLOAT, false, 0, offset or 0)
end
local function drawn()
    return {t.pixel(16, 32), t.pixel(32, 32), t.pixel(48, 32)}
end
local function clear()
    gl.clear(t.COLOR_BUFFER_BIT)
end

-- A count of 3 with a table of 2 uploads 12 bytes: 1, 0.5 and 0.
gl._bindBuffer(t.ARRAY_BUFFER, reds)
gl.bufferData(t.ARRAY_BUFFER, 3, {1, 0.5}, t.STATIC_DRAW)
pointRed()
gl.drawArrays(t.POINTS, 0, 3)
t.equal(t.list(drawn()), "255,0,0,255,128,0,0,255,0,0,0,255", "bufferData of a short table")
t.noError("bufferData")

-- The sub-upload's offset counts floats: offset 2 writes bytes 8 to 11.
clear()
gl._bindBuffer(t.ARRAY_BUFFER, reds)
gl.bufferSubData(t.ARRAY_BUFFER, 2, 1, {0.25})
gl.drawArrays(t.POINTS, 0, 3)
t.equal(t.list(drawn()), "255,0,0,255,128,0,0,255,64,0,0,255", "bufferSubData at float 2")

-- An attribute that starts 12 bytes into its buffer.
clear()
gl._bindBuffer(t.ARRAY_BUFFER, reds)
gl.bufferData(t.ARRAY_BUFFER, 6, {9, 9, 9, 0.25, 1, 0.5}, t.STATIC_DRAW)
pointRed(12)
gl.drawArrays(t.POINTS, 0, 3)
t.equal(t.list(drawn()), "64,0,0,255,255,0,0,255,128,0,0,255", "vertexAttribPointer at byte 12")

-- Without an array buffer bound the pointer would be a client address: the
-- call does nothing and the attribute keeps its buffer.
gl._bindBuffer(t.ARRAY_BUFFER, 0)
gl.vertexAttribPointer(red, 1, t.FLOAT, false, 0, 4096)
clear()
gl.drawArrays(t.POINTS, 0, 3)
t.equal(t.list(drawn()), "64,0,0,255,255,0,0,255,128,0,0,255", "no pointer without an array buffer")

-- Index lists: 16-bit indices from the table draw the points named.
clear()
gl.drawElements(t.POINTS, 2, t.UNSIGNED_SHORT, 2, {2, 0})
t.equal(t.list(drawn()), "64,0,0,255,0,0,0,255,128,0,0,255", "drawElements from a table of 16-bit indices")
clear()
gl.drawElements(t.POINTS, 1, t.UNSIGNED_BYTE, 1, {257})  -- the low 8 bits: index 1
t.equal(t.list(drawn()), "0,0,0,255,255,0,0,255,0,0,0,255", "8-bit indices")
-- A count beyond the table reads zeros, never past it.
clear()
gl.drawElements(t.POINTS, 3, t.UNSIGNED_INT, 1, {2})
t.equal(t.list(drawn()), "64,0,0,255,0,0,0,255,128,0,0,255", "a count beyond the table draws index 0")
-- Another type draws nothing.
clear()
gl.drawElements(t.POINTS, 1, 0x1402, 1, {1})
t.equal(t.list(drawn()), "0,0,0,255,0,0,0,255,0,0,0,255", "type 0x1402 draws nothing")
-- n 0 without an element buffer: nothing (GL would read address 0).
gl.drawElements(t.POINTS, 3, t.UNSIGNED_SHORT, 0)
t.equal(t.list(drawn()), "0,0,0,255,0,0,0,255,0,0,0,255", "n 0 and no element buffer draws nothing")
-- n 0 draws from the bound element buffer at offset 0: the float 0 is the
-- 32-bit index 0.
local elements = gl._createBuffer()
gl._bindBuffer(t.ELEMENT_ARRAY_BUFFER, elements)
gl.bufferData(t.ELEMENT_ARRAY_BUFFER, 1, {0}, t.STATIC_DRAW)
gl.drawElements(t.POINTS, 1, t.UNSIGNED_INT, 0)
t.equal(t.list(drawn()), "64,0,0,255,0,0,0,255,0,0,0,255", "n 0 with an element buffer")
-- A table draws from the table even with an element buffer bound, which
-- stays bound.
clear()
gl.drawElements(t.POINTS, 1, t.UNSIGNED_SHORT, 1, {1})
t.equal(t.list(drawn()), "0,0,0,255,255,0,0,255,0,0,0,255", "a table with an element buffer bound")
t.equal(gl.isBuffer(elements), true, "the element buffer is a buffer")
gl.drawElements(t.POINTS, 1, t.UNSIGNED_INT, 0)
t.equal(t.pixel(16, 32), "64,0,0,255", "the element buffer is still bound")
t.noError("draws")

gl._deleteBuffer(elements)
t.equal(gl.isBuffer(elements), false, "_deleteBuffer deletes it")
gl._deleteBuffer(reds)
gl._deleteBuffer(positions)
gl.disable(t.PROGRAM_POINT_SIZE)
gl._useProgram(0)
gl._deleteProgram(program)
return "ok"
