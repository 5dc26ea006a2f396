-- The network objects end to end, against the loopback servers that
-- duroz-loopback-serve starts: JSON through cc.XMLHttpRequest and through
-- socket.http without a search path, text and binary through a
-- cc.WebSocket echo, and all four WebSocket handlers.
local expect = require("expect")
local httpBase = assert(os.getenv("DUROZ_HTTP_URL"), "run under duroz-loopback-serve")
local wsBase = assert(os.getenv("DUROZ_WS_URL"), "run under duroz-loopback-serve")
local jsonUrl = httpBase .. "/data.json"
local jsonText = '{"greeting": "hello", "count": 3}'

local finished = {}
local function finish(part)
    finished[part] = true
    if finished.xhr and finished.echo and finished.refused then
        print("network_objects: ok")
        cc.Director:getInstance():endToLua()
    end
end

-- LuaSocket from package.preload alone.
package.path = ""
package.cpath = ""
local body, code = require("socket.http").request(jsonUrl)
expect.equal(code, 200, "socket.http's status")
expect.equal(body, jsonText, "socket.http's body")

local xhr = cc.XMLHttpRequest:new()
xhr:open("GET", jsonUrl)
expect.equal(xhr.responseType, 4, "a .json URL's response type")
xhr:registerScriptHandler(function()
    expect.equal(xhr.status, 200, "the request's status")
    expect.equal(xhr.readyState, 4, "the request's ready state")
    expect.equal(xhr.response, jsonText, "the JSON response")
    expect.equal(xhr:getResponseHeader("Content-Type"), " application/json\r", "the content type")
    finish("xhr")
end)
xhr:send()

local heard = {}
local echo = cc.WebSocket:create(wsBase .. "/echo")
echo:registerScriptHandler(function()
    heard[#heard + 1] = "open"
    echo:sendString("text echo")
    echo:sendString("bin\0ary")
end, 0)
echo:registerScriptHandler(function(message)
    if type(message) == "table" then
        heard[#heard + 1] = "binary:" .. table.concat(message, ",")
        echo:close()
    else
        heard[#heard + 1] = "text:" .. message
    end
end, 1)
echo:registerScriptHandler(function()
    heard[#heard + 1] = "close"
    expect.equal(table.concat(heard, " "), "open text:text echo binary:98,105,110,0,97,114,121 close", "the echo")
    expect.equal(echo:getReadyState(), 3, "closed")
    finish("echo")
end, 2)
echo:registerScriptHandler(function() error("the echo failed") end, 3)

local refusedHeard = {}
local refused = cc.WebSocket:create(wsBase .. "/status/403")
refused:registerScriptHandler(function() refusedHeard[#refusedHeard + 1] = "error" end, 3)
refused:registerScriptHandler(function()
    refusedHeard[#refusedHeard + 1] = "close"
    expect.equal(table.concat(refusedHeard, " "), "error close", "a refused handshake")
    finish("refused")
end, 2)
