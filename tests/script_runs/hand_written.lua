-- The hand-written functions of module "cc": draw-node point lists, both
-- blend-function forms, the node, file, texture, batch and sprite forms,
-- the class extensions, the utils table and matrix functions, and a console
-- command answering a client over loopback TCP, on later frames.
local expect = require("expect")
local here = string.match(debug.getinfo(1, "S").source, "^@?(.*)/[^/]*$") or "."
local director = cc.Director:getInstance()

local function count(...) return select("#", ...) end

-- Draw-node point lists.
local dn = cc.DrawNode:create()
local tri = {{x = 0, y = 0}, {x = 10, y = 0}, {x = 0, y = 10}}
local red = {r = 1, g = 0, b = 0, a = 1}
expect.equal(count(dn:drawSolidPoly(tri, 3, red)), 0, "drawSolidPoly yields nothing")
expect.equal(count(dn:drawPoly(tri, 3, true, red)), 0, "drawPoly yields nothing")
expect.equal(count(dn:drawPolygon(tri, 2.9, red, 1, red)), 0, "drawPolygon takes the count truncated")
expect.equal(count(dn:drawPoints(tri, 2, red)), 0, "drawPoints")
expect.equal(count(dn:drawPoints(tri, 2, 4, red)), 0, "drawPoints with a size")
expect.equal(count(dn:drawCardinalSpline(tri, 0.5, 10, red)), 0, "drawCardinalSpline")
expect.equal(count(dn:drawCatmullRom(tri, 10, red)), 0, "drawCatmullRom")
expect.equal(count(dn:drawSolidPoly(tri, "x", red)), 0, "a count that is no number ends the call")
local entry = "\n     argument #-1 is 'nil'; 'table' expected.\n"
for _, case in ipairs({
    {"cc.DrawNode:drawSolidPoly has wrong number of arguments: 3, was expecting 3 \n", dn.drawSolidPoly, tri, 0, red},
    {"cc.DrawNode:drawPoints has wrong number of arguments: 2, was expecting 3 \n", dn.drawPoints, tri, 2},
    {"cc.DrawNode:drawPoints has wrong number of arguments: 4, was expecting 3 \n", dn.drawPoints, tri, 0, 4, red},
    {"cc.DrawNode:drawPolygon has wrong number of arguments: 5, was expecting 5\n", dn.drawPolygon, tri, 0, red, 1, red},
    {"cc.DrawNode:drawPoly has wrong number of arguments: 3, was expecting 4 \n", dn.drawPoly, tri, 3, true},
    {"cc.DrawNode:drawCatmullRom has wrong number of arguments: 2, was expecting 3 \n", dn.drawCatmullRom, tri, 3},
    -- a count past the points fails at the entry after the last, before anything is made
    {"error in function 'tolua_duroz2d_DrawNode_drawPolygon'." .. entry, dn.drawPolygon, tri, 4, red, 1, red},
    {"error in function 'tolua_duroz2d_DrawNode_drawPolygon'." .. entry, dn.drawPolygon, tri, 1e9, red, 1, red},
    {"error in function 'lua_duroz2dx_DrawNode_drawSolidPoly'." .. entry, dn.drawSolidPoly, tri, 1e9, red},
    {"error in function 'lua_duroz2dx_DrawNode_drawSolidPoly'.\n     argument #2 is 'number'; 'table' expected.\n",
     dn.drawSolidPoly, 5, 3, red},
    {"error in function 'lua_duroz2dx_DrawNode_drawPoly'.\n     argument #2 is 'nil'; 'table' expected.\n",
     dn.drawPoly, nil, 3, true, red},
}) do
    expect.fails(case[1], case[2], dn, unpack(case, 3, table.maxn(case)))
end
expect.fails("invalid 'self' in function 'tolua_duroz2d_DrawNode_drawPolygon'\n", dn.drawPolygon, nil)
expect.fails("invalid 'self' in function 'lua_duroz2dx_DrawNode_drawPoints'", dn.drawPoints, nil)

