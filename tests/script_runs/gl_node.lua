-- A cc.GLNode in the runner's scene: its draw handler runs in every frame
-- the scene is drawn, with the node's transform and the draw's flags. Run
-- for 2 frames; without a GL context the gl functions answer as a GL
-- writing nothing would.
local expect = require("expect")

local node = cc.GLNode:create()
node:setPosition(30, 40)
node:setScale(2)
runnerScene:addChild(node)

local draws = {}
node:registerScriptDrawHandler(function(transform, flags)
    expect.equal(#transform, 16, "the transform's numbers")
    expect.equal(type(flags), "number", "the flags")
    -- No context under the runner: what a GL writing nothing gives.
    expect.equal(gl._createBuffer(), 0, "a name without a context")
    cc.DrawPrimitives.drawSolidCircle({x = 0, y = 0}, 10, 0, 16, 1, 1)
    draws[#draws + 1] = transform
    if #draws == 2 then
        expect.equal(draws[1] ~= draws[2], true, "a fresh table each frame")
        for _, m in ipairs(draws) do
            expect.equal(m[1], 2, "the scale")
            expect.equal(m[13], 30, "x of the translation")
            expect.equal(m[14], 40, "y of the translation")
            expect.equal(m[16], 1, "the last element")
        end
        print("gl_node: ok")
    end
end)

