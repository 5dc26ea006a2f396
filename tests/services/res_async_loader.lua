-- The entry script of a launched project: the resource loader's bindings
-- answer misuse with their own messages, answer at once what needs no load,
-- and queue a load of "solid.png" (under "res/") whose answer lands in
-- `answers`. Ends with "loader bindings: ok" once every check held.
local expect = require("expect")

-- Every answer as "id,success,name", in the order they came.
answers = {}
local function answer(id, success, name)
    answers[#answers + 1] = table.concat({tostring(id), tostring(success), name}, ",")
end
ScriptCallback:registerScriptFunc(7301, answer)
local function callback(id)
    return ScriptCallback:create(7301, 0, id)
end

local loader = ResAsyncLoader:getInstance()
expect.equal(tolua.type(loader), "ResAsyncLoader", "the loader's proxy")
expect.equal(ResAsyncLoader:getInstance(), loader, "one loader")
local node = cc.Node:create()

-- Wrong counts: statics end their message in a line break and a blank,
-- methods in a blank and a line break.
expect.fails("ResAsyncLoader:getInstance has wrong number of arguments: 1, was expecting 0\n ",
             ResAsyncLoader.getInstance, ResAsyncLoader, 1)
expect.fails("ResAsyncLoader:removeTask has wrong number of arguments: 0, was expecting 1 \n",
             loader.removeTask, loader)
expect.fails("ResAsyncLoader:addLuaTask has wrong number of arguments: 3, was expecting 4 \n",
             loader.addLuaTask, loader, node, "", "")

-- A number where the loader belongs; a static called with a dot.
expect.fails("error in function 'lua_brinmar_engine_ResAsyncLoader_addLuaTask'.\n"
             .. "     argument #1 is 'number'; 'ResAsyncLoader' expected.\n",
             loader.addLuaTask, 5, node, "", "", callback(1))
expect.fails("error in function 'lua_brinmar_engine_ResAsyncLoader_destroyInstance'.\n"
             .. "     argument #1 is '[no object]'; 'ResAsyncLoader' expected.\n", ResAsyncLoader.destroyInstance)

-- A boolean is no name, and a callback is no node.
expect.fails("invalid arguments in function 'lua_brinmar_engine_ResAsyncLoader_addLuaTask'",
             loader.addLuaTask, loader, node, true, "", callback(1))
expect.fails("invalid arguments in function 'lua_brinmar_engine_ResAsyncLoader_removeTask'",
             loader.removeTask, loader, callback(1))

-- Nothing to load: answered inside the call, which returns the loader.
expect.equal(loader:addLuaTask(node, "", "", callback(2)), loader, "addLuaTask returns the loader")
expect.equal(answers[1], "2,false,", "an empty image name does not resolve")
loader:addLuaTask(node, "missing.plist", "", callback(3))
expect.equal(answers[2], "3,false,", "an unresolved plist is answered with its empty full path")
loader:addLuaTask(node, "", "missing.png", callback(4))
expect.equal(answers[3], "4,false,missing.png", "a missing image is answered with its name")
loader:addLuaTask(nil, "", "solid.png", callback(5))
expect.equal(answers[4], "5,false," .. cc.FileUtils:getInstance():fullPathForFilename("solid.png"),
             "no target, no load")
expect.equal(loader:addLuaTask(node, "", "", nil), loader, "no callback, nobody to answer")
expect.equal(#answers, 4, "four answers so far")
expect.equal(loader:removeTask(nil), loader, "removeTask returns the loader")

-- A destroyed loader is forgotten: the next one is new.
expect.equal(ResAsyncLoader:destroyInstance(), ResAsyncLoader, "a void static returns its class")
local fresh = ResAsyncLoader:getInstance()
expect.equal(rawequal(fresh, loader), false, "a new loader after destroyInstance")

-- A real load: answered on a later frame, never inside the call.
target = cc.Node:create()
fresh:addLuaTask(target, "", "solid.png", callback(6))
expect.equal(#answers, 4, "a load is not answered inside the call")

print("loader bindings: ok")