-- Blend functions: the table form returns the object, the two numbers log and set.
local sprite = cc.Sprite:create()
expect.equal(sprite:setBlendFunc({src = 1, dst = 0}), sprite, "the table form returns the sprite")
expect.equal(count(sprite:setBlendFunc(1, 771)), 0, "the two-number form yields nothing")
expect.equal(sprite:getBlendFunc().dst, 771, "the two numbers set it")
sprite:setBlendFunc(770, "x")
expect.equal(sprite:getBlendFunc().src, 1, "a factor that is no number changes nothing")
local square = here .. "/../../samples/hello/res/square.png"
for _, object in ipairs({cc.SpriteBatchNode:create(square), cc.LayerColor:create(), dn,
                         cc.ParticleSystemQuad:createWithTotalParticles(4),
                         cc.MotionStreak:create(1, 2, 4, {r = 255, g = 255, b = 255}, square),
                         cc.AtlasNode:create(square, 8, 8, 4), cc.ParticleBatchNode:create(square)}) do
    object:setBlendFunc(0, 1)
    expect.equal(object:getBlendFunc().src .. "," .. object:getBlendFunc().dst, "0,1", tolua.type(object))
end
expect.fails("cc.Sprite:setBlendFunc has wrong number of arguments: 3, was expecting 1 \n",
             sprite.setBlendFunc, sprite, 1, 2, 3)
-- A sprite nothing holds: gone after this frame, its proxy stays.
local ghost = cc.Sprite:create()

-- Node forms.
local node = cc.Node:create()
node:setPosition(3, 4)
local x, y = node:getPosition(5, 6)
expect.equal(x .. "," .. y, "3,4", "getPosition ignores its numbers")
expect.equal(node:setContentSize(100, 50), node, "setContentSize of two numbers")
expect.equal(node:getContentSize().height, 50, "the size set")
node:setContentSize({})
expect.equal(node:getContentSize().width, 0, "an empty table is 0 by 0")
expect.equal(count(node:setContentSize("big")), 0, "a size that does not read yields nothing")
expect.equal(node:setAnchorPoint({x = 0.25, y = 1}), node, "setAnchorPoint of a table")
expect.equal(node:getAnchorPoint().x, 0.25, "the anchor set")
expect.equal(node:setAdditionalTransform({a = 1, b = 0, c = 0, d = 1, tx = 5, ty = 0}), node, "affine form")
expect.equal(node:setAdditionalTransform({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}), node, "matrix form")
expect.equal(node:setRotationQuat({x = 0, y = 0, z = 0, w = 1}), node, "setRotationQuat")
local fifteen = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0}
for _, case in ipairs({
    {"error in function 'tolua_duroz2d_Node_getPosition'.\n     argument #2 is 'string'; 'number' expected.\n",
     node.getPosition, "a"},
    {"cc.Node:getPosition function in Node has wrong number of arguments: 3, was expecting 0\n", node.getPosition, 1, 2, 3},
    {"cc.Node:setAdditionalTransform has wrong number of arguments: 1, was expecting 1 \n",
     node.setAdditionalTransform, fifteen},
    {"cc.Node:setAdditionalTransform has wrong number of arguments: 1, was expecting 1 \n",
     node.setAdditionalTransform, {a = 1, b = 0, c = 0, d = 1, tx = 5}},
    {"cc.Node:setRotationQuat has wrong number of arguments: 1, was expecting 1 \n", node.setRotationQuat, 5},
    {"cc.Node:setContentSize has wrong number of arguments: 3, was expecting 1 \n", node.setContentSize, 1, 2, 3},
}) do
    expect.fails(case[1], case[2], node, unpack(case, 3, table.maxn(case)))
end

-- A whole file; a name that resolves to nothing gives "".
local files = cc.FileUtils:getInstance()
expect.equal(files:getStringFromFile(here .. "/expect.lua"):sub(1, 2), "--", "a file read whole")
expect.equal(files:getStringFromFile("no/such/file.txt"), "", "a missing file is the empty text")
expect.fails("cc.FileUtils:getStringFromFile has wrong number of arguments: 1, was expecting 1\n",
             files.getStringFromFile, files, {})
expect.equal(tolua.type(cc.UserDefault:getInstance()), "cc.UserDefault", "the user defaults")

-- Texture parameters, batch descendants, sprites.
local batch = cc.SpriteBatchNode:create(here .. "/../../samples/hello/res/square.png")
local texture = batch:getTexture()
expect.equal(count(texture:setTexParameters(9729, 9729, 33071, 33071)), 0, "setTexParameters yields nothing")
expect.fails("'setTexParameters' function of Texture2D wrong number of arguments: 3, was expecting 4\n",
             texture.setTexParameters, texture, 1, 2, 3)
