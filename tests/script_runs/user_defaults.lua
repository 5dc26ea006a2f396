-- One step of a game's life with cc.UserDefault, chosen by DUROZ_PHASE:
-- "write" stores typed values and odd keys, flushes, then sets one more
-- value without flushing; "read" finds all of them in a later run;
-- "rewrite" changes a value and flushes; "empty" finds a store that
-- started empty.
local expect = require("expect")
local phase = assert(os.getenv("DUROZ_PHASE"), "DUROZ_PHASE names the step")
local ud = cc.UserDefault:getInstance()
local odd = {"a key with blanks", "<&>\"'", "tab\tline\nreturn\r", "ünïcødé ✓ 𝄞"}

if phase == "write" then
    ud:setIntegerForKey("int", -42):setBoolForKey("bool", true):setFloatForKey("float", 0.25)
    ud:setDoubleForKey("double", 0.1):setStringForKey("string", "text")
    for i, key in ipairs(odd) do
        ud:setStringForKey(key, key .. " " .. i)
    end
    ud:flush()
    ud:setIntegerForKey("unflushed", 7)
elseif phase == "read" then
    expect.equal(ud:getIntegerForKey("int"), -42, "an integer")
    expect.equal(ud:getBoolForKey("bool"), true, "a boolean")
    expect.equal(ud:getFloatForKey("float"), 0.25, "a float")
    expect.equal(ud:getDoubleForKey("double"), 0.1, "a double, every digit")
    expect.equal(ud:getStringForKey("string"), "text", "a string")
    for i, key in ipairs(odd) do
        expect.equal(ud:getStringForKey(key), key .. " " .. i, "an odd key")
    end
    expect.equal(ud:getIntegerForKey("unflushed"), 7, "a value set without flush survives a normal end")
elseif phase == "rewrite" then
    ud:setStringForKey("string", "changed"):flush()
elseif phase == "empty" then
    expect.equal(ud:getIntegerForKey("int", -1), -1, "the store starts empty")
    ud:setIntegerForKey("int", 1):flush()
end
print("user_defaults " .. phase .. ": ok")
