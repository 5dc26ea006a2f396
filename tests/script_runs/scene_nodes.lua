-- The game's scene-node classes as Lua globals: their registration, HSL
-- values through every kind of node, the sprite's custom geometry, tile
-- mode of the batch node, and the messages of their misuse.
local expect = require("expect")

local here = string.match(debug.getinfo(1, "S").source, "^@?(.*)/[^/]*$")
local image = here .. "/../../samples/hello/res/square.png"
local texture = cc.Director:getInstance():getTextureCache():addImage(image)

-- Registration: class tables with their Lua bases, in the order that lets
-- a subclass find its base.
for _, name in ipairs({"ActionSequence", "VekHSLNode", "VekSpriteBatchNode", "MemoryPool", "TouchNode",
                       "ActionSpawn", "ActionShake", "VekDrawControlNode", "VekShaderNode", "ActionRemove",
                       "VekHSLNodeRGBA", "EffectMaker", "VekSprite", "ButtonNode", "ActionCarry",
                       "VekParticleNode", "ScrollNode", "VekLabel", "VekLabelFont", "VekTextFieldTTF"}) do
    expect.equal(type(_G[name]), "table", name .. " is a global class table")
end

-- HSL values: own values read back as set, the low 16 bits signed.
local hsl = VekHSLNode:new()
expect.equal(tolua.type(hsl), "VekHSLNode", "a plain HSL mixin")
expect.equal(hsl:setHValue(-30), hsl, "a setter returns its object")
expect.equal(hsl:getHValue(), -30, "the hue as set")
hsl:setHValue(65536 - 30)
expect.equal(hsl:getHValue(), -30, "the hue's low 16 bits, signed")
hsl:updateHSLParent(10, 20, 30):setSValue(5):setLValue(-7)
-- What "new" made is its proxy's: the collector deletes it.
VekHSLNode:new():setHValue(5)
collectgarbage("collect")
expect.equal(hsl:getSValue(), 5, "the own saturation, whatever the parent's")
expect.equal(hsl:getLValue(), -7, "the own lightness")

local sprite = VekSprite:create(image)
expect.equal(tolua.type(sprite), "VekSprite", "a VekSprite proxy")
expect.equal(sprite:getTexture(), texture, "its image from the texture cache")
expect.equal(sprite:setHValue(30), sprite, "VekSprite:setHValue returns the sprite")
local container = VekHSLNodeRGBA:create()
container:addChild(sprite)
expect.equal(VekHSLNode:recurSetHSL(container, 10, 0, 0, 300), VekHSLNode, "recurSetHSL returns the class table")

-- Geometry through the bindings.
sprite:setProcess(true, 0.5):setScale9mode(2):setScale9mode(2, 2, 2, 2):setScale9mode(0)
sprite:setCustomModeNumber(5)
sprite:setCustomPoint(0, 0.5, 0, 0.5, 0)
sprite:setCustomPoint(9, 0, 0, 0, 0)  -- outside the points: refused, logged
sprite:clearDatas()
sprite:setScaleContentSize(8, 32, false)

-- A pending background load: the sprite has its target size, no texture.
local async = VekSprite:create(image .. "", true)
expect.equal(tolua.type(async), "VekSprite", "an asynchronous sprite of a cached image is made at once")

-- Tile mode: one quad per tag, the sprite itself not a child.
local batch = VekSpriteBatchNode:create(image)
expect.equal(batch:getTextureAtlas(), nil, "no atlas reaches Lua")
expect.equal(batch:getReuseSpriteByFrame(cc.SpriteFrame:createWithTexture(texture, {x = 0, y = 0, width = 8, height = 8})),
             nil, "no reuse sprite outside tile mode")
batch:setTileMode(false)
local frame = cc.SpriteFrame:createWithTexture(texture, {x = 0, y = 0, width = 8, height = 8})
local tile = batch:getReuseSpriteByFrame(frame)
expect.equal(tolua.type(tile), "VekSprite", "the reuse sprite")
for tag = 0, 2 do
    tile:setPosition(tag * 8, 0)
    batch:addChild(tile, 0, tag)
