-- One GET through cc.XMLHttpRequest of a body without a length that goes on
-- for 1 GiB, from the loopback HTTP server of duroz-loopback-serve; prints
-- one line "endless STATUS BYTES SECONDS".
local url = assert(os.getenv("DUROZ_HTTP_URL"), "run under duroz-loopback-serve") .. "/endless/1073741824"
local gettime = require("socket").gettime
local begin = gettime()
local xhr = cc.XMLHttpRequest:new()
xhr:registerScriptHandler(function()
    print(string.format("endless %d %d %.2f", xhr.status, #xhr.responseText, gettime() - begin))
    cc.Director:getInstance():endToLua()
end)
-- The runner steps frames as fast as it can: a millisecond each leaves the
-- transfer time to end within the frames given.
cc.Director:getInstance():getScheduler():scheduleScriptFunc(function() runner.sleep(0.001) end, 0, false)
xhr:open("GET", url)
xhr:send()