expect.equal(next(batch:getDescendants()), nil, "an empty batch has no descendants")
local child = cc.Sprite:createWithTexture(texture)
batch:addChild(child)
expect.equal(batch:getDescendants()[1], child, "the batch's sprite")
expect.equal(tolua.type(cc.Sprite:create(here .. "/../../samples/hello/res/square.png")), "cc.Sprite", "from a file")
local square = cc.Sprite:create(here .. "/../../samples/hello/res/square.png", {x = 0, y = 0, width = 8, height = 8})
expect.equal(square:getContentSize().width, 8, "from a file and a rectangle")
expect.fails("cc.Sprite:create has wrong number of arguments: 3, was expecting 2", cc.Sprite.create, cc.Sprite, 1, 2, 3)

-- Polygon information owned by its proxy, its fields, and sprites made from it.
local squarePng = here .. "/../../samples/hello/res/square.png"
local info = cc.AutoPolygon:generatePolygon(squarePng)
expect.equal(tolua.type(info), "cc.PolygonInfo", "a traced polygon")
expect.equal(info.filename, squarePng, "its file")
local polySprite = cc.Sprite:create(info)
expect.equal(tolua.type(polySprite), "cc.Sprite", "a sprite from polygon information")
expect.equal(polySprite:setPolygonInfo(info), polySprite, "setPolygonInfo returns the sprite")
expect.equal(polySprite:initWithPolygon(info), true, "initWithPolygon")
info.rect = {x = 1, y = 2, width = 3, height = 4}
local rect = info.rect
expect.equal(rect.x .. "," .. rect.y .. "," .. rect.width .. "," .. rect.height, "1,2,3,4", "the rectangle set")
expect.fails("error in function 'lua_duroz2dx_set_PolygonInfo_rect'.\n     argument #2 is 'number'; 'table' expected.\n",
             function() info.rect = 5 end)
expect.fails("cc.AutoPolygon:generatePolygon has wrong number of arguments: 5, was expecting 1\n ",
             cc.AutoPolygon.generatePolygon, cc.AutoPolygon, "a", {}, 1, 2, 3)
expect.fails("invalid arguments in function 'lua_duroz2dx_AutoPolygon_generatePolygon'",
             cc.AutoPolygon.generatePolygon, cc.AutoPolygon, {})
expect.fails("invalid arguments in function 'lua_duroz2dx_Sprite_setPolygonInfo'", polySprite.setPolygonInfo,
             polySprite, 5)
info = nil
collectgarbage()

-- GL programs: under the runner no shader builds, and the program is given all the same.
local program = cc.GLProgram:create("no.vsh", "no.fsh")
expect.equal(tolua.type(program), "cc.GLProgram", "a program made")
expect.equal(program:getProgram(), 0, "no GL name without a context")
expect.equal(count(program:setUniformLocationF32(1, 0.5)), 0, "one float")
expect.equal(count(program:setUniformLocationF32(1, 1, 2, 3, 4)), 0, "four floats")
expect.equal(program:setUniformLocationWithMatrix4fv(1, {1, 0, 0, 0, 0, 1, 0, 0}, 1), program, "a short matrix table")
expect.equal(program:setUniformLocationWith2iv(1, {3, 4}, 1), program, "two integers")
expect.equal(program:getUniform("none"), nil, "no such uniform")
expect.equal(program:getVertexAttrib(nil), nil, "the empty attribute name")
for _, case in ipairs({
    {" cc.GLProgram:setUniformLocationF32 has wrong number of arguments: 1, was expecting 2\n",
     program.setUniformLocationF32, 1},
    {"Parse params error in the lua_duroz2dx_GLProgram_setUniformLocationWith3iv",
     program.setUniformLocationWith3iv, 1, {1, 2, 3}, "x"},
    -- the value count in 64 bits: 2^30 matrices of 16 would wrap in 32
    {"Allocate matrixArry in the lua_duroz2dx_GLProgram_setUniformLocationWithMatrix4fv failed!",
     program.setUniformLocationWithMatrix4fv, 1, {}, 2 ^ 28},
    {"Allocate intArray in the lua_duroz2dx_GLProgram_setUniformLocationWith4iv failed!",
     program.setUniformLocationWith4iv, 1, {}, 16385},
    {"cc.GLProgram:getUniform has wrong number of arguments: 0, was expecting 1 \n", program.getUniform},
    {"error in function 'lua_duroz2dx_GLProgram_setUniformLocationWith2iv'.\n     argument #3 is 'number'; 'table' expected.\n",
     program.setUniformLocationWith2iv, 1, 5, 1},
}) do
    expect.fails(case[1], case[2], program, unpack(case, 3, table.maxn(case)))
