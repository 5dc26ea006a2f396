-- An error raised in a nested function: exit 1 with the traceback.
local function deeper()
    error("raised on purpose")
end
deeper()
