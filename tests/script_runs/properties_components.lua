-- A property file read through cc.Properties, and a script component whose
-- update runs each frame through the node that holds it. Writes its files
-- into the scratch directory the test gives as DUROZ_SCRATCH.
local expect = require("expect")
local dir = assert(os.getenv("DUROZ_SCRATCH"), "DUROZ_SCRATCH names a scratch directory") .. "/"

local function write(name, text)
    local file = assert(io.open(dir .. name, "wb"))
    file:write(text)
    file:close()
    return dir .. name
end

-- The file's namespaces, by id and by name, and its typed values.
local level = write("level.properties", [[
// the first level
title = The cellar
$enemySpeed = 1.5
level cellar
{
    size = 20, 12
    enemy bat
    {
        speed = ${enemySpeed}
        hp 3
    }
    enemy rat : bat
    {
        hp = 5
        /* rats bite */ bites
    }
}
]])
local root = cc.Properties:createNonRefCounted(level)
expect.equal(tolua.type(root), "cc.Properties", "the file reads")
expect.equal(root:getString("title"), "The cellar", "a root value")
local cellar = root:getNamespace("cellar")
expect.equal(cellar:getNamespace(), "level", "the namespace's name")
expect.equal(cellar:getType("size"), 3, "two numbers make a VECTOR2")
local rat = cellar:getNamespace("rat")
expect.equal(rat:getInt("hp"), 5, "its own value")
expect.equal(rat:getString("speed"), "1.5", "inherited, through the root's variable")
expect.equal(rat:exists("bites"), true, "a bare key")
expect.equal(cellar:getNamespace("enemy", true):getId(), "bat", "found by name")
local ids = {}
local space = cellar:getNextNamespace()
while space do
    ids[#ids + 1] = space:getId()
    space = cellar:getNextNamespace()
end
expect.equal(table.concat(ids, ","), "bat,rat", "namespaces in file order")
expect.equal(cc.Properties:createNonRefCounted(write("broken.properties", "a {\n")), nil, "an unclosed namespace")

-- A component that counts its frames, added to a node of the running scene.
write("counter.lua", [[
local counter = {frames = 0}
function counter.onEnter(component) counter.entered = true end
function counter.update(component, dt)
    counter.frames = counter.frames + 1
    if counter.frames == 2 then
        assert(counter.entered, "entered before the first update")
        assert(math.abs(dt - 1 / 60) < 1e-6, "a frame's time")
        print("properties_components: ok")
    end
end
return counter
]])
cc.FileUtils:getInstance():addSearchPath(dir)
local component = cc.ComponentLua:create("counter.lua")
expect.equal(component:getScriptObject().frames, 0, "not updated yet")
local node = cc.Node:create()
expect.equal(node:addComponent(component), true, "the node takes the component")
runnerScene:addChild(node)