end
expect.fails("cc.GLProgram:create wrong number of arguments: 1, was expecting 2\n", cc.GLProgram.create, cc.GLProgram, "v")
expect.fails("invalid 'self' in function 'tolua_duroz2d_GLProgram_getProgram'\n", program.getProgram, nil)

-- Class extensions.
local orbit = cc.OrbitCamera:create(1, 10, 0, 0, 0, 0, 0)
expect.equal(count(orbit:sphericalRadius(7, 8, 9)), 3, "sphericalRadius gives three numbers")
expect.equal(tolua.type(orbit:reverse()), "cc.ActionCamera", "a camera action reversed")
local font = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
expect.equal(tolua.type(cc.Label:createWithTTF("hi", font, 20)), "cc.Label", "the font-file form")
expect.equal(tolua.type(cc.Label:createWithTTF({fontFilePath = font, fontSize = 20}, "hi")), "cc.Label",
             "the configuration form")
expect.equal(cc.Label:createWithTTF({fontFilePath = font}, "hi"), nil, "a configuration without a size is size 0")
expect.fails("cc.Label:createWithTTF has wrong number of arguments: 1, was expecting 2\n ",
             cc.Label.createWithTTF, cc.Label, {})
local cache = director:getTextureCache()
expect.fails("cc.TextureCache:addImageAsync function of TextureCache has wrong number of arguments: 1, was expecting 2\n",
             cache.addImageAsync, cache, "x")
expect.equal(next(director:getOpenGLView():getAllTouches()), nil, "no touch on the screen")

-- Matrices.
local I = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}
local function same(a, b, what)
    expect.equal(#a, #b, what .. " length")
    for i = 1, #b do expect.near(a[i], b[i], what .. " [" .. i .. "]") end
end
local T = mat4_createTranslation(1, 2, 3)
same(T, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1}, "translation of three numbers")
same(mat4_createTranslation({x = 1, y = 2, z = 3}), T, "translation of a table")
same(mat4_getInversed(T), mat4_createTranslation(-1, -2, -3), "the inverse")
same(mat4_multiply(T, mat4_getInversed(T)), I, "a matrix times its inverse")
same(mat4_translate(I, {x = 1, y = 2, z = 3}), T, "the identity translated")
same(mat4_setIdentity(T), I, "setIdentity")
local R = mat4_createRotationZ(I, math.pi / 2)
local v = mat4_transformVector(R, {x = 1, y = 0, z = 0, w = 0})
expect.near(v.y, 1, "x turned a quarter about z")
local p = mat4_transformVector(T, 1, 1, 1, 1)
expect.equal(p.x .. "," .. p.y .. "," .. p.z .. "," .. tostring(p.w), "2,3,4,nil", "a point moves with w 1")
local d = mat4_transformVector(T, 1, 1, 1, 0)
expect.equal(d.x .. "," .. d.y .. "," .. d.z, "1,1,1", "a direction does not with w 0")
same(mat4_createRotation({x = 0, y = 0, z = 1}, math.pi / 2), R, "axis and angle")
local h = math.sqrt(0.5)
same(mat4_createRotation({x = 0, y = 0, z = h, w = h}), R, "a quaternion")
local S = {2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1}
local parts = mat4_decompose(mat4_multiply(mat4_multiply(T, R), S), {}, {}, {})
expect.near(parts.scale.x, 2, "scale of T R S")
expect.near(parts.rotation.w, h, "rotation of T R S")
expect.near(parts.translation.z, 3, "translation of T R S")
local only = mat4_decompose(R, nil, {}, nil)
expect.equal(only.scale == nil and only.translation == nil and only.rotation ~= nil, true, "the rotation alone")
expect.equal(count(mat4_decompose(R, nil, nil, nil)), 0, "nothing asked for")
local z = vec3_cross({x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0})
expect.equal(z.x .. "," .. z.y .. "," .. z.z, "0,0,1", "x cross y")
local z3 = vec3_cross({x = 1, y = 0, z = 0}, {x = 0, y = 1, z = 0}, {x = 9, y = 9, z = 9})
expect.equal(z3.z .. "," .. z3.x, "1,0", "the destination overwritten")
for _, case in ipairs({
    {mat4_multiply, {1, 2, 3}, I}, {mat4_translate, I, {}, 3}, {mat4_setIdentity, fifteen},
    {mat4_createRotationZ, fifteen, 1}, {mat4_transformVector, I}, {vec3_cross, {}, {}, {}, {}},
}) do
    expect.equal(count(case[1](unpack(case, 2, table.maxn(case)))), 0, "a form not taken gives nothing")
