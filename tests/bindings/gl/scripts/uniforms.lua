-- Uniform values in and back out with _getUniform, whose type is the one
-- of the uniform at the location. After the float[4] the locations run
-- ahead of the active indices: on Mesa the location of u_weights[2] is the
-- sampler's index and the sampler's location the mat2's, so a type taken
-- by index would refuse the one and read the other. Then the program and
-- shader queries.
local t = require("gltest")
t.framebuffer()

local vertexSource = [[
#version 120
attribute vec3 a_position;
attribute vec4 a_weightsOfAVeryLongAttributeNameIndeed;
uniform mat4 u_matrix;
varying vec4 v_weights;
void main() {
    v_weights = a_weightsOfAVeryLongAttributeNameIndeed;
    gl_Position = u_matrix * vec4(a_position, 1.0);
}
]]
local program = t.program(vertexSource, [[
#version 120
uniform float u_weights[4];
uniform ivec3 u_counts;
uniform sampler2D u_texture;
uniform vec2 u_offset;
uniform vec3 u_tint;
uniform mat2 u_turn;
uniform mat3 u_frame;
uniform vec4 u_colourWithTheLongestNameOfThemAll;
varying vec4 v_weights;
void main() {
    float sum = u_weights[0] + u_weights[1] + u_weights[2] + u_weights[3];
    vec2 turned = u_turn * u_offset;
    vec3 framed = u_frame * u_tint;
    gl_FragColor = texture2D(u_texture, turned) * sum * vec4(framed, float(u_counts.x + u_counts.y + u_counts.z))
        + v_weights + u_colourWithTheLongestNameOfThemAll;
}
]])
local function at(name)
    local location = gl._getUniformLocation(program, name)
    t.equal(location >= 0, true, name .. " has a location")
    return location
end
local function uniform(location)
    return t.list(gl._getUniform(program, location))
end

-- Locations that are not the uniforms' active indices.
local counts = at("u_counts")
local _, _, name = gl._getActiveUniform(program, counts)
local differs = name ~= "u_counts"
io.stderr:write("u_counts location ", counts, " index of that location names ", name, "\n")
gl.uniform3i(counts, 4, -5, 6)
t.equal(uniform(counts), "4,-5,6", "an ivec3 reads three integers" .. (differs and " (location is not its index)" or ""))

local weights = at("u_weights")
gl.uniform1fv(weights, 4, 4, {0.5, 1.5, 2.5, 3.5})
t.equal(uniform(weights), "0.5", "a float[4] at its own location reads one float")
t.equal(uniform(at("u_weights[2]")), "2.5", "an element of the float[4] reads that element")

local matrix = at("u_matrix")
gl.uniformMatrix4fv(matrix, false, 16, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0.25, 0.5, 0, 1})
t.equal(uniform(matrix), "1,0,0,0,0,1,0,0,0,0,1,0,0.25,0.5,0,1", "a mat4")
gl.uniformMatrix4fv(matrix, true, 16, {1, 0, 0, 7, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1})
t.equal(uniform(matrix), "1,0,0,0,0,1,0,0,0,0,1,0,7,0,0,1", "a transposed mat4")

local offset = at("u_offset")
gl.uniform2fv(offset, 1, 2, {0.25, 0.75})
t.equal(uniform(offset), "0.25,0.75", "uniform2fv sets a vec2")
gl.uniform2f(offset, 0.5, 0.125)
t.equal(uniform(offset), "0.5,0.125", "uniform2f keeps fractions")
local tint = at("u_tint")
gl.uniform3fv(tint, 1, 3, {1, 2, 3})
t.equal(uniform(tint), "1,2,3", "uniform3fv sets a vec3")
gl.uniform3f(tint, 3, 2, 1)
t.equal(uniform(tint), "3,2,1", "uniform3f")
local colour = at("u_colourWithTheLongestNameOfThemAll")
gl.uniform4f(colour, 0.5, 0.25, 0.125, 1)
t.equal(uniform(colour), "0.5,0.25,0.125,1", "uniform4f")

