-- Shared by the gl scripts: GL numbers, a framebuffer made with gl
-- functions, programs from shader text, pixels read back, and checks that
-- name what differed.
local t = {}

t.ARRAY_BUFFER = 0x8892
t.ELEMENT_ARRAY_BUFFER = 0x8893
t.STATIC_DRAW = 0x88E4
t.FLOAT = 0x1406
t.UNSIGNED_BYTE = 0x1401
t.UNSIGNED_SHORT = 0x1403
t.UNSIGNED_INT = 0x1405
t.RGBA = 0x1908
t.RGB = 0x1907
t.TEXTURE_2D = 0x0DE1
t.FRAMEBUFFER = 0x8D40
t.RENDERBUFFER = 0x8D41
t.COLOR_ATTACHMENT0 = 0x8CE0
t.DEPTH_STENCIL_ATTACHMENT = 0x821A
t.DEPTH24_STENCIL8 = 0x88F0
t.RGBA8 = 0x8058
t.FRAMEBUFFER_COMPLETE = 0x8CD5
t.COLOR_BUFFER_BIT = 0x4000
t.DEPTH_BUFFER_BIT = 0x0100
t.STENCIL_BUFFER_BIT = 0x0400
t.POINTS = 0
t.TRIANGLES = 4
t.TRIANGLE_STRIP = 5
t.VERTEX_SHADER = 0x8B31
t.FRAGMENT_SHADER = 0x8B30
t.COMPILE_STATUS = 0x8B81
t.LINK_STATUS = 0x8B82
t.PROGRAM_POINT_SIZE = 0x8642
t.UNPACK_ALIGNMENT = 0x0CF5
t.PACK_ALIGNMENT = 0x0D05

t.SIZE = 64

function t.equal(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, want %s", what, tostring(got), tostring(want)), 2)
    end
end

function t.near(got, want, what, tolerance)
    if math.abs(got - want) > (tolerance or 1e-6) then
        error(string.format("%s: got %s, want %s", what, tostring(got), tostring(want)), 2)
    end
end

function t.list(values)
    local parts = {}
    for i = 1, #values do
        parts[i] = tostring(values[i])
    end
    return table.concat(parts, ",")
end

-- A SIZE x SIZE framebuffer of a colour and a depth-stencil renderbuffer,
-- bound and made the viewport.
function t.framebuffer()
    local colour = gl._createRenderbuffer(0)
    gl._bindRenderbuffer(t.RENDERBUFFER, colour)
    gl.renderbufferStorage(t.RENDERBUFFER, t.RGBA8, t.SIZE, t.SIZE)
    local depth = gl._createRenderbuffer(0)
    gl._bindRenderbuffer(t.RENDERBUFFER, depth)
    gl.renderbufferStorage(t.RENDERBUFFER, t.DEPTH24_STENCIL8, t.SIZE, t.SIZE)
    local fb = gl._createFramebuffer(0)
    gl._bindFramebuffer(t.FRAMEBUFFER, fb)
    gl.framebufferRenderbuffer(t.FRAMEBUFFER, t.COLOR_ATTACHMENT0, t.RENDERBUFFER, colour)
    gl.framebufferRenderbuffer(t.FRAMEBUFFER, t.DEPTH_STENCIL_ATTACHMENT, t.RENDERBUFFER, depth)
    t.equal(gl.checkFramebufferStatus(t.FRAMEBUFFER), t.FRAMEBUFFER_COMPLETE, "the framebuffer is complete")
    t.equal(gl.isFramebuffer(fb), true, "isFramebuffer")
    gl.viewport(0, 0, t.SIZE, t.SIZE)
    gl.clearColor(0, 0, 0, 1)
    gl.clear(t.COLOR_BUFFER_BIT + t.DEPTH_BUFFER_BIT + t.STENCIL_BUFFER_BIT)
    return fb
end

-- "r,g,b,a" of the pixel at (x, y) from the bottom left.
function t.pixel(x, y)
    gl.pixelStorei(t.PACK_ALIGNMENT, 1)
    return t.list(gl.readPixels(x, y, 1, 1, t.RGBA, t.UNSIGNED_BYTE, 4))
end

function t.shader(kind, source)
    local shader = gl._createShader(kind)
    gl._shaderSource(shader, source)
    gl._compileShader(shader)
    if gl._getShaderParameter(shader, t.COMPILE_STATUS) ~= 1 then
        error("shader: " .. gl._getShaderInfoLog(shader), 2)
    end
    return shader
end

-- A linked program whose attribute a_position is at index 0.
function t.program(vertex, fragment)
    local program = gl._createProgram()
    gl._attachShader(program, t.shader(t.VERTEX_SHADER, vertex))
    gl._attachShader(program, t.shader(t.FRAGMENT_SHADER, fragment))
    gl._bindAttribLocation(program, 0, "a_position")
    gl._linkProgram(program)
    if gl._getProgramParameter(program, t.LINK_STATUS) ~= 1 then
        error("link: " .. gl._getProgramInfoLog(program), 2)
    end
    gl._useProgram(program)
    return program
end

-- A buffer of floats bound to the array buffer.
function t.arrayBuffer(values)
    local buffer = gl._createBuffer()
    gl._bindBuffer(t.ARRAY_BUFFER, buffer)
    gl.bufferData(t.ARRAY_BUFFER, #values, values, t.STATIC_DRAW)
    return buffer
end

-- A quad over the whole view at depth z, from a buffer of its own.
function t.fullQuad(z)
    t.arrayBuffer({-1, -1, z, 1, -1, z, -1, 1, z, 1, 1, z})
    gl.glEnableVertexAttribs(1)
    gl.vertexAttribPointer(0, 3, t.FLOAT, false, 0, 0)
    gl.drawArrays(t.TRIANGLE_STRIP, 0, 4)
end

function t.noError(what)
    t.equal(gl.getError(), 0, what .. ": GL error")
end

return t