end
expect.fails("error in function 'tolua_duroz2d_Mat4_translate'.\n     argument #2 is '[no object]'; 'table' expected.\n",
             mat4_translate, I)
expect.fails("error in function 'mat4_decompose'.\n     argument #2 is '[no object]'; 'table' expected.\n",
             mat4_decompose, I)
expect.fails("error in function 'mat4_decompose'.\n     argument #2 is 'number'; 'table' expected.\n",
             mat4_decompose, I, 5, nil, nil)

-- Children by name.
local parent = cc.Node:create()
local named = cc.Node:create()
named:setName("hero")
parent:addChild(named)
expect.equal(cc.utils:findChildren(parent, "hero")[1], named, "a child by name")
expect.equal(next(cc.utils:findChildren(parent, "nobody")), nil, "no match")
expect.equal(next(cc.utils:findChildren(nil, "hero")), nil, "nil has no children")

-- Later frames: a screenshot, a texture load and a console command, each once.
local calls = {shot = 0, load = 0}
local done = {}
local socket = require("socket")
local console = director:getConsole()
expect.equal(console:addCommand({name = "echo", help = "says it back"}, function(fd, args)
    done.onMain = rawequal(cc.Director:getInstance(), director)
    console:send(fd, "echo:" .. args .. "\n")
end), console, "addCommand returns the console")
expect.equal(console:addCommand(5, function() end), console, "a number adds nothing")
expect.fails("cc.Console:addCommand has wrong number of arguments: 3, was expecting 2",
             console.addCommand, console, {}, function() end, 1)
expect.fails("cc.Console:wait has wrong number of arguments: 0, was expecting 1", console.wait, console)
local port = 47000 + math.random(0, 2000)
expect.equal(console:listenOnTCP(port), true, "the console listens")
local client = assert(socket.connect("127.0.0.1", port))
client:settimeout(0)
client:send("  nosuch  \n")
client:send("echo   two words  \n")
local answer = ""

cc.utils:captureScreen(function(ok, path)
    calls.shot = calls.shot + 1
    expect.equal(ok, false, "no GL context under the runner")
    expect.equal(path:sub(-8), "shot.png", "the path under the writable one")
end, "shot.png")
expect.equal(calls.shot, 0, "the screenshot waits for a frame")
cache:addImageAsync(here .. "/../../samples/scene-nodes/res/square.png", function(tex)
    calls.load = calls.load + 1
    expect.equal(tolua.type(tex), "cc.Texture2D", "the texture loaded")
end)
expect.equal(calls.load, 0, "the load answers on a later frame")

-- Frames under the runner take no time: the console's thread gets seconds.
local started = socket.gettime()
local entry
entry = director:getScheduler():scheduleScriptFunc(function()
    local data, err, partial = client:receive("*l")
    local got = data or partial
    if got and got ~= "" then answer = answer .. got .. "|" end
    if tolua.isnull(ghost) and not done.ghost then
        done.ghost = true
        expect.fails("invalid 'self' in function 'tolua_duroz2dx_setBlendFunc'\n", ghost.setBlendFunc, ghost, 1, 2)
    end
    if done.ghost and calls.shot == 1 and calls.load == 1 and answer:find("echo:two words|", 1, true) then
        director:getScheduler():unscheduleScriptEntry(entry)
        expect.equal(answer:sub(1, 25), "Unknown command 'nosuch'.", "an unknown name answers one line")
        expect.equal(done.onMain, true, "the command ran on the main thread")
        client:close()
        console:stop()
        print("hand_written: ok")
        director:endToLua()
    elseif socket.gettime() - started > 10 then
        director:getScheduler():unscheduleScriptEntry(entry)
        error("later frames: shot " .. calls.shot .. ", load " .. calls.load .. ", answer " .. answer)
    end
end, 0, false)
