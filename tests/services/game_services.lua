-- The entry script of a launched project: the game services are Lua globals
-- with their functions, and their bindings answer misuse with their own
-- messages. Ends with "game services: ok" once every check held.
local expect = require("expect")

local classes = {
    ResAsyncLoader = {"addLuaTask", "removeTask", "destroyInstance", "getInstance"},
    HttpModule = {"cancelAllRequest", "setTimeoutForConnect", "setTimeoutForRead", "cancelRequest",
                  "createHttpProgress", "sendRequest", "getInstance"},
    HttpCrypto = {"new"},
    PackagerManager = {"unloadPackage", "unloadAllPackage", "unpackZipFile", "loadPackage",
                       "setTextureAutoScaleLevel"},
    GameEngine = {"getPackageManager", "registerLuaEventHandler", "getPluginSlot", "destroyInstance", "getInstance"},
    PluginSlot = {"onCommandResult", "getPluginRequestCode", "getPlugin", "destoryInstance", "getInstance"},
    StandardPlugin = {"initPlugin", "checkPluginFunc", "changeConfigs", "getPluginInfo", "setDebugMode",
                      "sendCommand"},
    CryptoData = {"new", "changeValue", "getValue", "setValue"},
    HttpProgress = {"setParam", "getResponseLength", "cancel", "getResponseString", "isSuccess", "getUrl",
                    "setCrypto", "setScriptCallback", "setDownloadPath", "getResponseCode", "isCanceled",
                    "getDownloadPath"},
    NativeAlert = {"onButtonIndex", "show", "createAlert"},
    Native = {"clearLocalNotification", "openURL", "sendEmail", "getDeviceId", "postNotification",
              "pasteBoardString", "getDeviceInfo"},
    ScriptCallback = {"registerScriptFunc", "create"},
}
-- A class's own functions: those in its class metatable, not its bases'.
local function own(class, fn) return rawget(getmetatable(class), fn) end
for name, functions in pairs(classes) do
    expect.equal(type(_G[name]), "table", name .. " is a global class table")
    expect.equal(rawget(_G[name], ".isclass"), true, name .. " is marked as a class table")
    for _, fn in ipairs(functions) do
        expect.equal(type(own(_G[name], fn)), "function", name .. "." .. fn)
    end
end
-- The game's scene-node classes are globals beside them.
expect.equal(type(rawget(_G, "VekSprite")), "table", "the scene-node classes are registered at launch")
-- Classes whose Lua base is cc.Ref are made by their services, never by "new".
expect.equal(own(HttpProgress, "new"), nil, "HttpProgress has no new")
expect.equal(own(ScriptCallback, "new"), nil, "ScriptCallback has no new")
expect.equal(HttpProgress.new, nil, "nor has cc.Ref")
expect.equal(tolua.type(GameEngine:getInstance()), "GameEngine", "the game engine's proxy")
expect.equal(tolua.type(GameEngine:getInstance():getPackageManager()), "PackagerManager", "its package manager")
expect.equal(tolua.type(GameEngine:getInstance():getPluginSlot()), "PluginSlot", "its plugin slot")
expect.equal(tolua.type(HttpModule:getInstance()), "HttpModule", "the HTTP module")

-- Wrong counts: statics end their message in a line break and a blank,
-- methods in a blank and a line break.
expect.fails("GameEngine:getInstance has wrong number of arguments: 1, was expecting 0\n ",
             GameEngine.getInstance, GameEngine, 1)
local progress = HttpModule:getInstance():createHttpProgress(false, false, 0, "http://127.0.0.1:9/")
expect.fails("HttpProgress:cancel has wrong number of arguments: 1, was expecting 0 \n", progress.cancel, progress, 1)

-- A number where the object belongs.
local store = CryptoData:new(4)
expect.fails("error in function 'lua_brinmar_engine_CryptoData_getValue'.\n"
             .. "     argument #1 is 'number'; 'CryptoData' expected.\n", store.getValue, 5, 0)
-- A static called with a dot misses its class table.
expect.fails("error in function 'lua_brinmar_engine_GameEngine_getInstance'.\n"
             .. "     argument #1 is '[no object]'; 'GameEngine' expected.\n", GameEngine.getInstance)

-- A boolean is no package name; nil reads as the empty one.
local packages = GameEngine:getInstance():getPackageManager()
expect.fails("invalid arguments in function 'lua_brinmar_engine_PackagerManager_loadPackage'",
             packages.loadPackage, packages, true)
expect.equal(packages:loadPackage(nil), false, "no package of the empty name")

-- The key alone decides: a missing function maps the key to no handler,
-- and a table key is refused after the function has been stored.
expect.equal(ScriptCallback:registerScriptFunc(7, nil), ScriptCallback, "a void static returns its class")
expect.fails("invalid arguments in function 'lua_brinmar_engine_ScriptCallback_registerScriptFunc'",
             ScriptCallback.registerScriptFunc, ScriptCallback, {}, function() end)

-- Methods without a result return their object, so calls chain.
expect.equal(store:setValue(1, 9), store, "setValue returns the store")
expect.equal(store:setValue(2, 5):getValue(1), 9, "chained on the same store")
expect.equal(store:changeValue(2, -7), -2, "changeValue gives the new value")
expect.equal(progress:setParam("a", "1"), progress, "setParam returns the progress")
expect.equal(progress:getUrl(), "http://127.0.0.1:9/", "the URL as given before the send")
expect.equal(progress:isCanceled(), false, "not canceled")
expect.equal(progress:getResponseCode(), 0, "no response yet")
expect.equal(progress:setCrypto(HttpCrypto:new(3, 4)), progress, "setCrypto returns the progress")
expect.equal(progress:setCrypto(nil), progress, "nil sends the parameters plain again")

-- The plugin slot: no plugin on this platform; a request code per callback.
local slot = PluginSlot:getInstance()
expect.equal(slot:getPlugin("anything"), nil, "no plugin here")
expect.equal(slot:getPluginRequestCode(nil), -1, "no code for no callback")

print("game services: ok")