end
expect.equal(batch:getChildrenCount(), 0, "stamped tiles are no children")
batch:removeTile(1)
batch:addChild(tile, 0, 100)  -- outside the array's tags: refused, logged
runnerScene:addChild(batch)

local shader = VekShaderNode:create("missing_shader", {width = 100, height = 50})
expect.equal(tolua.type(shader), "VekShaderNode", "a shader node without its shader draws nothing")
shader:setShaderUniform4f(1, 2, 3, 4)
local control = VekDrawControlNode:create(true)
control:addChild(shader)
runnerScene:addChild(control)

-- Fonts registered by id, labels from them.
local sans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
expect.equal(VekLabelFont:getFont(12345), nil, "no font under an id never registered")
local font = VekLabelFont:createFont(0, sans)
expect.equal(font:getFontName(), sans, "the font's file")
expect.equal(VekLabelFont:setFont(7, font), VekLabelFont, "setFont returns the class table")
expect.equal(VekLabelFont:getFont(7), font, "the same proxy back")
font:setFontSuitable(0, 100, 40, 0, 0, 0, 0):setFontOffset(0, 0)
font:setFontCharSetting(1, "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", 1, 0, 0)
local label = VekLabel:createWithFont("Score 42", font, 20)
expect.equal(tolua.type(label), "VekLabel", "a VekLabel proxy")
local same = VekLabel:createWithFont("Score 42", font, 20, {width = 0, height = 0}, 0, 0)
expect.near(same:getContentSize().width, label:getContentSize().width, "explicit defaults make the same label")
expect.equal(label:getLetter(0), nil, "no letter sprites of a VekLabel")
label:setLineOffset(0.1):setShadowColor({r = 0, g = 0, b = 0, a = 255}):setOutlineColor({r = 1, g = 2, b = 3, a = 4})
label:setOverflow(2):setDimensions(40, 10):setLineHeight(24)
runnerScene:addChild(label)
VekLabel:new()
VekLabel:new(1)
VekLabel:new(1, 2)
expect.fails("VekLabel:VekLabel has wrong number of arguments: 3, was expecting 0 \n", VekLabel.new, VekLabel, 1, 2, 3)
expect.fails("invalid arguments in function 'lua_brinmar_ui_VekLabel_createWithFont'",
             VekLabel.createWithFont, VekLabel, "x", nil, 20)
expect.fails("VekLabel:createWithFont has wrong number of arguments: 2, was expecting 3\n ",
             VekLabel.createWithFont, VekLabel, "x", font)
local system = VekLabel:createWithFont("sys", VekLabelFont:createFont(0, "fonts/absent.ttf"), 20)
expect.fails("ASSERT FAILED ON LUA EXECUTE: Not supported system font!", system.setLineHeight, system, 30)
VekLabelFont:setFont(7, nil)
expect.equal(VekLabelFont:getFont(7), nil, "nil removes the font")

-- Misuse.
expect.fails("invalid arguments in function 'lua_brinmar_ui_VekHSLNode_recurSetHSL'",
             VekHSLNode.recurSetHSL, VekHSLNode, nil, 1, 2, 3, 4)
expect.fails("invalid arguments in function 'lua_brinmar_ui_VekSpriteBatchNode_getReuseSpriteByFrame'",
             batch.getReuseSpriteByFrame, batch, nil)
expect.fails("invalid arguments in function 'lua_brinmar_ui_VekSprite_create'", VekSprite.create, VekSprite, {})
expect.failsWith("error in function 'lua_brinmar_ui_VekSprite_create'.", VekSprite.create, image)
expect.fails("VekSprite:setScale9mode has wrong number of arguments: 2, was expecting 1 \n",
             sprite.setScale9mode, sprite, 1, 2)
expect.fails("VekSpriteBatchNode:create has wrong number of arguments: 2, was expecting 2",
             VekSpriteBatchNode.create, VekSpriteBatchNode, {}, 3)
expect.fails("VekSprite:create has wrong number of arguments: 0, was expecting 1\n ", VekSprite.create, VekSprite)
expect.fails("VekHSLNodeRGBA:VekHSLNodeRGBA has wrong number of arguments: -1, was expecting 0 \n",
             VekHSLNodeRGBA.new)

print("scene_nodes: ok")
