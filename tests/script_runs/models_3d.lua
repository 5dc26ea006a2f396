-- A Wavefront model and a height map written into the scratch folder, read
-- through the 3D classes of module "cc": the model's meshes, layout and box,
-- a bundle's triangles, the terrain's heights; hostile files give nil, and
-- the hand-written functions' edge cases their messages.
local expect = require("expect")

local scratch = assert(os.getenv("DUROZ_SCRATCH"), "DUROZ_SCRATCH names a scratch directory") .. "/models/"
local files = cc.FileUtils:getInstance()
files:createDirectory(scratch)
files:addSearchPath(scratch)

local function write(name, text)
    expect.equal(files:writeStringToFile(text, scratch .. name), true, name .. " is written")
end

-- A box 2 wide, 4 high and 6 deep about the origin, as two groups.
write("box.obj", table.concat({
    "mtllib box.mtl",
    "v -1 -2 -3", "v 1 -2 -3", "v 1 2 -3", "v -1 2 -3", "v -1 -2 3", "v 1 -2 3", "v 1 2 3", "v -1 2 3",
    "vn 0 0 1", "vt 0 0", "vt 1 1",
    "g front", "usemtl paint", "f 5/1/1 6/2/1 7/2/1 8/1/1",
    "g back", "f 2 1 4 3",
}, "\n"))
write("box.mtl", "newmtl paint\nKd 0.5 0.5 1\n")
write("broken.obj", "v 0 0 0\nv 1 0 0\nf 1 2 3\n")
write("outside.obj", "mtllib ../../../../etc/passwd\nv 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n")

local box = cc.Sprite3D:create("box.obj")
expect.equal(tolua.type(box), "cc.Sprite3D", "the model loads")
expect.equal(box:getMeshCount(), 2, "one mesh per group")
local front = box:getMeshByName("front")
expect.equal(front:getMeshVertexAttribCount(), 3, "the front names positions, normals and texture coordinates")
expect.equal(front:getVertexSizeInBytes(), 32, "3 + 3 + 2 floats a vertex")
expect.equal(front:getMeshVertexAttribute(2).size, 2, "texture coordinates have two components")
expect.equal(box:getMeshByName("back"):getVertexSizeInBytes(), 12, "the back has positions only")

local aabb = box:getAABB()
expect.equal(tolua.type(aabb), "cc.AABB", "the box is a cc.AABB")
expect.near(aabb._max.z, 3, "the box reaches z = 3")
box:setPosition3D({x = 10, y = 0, z = 0})
expect.near(box:getAABB()._min.x, 9, "the box follows the world transform")

local triangles = cc.Bundle3D:getTrianglesList("box.obj")
expect.equal(#triangles, 12, "two quads are four triangles")
expect.near(triangles[1].z, 3, "the first triangle starts at the front's first corner")
expect.equal(cc.Bundle3D:new():load("box.obj"), true, "a bundle loads the model")

expect.equal(cc.Sprite3D:create("broken.obj"), nil, "an index past the vertices gives nil")
expect.equal(cc.Sprite3D:create("missing.obj"), nil, "a missing model gives nil")
expect.equal(tolua.type(cc.Sprite3D:create("outside.obj")), "cc.Sprite3D", "a material outside the folders is skipped")
expect.equal(#cc.Bundle3D:getTrianglesList("broken.obj"), 0, "a broken model has no triangles")

-- A 3 x 3 grey height map with a white middle (TGA, bottom row first).
local function tga(width, height, greys)
    local bytes = {string.char(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, width, 0, height, 0, 24, 0x20)}
    for _, g in ipairs(greys) do
        bytes[#bytes + 1] = string.char(g, g, g)
    end
    return table.concat(bytes)
end
write("peak.tga", tga(3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}))
local terrain = cc.Terrain:create({_heightMapSrc = "peak.tga", _mapHeight = 8, _mapScale = 1,
                                   _chunkSize = {width = 2, height = 2}})
expect.equal(tolua.type(terrain), "cc.Terrain", "the terrain loads")
expect.near(terrain:getHeight({x = 0, y = 0}), 8, "the peak is the map height")
expect.near(terrain:getHeight(0.5, 0), 4, "half way down its side")
local height, normal = terrain:getHeight(0, 0, {x = 0, y = 0, z = 0})
expect.near(height, 8, "the three-argument form gives the height")
expect.near(normal.y, 1, "and the normal at the top")
expect.equal(terrain:getTerrainSize().width, 3, "the size in pixels")
expect.equal(#terrain:getHeightData(), 9, "one height a pixel")
expect.equal(cc.Terrain:create({_heightMapSrc = "peak.tga", _chunkSize = {width = 0, height = 4}}), nil,
    "a chunk of no pixels gives nil")
expect.equal(cc.Terrain:create({_heightMapSrc = "missing.png"}), nil, "a missing height map gives nil")

expect.fails("invalid arguments in function 'lua_duroz2dx_3d_Terrain_create'", cc.Terrain.create, cc.Terrain, 5)
expect.fails("cc.Terrain:getHeight has wrong number of arguments: 4, was expecting 2 \n",
    terrain.getHeight, terrain, 1, 2, 3, 4)
expect.fails("cc.Sprite3D:createAsync has wrong number of arguments: 1, was expecting 3",
    cc.Sprite3D.createAsync, cc.Sprite3D, "box.obj")

print("models_3d: ok")
