-- Shared by the runner's scripts: checks that end the run with a message
-- naming what differed.
local expect = {}

function expect.equal(got, want, what)
    if got ~= want then
        error(string.format("%s: got %s, want %s", what, tostring(got), tostring(want)), 2)
    end
end

function expect.near(got, want, what)
    if math.abs(got - want) > 1e-3 then
        error(string.format("%s: got %s, want %s", what, tostring(got), tostring(want)), 2)
    end
end

-- The call fails with exactly this message (tolua++ and luaL_error
-- messages carry no position prefix when raised from C).
function expect.fails(message, f, ...)
    local ok, err = pcall(f, ...)
    if ok then
        error("expected the failure: " .. message, 2)
    end
    if err ~= message then
        error(string.format("wrong failure:\n got  [%s]\n want [%s]", tostring(err), message), 2)
    end
end

-- The call fails with a message that begins so.
function expect.failsWith(prefix, f, ...)
    local ok, err = pcall(f, ...)
    if ok then
        error("expected a failure beginning: " .. prefix, 2)
    end
    if string.sub(tostring(err), 1, #prefix) ~= prefix then
        error(string.format("wrong failure:\n got  [%s]\n want [%s...]", tostring(err), prefix), 2)
    end
end

return expect
