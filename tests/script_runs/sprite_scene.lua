-- A scene of a colour layer, sprites from a sprite sheet (one alone, two in
-- a batch node), a TrueType label, a bitmap-font label and a draw node, run
-- for the runner's frames.
local expect = require("expect")

local here = string.match(debug.getinfo(1, "S").source, "^@?(.*)/[^/]*$")
local image = here .. "/../../samples/hello/res/square.png"
local texture = cc.Director:getInstance():getTextureCache():addImage(image)
expect.equal(tolua.type(texture), "cc.Texture2D", "the sheet's image loads")

-- The 16 x 16 image as a sheet of its whole and its lower left quarter.
local function frame(name, rect, size)
    return string.format([[
<key>%s</key><dict>
<key>frame</key><string>%s</string>
<key>offset</key><string>{0,0}</string>
<key>rotated</key><false/>
<key>sourceSize</key><string>%s</string>
</dict>]], name, rect, size)
end
local sheet = [[<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>frames</key><dict>]]
    .. frame("whole.png", "{{0,0},{16,16}}", "{16,16}")
    .. frame("quarter.png", "{{0,8},{8,8}}", "{8,8}")
    .. [[</dict><key>metadata</key><dict><key>format</key><integer>2</integer></dict></dict></plist>]]
cc.SpriteFrameCache:getInstance():addSpriteFramesWithFileContent(sheet, texture)

local scene = cc.Scene:create()
cc.Director:getInstance():replaceScene(scene)

local layer = cc.LayerColor:create({r = 30, g = 60, b = 90, a = 255}, 320, 240)
scene:addChild(layer)
expect.equal(layer:getContentSize().width, 320, "the layer's width")

local sprite = cc.Sprite:createWithSpriteFrameName("whole.png")
expect.equal(sprite:getResourceType(), 2, "a sprite made from a frame's name")
expect.equal(sprite:getResourceName(), "whole.png", "its frame's name")
expect.equal(sprite:getTexture(), texture, "the sprite's texture is the sheet's")
sprite:setPosition(100, 120)
layer:addChild(sprite)

local batch = cc.SpriteBatchNode:createWithTexture(texture)
layer:addChild(batch)
local quarters = {}
for i = 1, 2 do
    quarters[i] = cc.Sprite:createWithSpriteFrame(cc.SpriteFrameCache:getInstance():getSpriteFrame("quarter.png"))
    quarters[i]:setPosition(20 * i, 20)
    batch:addChild(quarters[i], 2 - i)
end
expect.equal(quarters[2]:getTextureRect().width, 8, "a quarter's rectangle")
expect.equal(quarters[1]:getBatchNode(), batch, "a sprite in the batch node")
-- The batch node's atlas follows its children's z-order.
expect.equal(quarters[2]:getAtlasIndex(), 0, "the lower z-order first")
expect.equal(quarters[1]:getAtlasIndex(), 1, "the higher z-order last")

local shapes = cc.DrawNode:create()
shapes:drawSolidRect({x = 0, y = 0}, {x = 40, y = 40}, {r = 1, g = 1, b = 0, a = 1})
shapes:drawCircle({x = 20, y = 20}, 30, 0, 24, false, {r = 1, g = 1, b = 1, a = 1})
layer:addChild(shapes)

local ttf = cc.Label:create()
expect.equal(ttf:initWithTTF({fontFilePath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", fontSize = 24}, "road"),
    true, "a TrueType label")
expect.equal(ttf:getStringLength(), 4, "its letters")
layer:addChild(ttf)

-- A bitmap font of one glyph, "A", drawn from the whole image.
local scratch = assert(os.getenv("DUROZ_SCRATCH"), "DUROZ_SCRATCH names a scratch directory")
local fnt = scratch .. "/square.fnt"
local out = assert(io.open(fnt, "w"))
out:write('info face="square" size=16\n',
    'common lineHeight=16 base=16 scaleW=16 scaleH=16 pages=1\n',
    'page id=0 file="', image, '"\n',
    'chars count=1\n',
    'char id=65 x=0 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=16 page=0\n')
out:close()
local bitmap = cc.Label:createWithBMFont(fnt, "AA")
expect.equal(tolua.type(bitmap), "cc.Label", "a bitmap-font label")
expect.equal(bitmap:getContentSize().width, 32, "two glyphs of 16")
layer:addChild(bitmap)

local frames = 0
cc.Director:getInstance():getScheduler():scheduleScriptFunc(function()
    frames = frames + 1
    if frames == 1 then
        expect.equal(cc.Director:getInstance():getRunningScene(), scene, "the scene runs")
        expect.equal(layer:getChildrenCount(), 5, "the layer's children")
        print("sprite_scene: ok")
    end
end, 0, false)
