-- cc.Scheduler, cc.Timer and cc.AsyncTaskPool: what scripts reach of them.
local expect = require("expect")
local director = cc.Director:getInstance()
local scheduler = director:getScheduler()

expect.equal(scheduler:setTimeScale(0.5), scheduler, "setTimeScale returns the scheduler")
expect.equal(scheduler:getTimeScale(), 0.5, "the time scale")
scheduler:setTimeScale(1)
expect.equal(scheduler:removeAllFunctionsToBePerformedInDurozThread(), scheduler, "the queue is emptied")
expect.fails("cc.Scheduler:Scheduler has wrong number of arguments: 1, was expecting 0 \n", cc.Scheduler.new, cc.Scheduler, 1)
expect.fails("cc.Scheduler:Scheduler has wrong number of arguments: -1, was expecting 0 \n", cc.Scheduler.new)
local own = cc.Scheduler:new()
expect.equal(tolua.type(own), "cc.Scheduler", "a scheduler of its own")
scheduler:retain()  -- the director lets go of it
expect.equal(director:setScheduler(own), director, "handed to the director")
expect.equal(director:getScheduler(), own, "the director's now")
director:setScheduler(scheduler)
scheduler:release()
expect.fails("invalid arguments in function 'lua_duroz2dx_Director_setScheduler'", director.setScheduler, director, nil)

local pool = cc.AsyncTaskPool:getInstance()
expect.equal(rawequal(pool, cc.AsyncTaskPool:getInstance()), true, "one proxy for the singleton")
expect.fails("cc.AsyncTaskPool:getInstance has wrong number of arguments: 1, was expecting 0\n ",
             cc.AsyncTaskPool.getInstance, cc.AsyncTaskPool, 0)
expect.fails("invalid arguments in function 'lua_duroz2dx_AsyncTaskPool_stopTasks'", pool.stopTasks, pool, {})
expect.equal(pool:stopTasks(0), pool, "stopTasks returns the pool")
expect.equal(pool:stopTasks(99), pool, "an unknown type is refused by the engine, not a crash")
local mine = cc.AsyncTaskPool:new()
expect.equal(tolua.type(mine), "cc.AsyncTaskPool", "a pool of its own")
mine = nil
collectgarbage()
print("scheduler and pool: ok")
