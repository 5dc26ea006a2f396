-- A TMX map written into the scratch folder beside the sprite sheet it
-- draws from, read through cc.TMXTiledMap and ccexp.TMXTiledMap: GIDs with
-- their flip bits, objects, properties and cell positions; hostile maps
-- give nil, and the bindings' edge cases their messages.
local expect = require("expect")

local here = string.match(debug.getinfo(1, "S").source, "^@?(.*)/[^/]*$")
local scratch = assert(os.getenv("DUROZ_SCRATCH"), "DUROZ_SCRATCH names a scratch directory") .. "/maps/"
local files = cc.FileUtils:getInstance()
files:createDirectory(scratch)
files:addSearchPath(scratch)

local function copy(from, to)
    local input = assert(io.open(from, "rb"))
    local output = assert(io.open(to, "wb"))
    output:write(input:read("*a"))
    input:close()
    output:close()
end
-- A 16 x 16 image: four tiles of 8 x 8.
copy(here .. "/../../samples/hello/res/square.png", scratch .. "square.png")

-- GIDs as base64 of little-endian words.
local alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"
local function base64(bytes)
    local out = {}
    for i = 1, #bytes, 3 do
        local a, b, c = bytes:byte(i, i + 2)
        local n = a * 65536 + (b or 0) * 256 + (c or 0)
        local chars = {}
        for k = 3, 0, -1 do
            local v = math.floor(n / 64 ^ k) % 64
            chars[#chars + 1] = alphabet:sub(v + 1, v + 1)
        end
        if not b then chars[3] = "=" end
        if not c then chars[4] = "=" end
        out[#out + 1] = table.concat(chars)
    end
    return table.concat(out)
end
local function words(gids)
    local bytes = {}
    for _, gid in ipairs(gids) do
        for _ = 1, 4 do
            bytes[#bytes + 1] = string.char(gid % 256)
            gid = math.floor(gid / 256)
        end
    end
    return table.concat(bytes)
end

local H, V, D = 0x80000000, 0x40000000, 0x20000000
local map = [[<?xml version="1.0" encoding="UTF-8"?>
<map version="1.10" orientation="orthogonal" width="4" height="3" tilewidth="8" tileheight="8">
 <properties><property name="title" value="meadow"/></properties>
 <tileset firstgid="1" name="square" tilewidth="8" tileheight="8">
  <image source="square.png" width="16" height="16"/>
  <tile id="3"><properties><property name="solid" value="true"/></properties></tile>
 </tileset>
 <layer name="ground" width="4" height="3">
  <properties><property name="depth" value="0"/></properties>
  <data encoding="base64">]] .. base64(words({1, 2, 3, 4 + H, 0, 2 + V, 3 + D, 1, 4, 4, 4, 4})) .. [[</data>
 </layer>
 <layer name="top" width="4" height="3" opacity="0.5">
  <data encoding="csv">0,0,0,0,0,1,0,0,0,0,0,0</data>
 </layer>
 <objectgroup name="spawns">
  <object id="1" name="hero" type="player" x="8" y="4" width="8" height="8"/>
  <object id="2" name="fence" x="0" y="0"><polygon points="0,0 8,0 8,8"/></object>
 </objectgroup>
</map>]]
local path = scratch .. "meadow.tmx"
expect.equal(files:writeStringToFile(map, path), true, "the map is written beside the sheet")

for _, kind in ipairs({"cc", "ccexp"}) do
    local module = _G[kind]
    local tiled = module.TMXTiledMap:create(path)
    expect.equal(tolua.type(tiled), kind .. ".TMXTiledMap", kind .. ": the map loads")
    expect.equal(tiled:getMapSize().width, 4, kind .. ": four cells wide")
    expect.equal(tiled:getTileSize().height, 8, kind .. ": of 8 pixels")
    expect.equal(tiled:getProperty("title"), "meadow", kind .. ": the map's property")
    local ground = tiled:getLayer("ground")
    expect.equal(tolua.type(ground), kind .. ".TMXLayer", kind .. ": the ground layer")
    expect.equal(ground:getProperty("depth"), "0", kind .. ": the layer's property")
    expect.equal(tiled:getLayer("top"):getOpacity(), 128, kind .. ": half opaque")
    local p = ground:getPositionAt({x = 1, y = 0})
    expect.equal(p.x .. "," .. p.y, "8,16", kind .. ": the second cell of the top row")
    expect.equal(tolua.type(ground:getTileAt({x = 0, y = 0})), "cc.Sprite", kind .. ": a tile as a sprite")
    expect.equal(ground:getTileAt({x = 0, y = 1}), nil, kind .. ": an empty cell has no sprite")
    local group = tiled:getObjectGroup("spawns")
    local hero = group:getObject("hero")
    expect.equal(hero.type, "player", kind .. ": the object's type")
    expect.equal(hero.y, 24 - 4 - 8, kind .. ": the object's y from the bottom")
    expect.equal(#group:getObject("fence").points, 3, kind .. ": the polygon's points")
    expect.equal(group:getObject("fence").points[2].x, 8, kind .. ": its second point")
end

-- GIDs with flags through the experimental layer's hand-written function;
-- tile properties by GID.
local expMap = ccexp.TMXTiledMap:create(path)
expect.equal(expMap:getPropertiesForGID(4).solid, "true", "the fourth tile's property")
expect.equal(expMap:getPropertiesForGID(3), nil, "the third tile has none")
local ground = expMap:getLayer("ground")
local function gidAndFlags(x, y)
    local gid, flags = ground:getTileGIDAt({x = x, y = y}, 0)
    return gid .. " " .. (flags % 0x100000000)
end
expect.equal(gidAndFlags(3, 0), "4 " .. H, "a tile mirrored left to right")
expect.equal(gidAndFlags(1, 1), "2 " .. V, "a tile upside down")
expect.equal(gidAndFlags(2, 1), "3 " .. D, "a tile across its diagonal")
expect.equal(gidAndFlags(0, 0), "1 0", "a plain tile")
expect.equal(select(2, ground:getTileGIDAt({x = 3, y = 0})), 0, "no flags asked for, none given")
ground:setTileGID(2, {x = 0, y = 1}, H)
expect.equal(gidAndFlags(0, 1), "2 " .. H, "a tile set with its flags")

-- The same GIDs by the batch layer; a new GID takes its place.
local batch = cc.TMXTiledMap:create(path):getLayer("ground")
batch:setTileGID(1, {x = 1, y = 2})
expect.equal(batch:getTileAt({x = 1, y = 2}):getTextureRect().x, 0, "the new tile's sprite shows tile 1")
local gid, flags = batch:getTileGIDAt({x = 3, y = 0}, 0)
expect.equal(gid .. " " .. (flags % 0x100000000), "4 " .. H, "the batch layer's GID and flags")
expect.equal(select("#", batch:getTileGIDAt({x = 0, y = 0})), 2, "a GID and 0 without flags asked for")
expect.equal(select(2, batch:getTileGIDAt({x = 0, y = 0})), 0, "no flags asked for, none given")
expect.equal(cc.TMXTiledMap:create(path):getPropertiesForGID(4).solid, "true", "tile properties by GID")
-- Three GIDs for a layer of twelve cells: the rest are emptied.
expect.equal(batch:setTiles({1, 2, 3.9}), batch, "setTiles gives the layer")
expect.equal(batch:getTileGIDAt({x = 2, y = 0}), 3, "3.9 is truncated to 3")
expect.equal(batch:getTileGIDAt({x = 3, y = 0}), 0, "cells past the table are emptied")
expect.fails("Table's len equal 0", batch.setTiles, batch, {})
expect.fails("cc.TMXLayer:setTiles has wrong number of arguments: 0, was expecting 1 \n", batch.setTiles, batch)

-- An isometric map of the same cells.
local iso = cc.TMXTiledMap:createWithXML(map:gsub('orientation="orthogonal"', 'orientation="isometric"'), scratch)
local q = iso:getLayer("ground"):getPositionAt({x = 1, y = 0})
expect.equal(q.x .. "," .. q.y, "16,12", "an isometric cell")

-- Hostile maps are not made.
local function hostile(text)
    return cc.TMXTiledMap:createWithXML(text, scratch)
end
expect.equal(hostile(map:gsub('width="4" height="3" tilewidth', 'width="5000" height="5000" tilewidth', 1)), nil,
    "a map too large")
expect.equal(hostile(map:gsub('source="square.png"', 'source="../../../../../etc/passwd"')), nil,
    "an image outside the resources")
expect.equal(hostile(map:gsub('<data encoding="base64">', '<data encoding="base64">*')), nil, "bad base64")
expect.equal(hostile(map:gsub("0,0,0,0,0,1", "0,0,0,0,0,1,1")), nil, "a layer longer than its size")
expect.equal(hostile("<map"), nil, "malformed XML")
expect.equal(cc.TMXTiledMap:create(scratch .. "none.tmx"), nil, "a missing file")
expect.equal(ccexp.TMXTiledMap:create(scratch .. "none.tmx"), nil, "a missing file, experimental")

-- Edge cases of the bindings.
expect.equal(cc.TMXMapInfo:new().retain, nil, "a map info has no Ref functions")
expect.fails("cc.TMXLayer:setTileGID has wrong number of arguments: 3, was expecting 2 \n",
    batch.setTileGID, batch, 1, {x = 0, y = 0}, "flip")
expect.fails("ccexp.TMXLayer:getTileGIDAt has wrong number of arguments: 3, was expecting 1 \n",
    ground.getTileGIDAt, ground, {x = 0, y = 0}, 0, 0)
expect.equal(select("#", ground:getTileGIDAt(7)), 0, "a position that is no table gives nothing")
expect.fails("cc.TMXObjectGroup:getProperty has wrong number of arguments: 2, was expecting 1 \n",
    cc.TMXObjectGroup.getProperty, cc.TMXObjectGroup:new(), "a", "b")
expect.equal(rawget(ccexp.TMXTiledMap, "new"), nil, "an experimental map has no new of its own")

-- A tile-map atlas from a TGA map image: red values pick the tiles.
local function tga(width, height, pixels)
    local bytes = {string.char(0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, width, 0, height, 0, 24, 0x20)}
    for _, p in ipairs(pixels) do
        bytes[#bytes + 1] = string.char(p[3], p[2], p[1])
    end
    return table.concat(bytes)
end
expect.equal(files:writeStringToFile(tga(2, 1, {{1, 2, 3}, {0, 0, 0}}), scratch .. "level.tga"), true,
    "the map image is written")
local atlas = cc.TileMapAtlas:create(scratch .. "square.png", scratch .. "level.tga", 8, 8)
expect.equal(tolua.type(atlas), "cc.TileMapAtlas", "the tile-map atlas loads")
local colour = atlas:getTileAt({x = 0, y = 0})
expect.equal(colour.r .. "," .. colour.g .. "," .. colour.b, "1,2,3", "a cell reads as its colour")
expect.equal(atlas:getTileAt({x = 9, y = 9}).r, 0, "a cell off the map reads as black")
atlas:setTile({r = 3, g = 0, b = 0}, {x = 1, y = 0})
expect.equal(atlas:getTileAt({x = 1, y = 0}).r, 3, "setTile takes the colour first")
expect.fails("invalid arguments in function 'lua_duroz2dx_TileMapAtlas_setTile'",
    atlas.setTile, atlas, {x = 1, y = 0}, 5)

print("tile_maps: ok")
