-- love bench/love-cubes CUBES FRAMES WARMUP IMAGE MODEL
--
-- The cubes of bench_cubes as LÖVE Mesh objects: CUBES cubes, each its own
-- mesh of the .obj at MODEL (positions and texture coordinates, one face
-- a quad) with the PNG at IMAGE as its texture, in a grid of 40 columns,
-- each turning about y and x at its own phase, a degree a frame. The
-- projection and view are the director's 3D ones (60 degrees, near 10, the
-- eye over the window's middle), the shader multiplies them with each
-- cube's model matrix, and depth is tested and written. Runs WARMUP frames,
-- then times FRAMES frames and prints one line:
--   cubes N frames F ms_per_frame T draw_calls D
-- The loop is LÖVE's own love.run without its 1 ms sleep per frame.

local common = require("common")
local count, frames, warmup
local width, height = common.width, common.height
local cubes = {}
local shader, viewProjection

local vertexCode = [[
uniform mat4 u_viewProjection;
uniform mat4 u_model;
vec4 position(mat4 transform_projection, vec4 vertex_position) {
    return u_viewProjection * u_model * vertex_position;
}
]]

local function multiply(a, b)
    local r = {}
    for row = 0, 3 do
        for col = 0, 3 do
            local sum = 0
            for k = 0, 3 do
                sum = sum + a[row * 4 + k + 1] * b[k * 4 + col + 1]
            end
            r[row * 4 + col + 1] = sum
        end
    end
    return r
end

-- Row-major matrices, as shader:send takes them by default.
local function perspective(fov, aspect, near, far)
    local f = 1 / math.tan(math.rad(fov) / 2)
    return {f / aspect, 0, 0, 0, 0, f, 0, 0, 0, 0, (far + near) / (near - far), 2 * far * near / (near - far), 0, 0, -1, 0}
end

local function lookAt(ex, ey, ez, cx, cy, cz)
    -- Looking straight down -z with y up, as the director's eye does.
    return {1, 0, 0, -ex, 0, 1, 0, -ey, 0, 0, 1, -ez, 0, 0, 0, 1}
end

local function model(x, y, scale, ax, ay)
    local cx, sx = math.cos(math.rad(ax)), math.sin(math.rad(ax))
    local cy, sy = math.cos(math.rad(ay)), math.sin(math.rad(ay))
    local rx = {1, 0, 0, 0, 0, cx, -sx, 0, 0, sx, cx, 0, 0, 0, 0, 1}
    local ry = {cy, 0, sy, 0, 0, 1, 0, 0, -sy, 0, cy, 0, 0, 0, 0, 1}
    local place = {scale, 0, 0, x, 0, scale, 0, y, 0, 0, scale, 0, 0, 0, 0, 1}
    return multiply(place, multiply(ry, rx))
end

local function readObj(path)
    local positions, uvs, vertices = {}, {}, {}
    for line in io.lines(path) do
        local kind, rest = line:match("^(%S+)%s+(.*)$")
        if kind == "v" then
            local x, y, z = rest:match("(%S+)%s+(%S+)%s+(%S+)")
            positions[#positions + 1] = {tonumber(x), tonumber(y), tonumber(z)}
        elseif kind == "vt" then
            local u, v = rest:match("(%S+)%s+(%S+)")
            uvs[#uvs + 1] = {tonumber(u), 1 - tonumber(v)}
        elseif kind == "f" then
            local corners = {}
            for p, t in rest:gmatch("(%d+)/(%d+)") do
                local pos, uv = positions[tonumber(p)], uvs[tonumber(t)]
                corners[#corners + 1] = {pos[1], pos[2], pos[3], uv[1], uv[2]}
            end
            for i = 2, #corners - 1 do
                vertices[#vertices + 1] = corners[1]
                vertices[#vertices + 1] = corners[i]
                vertices[#vertices + 1] = corners[i + 1]
            end
        end
    end
    return vertices
end

function love.load(args)
    count = tonumber(args[1]) or 1000
    frames = tonumber(args[2]) or 300
    warmup = tonumber(args[3]) or 60
    local imagePath = args[4] or "/tmp/bench_cubes.png"
    local modelPath = args[5] or "/tmp/bench_cube.obj"
    local image = love.graphics.newImage(common.fileData(imagePath, "cube.png"))
    image:setFilter("linear", "linear")
    local vertices = readObj(modelPath)
    local format = {{"VertexPosition", "float", 3}, {"VertexTexCoord", "float", 2}}
    local zeye = height / (2 * math.tan(math.rad(30)))
    viewProjection = multiply(perspective(60, width / height, 10, zeye + height / 2),
                              lookAt(width / 2, height / 2, zeye, width / 2, height / 2, 0))
    shader = love.graphics.newShader(vertexCode)
    local columns = 40
    local rows = math.ceil(count / columns)
    for i = 0, count - 1 do
        local mesh = love.graphics.newMesh(format, vertices, "triangles", "static")
        mesh:setTexture(image)
        cubes[i + 1] = {
            mesh = mesh,
            x = width * ((i % columns) + 0.5) / columns,
            y = height * (math.floor(i / columns) + 0.5) / rows,
        }
    end
end

local frame = 0

function love.draw()
    love.graphics.setShader(shader)
    love.graphics.setDepthMode("lequal", true)
    love.graphics.setMeshCullMode("back")
    shader:send("u_viewProjection", viewProjection)
    for i = 1, #cubes do
        local cube = cubes[i]
        local turn = frame + (i - 1)
        shader:send("u_model", model(cube.x, cube.y, 14, turn * 0.5, turn))
        love.graphics.draw(cube.mesh)
    end
    love.graphics.setShader()
    frame = frame + 1
end

love.run = common.timedRun(function()
    return warmup, frames
end, function(ms, drawCalls)
    return string.format("cubes %d frames %d ms_per_frame %.3f draw_calls %d", count, frames, ms, drawCalls)
end)
