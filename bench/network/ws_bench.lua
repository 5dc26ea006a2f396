-- 10,000 echoes of 64-byte texts through one cc.WebSocket, 64 in flight,
-- against the loopback WebSocket server of duroz-loopback-serve; prints
-- one line "ws ours ECHOES SECONDS".
local total, inFlight = 10000, 64
local url = assert(os.getenv("DUROZ_WS_URL"), "run under duroz-loopback-serve") .. "/echo"
local gettime = require("socket").gettime
local text = string.rep("e", 64)
local sent, echoed, begin = 0, 0, 0
local ws = cc.WebSocket:create(url)

local function sendOne()
    sent = sent + 1
    ws:sendString(text)
end

ws:registerScriptHandler(function()
    begin = gettime()
    for _ = 1, inFlight do
        sendOne()
    end
end, 0)
ws:registerScriptHandler(function(message)
    assert(#message == 64, "a 64-byte echo")
    echoed = echoed + 1
    if sent < total then
        sendOne()
    elseif echoed == total then
        print(string.format("ws ours %d %.4f", total, gettime() - begin))
        ws:close()
    end
end, 1)
ws:registerScriptHandler(function() cc.Director:getInstance():endToLua() end, 2)
ws:registerScriptHandler(function() error("the WebSocket bench lost its connection") end, 3)
