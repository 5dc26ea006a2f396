-- Files through cc.FileUtils: written and read back, values as plists,
-- and the binding's edge cases. Works in a directory of its own under the
-- writable path, given by the test as DUROZ_SCRATCH.
local expect = require("expect")
local files = cc.FileUtils:getInstance()
local dir = assert(os.getenv("DUROZ_SCRATCH"), "DUROZ_SCRATCH names a scratch directory") .. "/files/"

expect.equal(files:createDirectory(dir), true, "the directory is made")
expect.equal(files:isDirectoryExist(dir), true, "and exists")
local path = dir .. "note.txt"
expect.equal(files:writeStringToFile("hello, file", path), true, "a text is written")
expect.equal(files:isFileExist(path), true, "the file exists")
expect.equal(files:getStringFromFile(path), "hello, file", "and reads back")
expect.equal(files:getFileSize(path), 11, "eleven bytes")
expect.equal(files:getFileExtension(path), ".txt", "its extension")

-- A zero byte does not end the file early.
expect.equal(files:writeStringToFile("ab\0cd", path), true, "a text with a zero byte is written")
expect.equal(files:getFileSize(path), 5, "whole")
-- A write that cannot happen says so.
expect.equal(files:writeStringToFile("x", dir .. "missing/deeper/note.txt"), false, "a failed write reports it")

-- Value maps and vectors.
local mapPath = dir .. "map.plist"
expect.equal(files:writeValueMapToFile({name = "duroz", level = 3}, mapPath), true, "a map is written")
local map = files:getValueMapFromFile(mapPath)
expect.equal(map.name, "duroz", "the map's text")
expect.equal(map.level, 3, "the map's number")
local vecPath = dir .. "vec.plist"
expect.equal(files:writeValueVectorToFile({"a", "b"}, vecPath), true, "a vector is written")
local vec = files:getValueVectorFromFile(vecPath)
expect.equal(#vec, 2, "two elements")
expect.equal(next(files:getValueMapFromFile(dir .. "none.plist")), nil, "a missing file gives an empty table")

-- A size beyond the string is cut to the string.
local xml = files:getStringFromFile(mapPath)
local fromData = files:getValueMapFromData(xml, #xml + 100000)
expect.equal(fromData.name, "duroz", "the data read within its string")

-- Renames and removal.
local moved = dir .. "moved.txt"
expect.equal(files:renameFile(path, moved), true, "renamed by two paths")
expect.equal(files:renameFile(dir, "moved.txt", "back.txt"), true, "renamed by directory and names")
expect.equal(files:removeFile(dir .. "back.txt"), true, "removed")
expect.equal(files:isFileExist(dir .. "back.txt"), false, "gone")

-- Search paths: the table is a copy until it is handed back.
local paths = files:getSearchPaths()
paths[#paths + 1] = dir
expect.equal(#files:getSearchPaths(), #paths - 1, "the engine's list is unchanged")
files:setSearchPaths(paths)
expect.equal(#files:getSearchPaths(), #paths, "until it is set")
expect.equal(files:addSearchPath(dir .. "more"), files, "addSearchPath returns the receiver")

-- The binding's messages.
expect.fails("cc.FileUtils:getInstance has wrong number of arguments: 1, was expecting 0\n ", cc.FileUtils.getInstance, cc.FileUtils, 1)
expect.failsWith("error in function 'lua_duroz2dx_FileUtils_isFileExist'.", cc.FileUtils.isFileExist, cc.FileUtils, path)
expect.fails("cc.FileUtils:renameFile has wrong number of arguments: 1, was expecting 3 \n", files.renameFile, files, "a")
expect.fails("cc.FileUtils:renameFile has wrong number of arguments: 2, was expecting 3 \n", files.renameFile, files, "a", {})
expect.fails("invalid arguments in function 'lua_duroz2dx_FileUtils_addSearchPath'", files.addSearchPath, files, "a", 1)
expect.fails("cc.FileUtils:addSearchPath has wrong number of arguments: 0, was expecting 1 \n", files.addSearchPath, files)
expect.fails("cc.FileUtils:loadFilenameLookupDictionaryFromFile has wrong number of arguments: 0, was expecting 1 \n",
             files.loadFilenameLookup, files)
expect.equal(files:isFileExist(12345), false, "a number is taken as its text")

-- After the singleton goes, an old proxy reads as null.
local old = files
cc.FileUtils:destroyInstance()
expect.equal(tolua.isnull(old), true, "the old proxy is null")
expect.fails("invalid 'cobj' in function 'lua_duroz2dx_FileUtils_isFileExist'", old.isFileExist, old, "x")
local fresh = cc.FileUtils:getInstance()
expect.equal(tolua.isnull(fresh), false, "a new instance has a live proxy")
expect.equal(fresh:removeDirectory(dir), true, "the scratch files go")

local pool = cc.AsyncTaskPool:getInstance()
cc.AsyncTaskPool:destroyInstance()
expect.equal(tolua.isnull(pool), true, "the old task pool proxy is null")
print("file utils: ok")