-- Short tables: what GL reads beyond them is zeros.
gl.uniform4fv(colour, 1, 2, {7, 8})
t.equal(uniform(colour), "7,8,0,0", "uniform4fv from 2 numbers")
gl.uniform1fv(weights, 4, 1, {9})
t.equal(uniform(at("u_weights[3]")), "0", "uniform1fv of 4 from 1 number")
gl.uniform3iv(counts, 1, 1, {1})
t.equal(uniform(counts), "1,0,0", "uniform3iv from 1 number")
gl.uniformMatrix4fv(matrix, false, 3, {2, 3, 4})
t.equal(uniform(matrix), "2,3,4,0,0,0,0,0,0,0,0,0,0,0,0,0", "a mat4 from 3 numbers")
local turn = at("u_turn")
gl.uniformMatrix2fv(turn, 0, 4, {1, 2, 3, 4})
t.equal(uniform(turn), "1,2,3,4", "a mat2")
gl.uniformMatrix3fv(at("u_frame"), 0, 0, {})
t.equal(uniform(at("u_frame")), "0,0,0,0,0,0,0,0,0", "a mat3 from no number")
-- An element that is not a number reads 0.
gl.uniform2fv(offset, 1, 2, {"not a number", 0.5})
t.equal(uniform(offset), "0,0.5", "a non-numeric element")

-- A sampler has no reading; nor has a location no uniform has.
local sampler = at("u_texture")
gl.uniform1i(sampler, 2)
local ok, message = pcall(gl._getUniform, program, sampler)
t.equal(ok, false, "a sampler raises")
t.equal(message, "error in function 'glGetUniformfv'.\n     argument #0 is 'nil'; '(null)' expected.\n",
        "the sampler's message")
t.equal(pcall(gl._getUniform, program, 1000), false, "a location of no uniform raises")

-- Active uniforms and attributes by index, with their full names.
local longest = 0
local uniforms = gl._getProgramParameter(program, 0x8B86)  -- ACTIVE_UNIFORMS
local names = {}
for index = 0, uniforms - 1 do
    local size, type, name = gl._getActiveUniform(program, index)
    names[name] = {size, type}
    longest = math.max(longest, #name)
end
t.equal(names["u_colourWithTheLongestNameOfThemAll"][2], 0x8B52, "the longest name in full, a vec4")
t.equal(names["u_weights[0]"][1], 4, "the float[4] has size 4")
t.equal(longest + 1, gl._getProgramParameter(program, 0x8B87), "ACTIVE_UNIFORM_MAX_LENGTH")
local attribute = gl._getAttribLocation(program, "a_weightsOfAVeryLongAttributeNameIndeed")
local found = false
for index = 0, gl._getProgramParameter(program, 0x8B89) - 1 do  -- ACTIVE_ATTRIBUTES
    local size, type, name = gl._getActiveAttrib(program, index)
    if name == "a_weightsOfAVeryLongAttributeNameIndeed" then
        found = size == 1 and type == 0x8B52
    end
end
t.equal(found and attribute > 0, true, "_getActiveAttrib of the longest attribute")
t.equal(t.list({gl._getActiveUniform(program, 1000)}), "-1,4294967295,", "an index of no uniform")
t.equal(gl.getError(), 0x0501, "which GL reports as INVALID_VALUE")
gl.vertexAttrib4fv(attribute, 1, {0.5})
gl.vertexAttrib4f(attribute, 0.5, 0.25, 0, 1)
gl.vertexAttrib1f(attribute, 1)
gl.vertexAttrib2fv(attribute, 0, {})
gl.vertexAttrib3fv(attribute, 3, {1, 2, 3})

-- Shaders and logs.
local shaders = gl._getAttachedShaders(program)
t.equal(#shaders, 2, "two shaders attached")
t.equal(gl.isShader(shaders[1]) and gl.isShader(shaders[2]), true, "they are shaders")
local sources = {gl._getShaderSource(shaders[1]), gl._getShaderSource(shaders[2])}
t.equal(sources[1] == vertexSource or sources[2] == vertexSource, true, "_getShaderSource gives the text back")
t.equal(type(gl._getProgramInfoLog(program)), "string", "a program log")
t.equal(gl._getShaderInfoLog(shaders[1]), gl._getShaderInfoLog(shaders[1]), "a shader log")
local broken = gl._createShader(t.FRAGMENT_SHADER)
gl._shaderSource(broken, "#version 120\nvoid main() { undefined(); }\n")
gl._compileShader(broken)
t.equal(gl._getShaderParameter(broken, t.COMPILE_STATUS), 0, "a broken shader")
t.equal(#gl._getShaderInfoLog(broken) > 0, true, "its log says why")
gl._deleteShader(broken)
gl.detachShader(program, shaders[1])
t.equal(#gl._getAttachedShaders(program), 1, "detachShader")
gl._validateProgram(program)
t.equal(gl._getProgramParameter(program, 0x8B83), 1, "VALIDATE_STATUS")
t.noError("uniforms")
gl._useProgram(0)
gl._deleteProgram(program)
gl.releaseShaderCompiler()
return "ok"
