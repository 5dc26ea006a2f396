-- 2,000 GETs of 1 KiB through cc.XMLHttpRequest, 8 in flight, against the
-- loopback HTTP server of duroz-loopback-serve; prints one line
-- "xhr ours REQUESTS SECONDS".
local total, inFlight = 2000, 8
local url = assert(os.getenv("DUROZ_HTTP_URL"), "run under duroz-loopback-serve") .. "/bytes/1024"
local gettime = require("socket").gettime
local started, finished = 0, 0
local begin = gettime()

local function startOne()
    started = started + 1
    local xhr = cc.XMLHttpRequest:new()
    xhr:registerScriptHandler(function()
        assert(xhr.status == 200 and #xhr.responseText == 1024, "a 1 KiB answer")
        xhr:unregisterScriptHandler()
        finished = finished + 1
        if started < total then
            startOne()
        elseif finished == total then
            print(string.format("xhr ours %d %.4f", total, gettime() - begin))
            cc.Director:getInstance():endToLua()
        end
    end)
    xhr:open("GET", url)
    xhr:send()
end

for _ = 1, inFlight do
    startOne()
end
