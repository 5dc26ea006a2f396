-- Menus and their items from argument lists; a tap on an item reaches its
-- Lua function with the item's tag and the item.
local expect = require("expect")
local scene = runnerScene
local function label(width, height) return cc.Scene:createWithSize({width = width, height = height}) end

-- An item of 100 x 50 in the middle of the 960 x 640 view.
local taps = {}
local item = cc.MenuItemLabel:create(label(100, 50))
item:setTag(7)
item:registerScriptTapHandler(function(tag, tapped) taps[#taps + 1] = {tag = tag, item = tapped} end)
local menu = cc.Menu:create(item)
scene:addChild(menu)
runner.touch("began", 1, 480, 320)
runner.touch("ended", 1, 480, 320)
expect.equal(#taps, 1, "a tap on the item calls its function")
expect.equal(taps[1].tag, 7, "with the item's tag")
expect.equal(taps[1].item, item, "and the item")
runner.touch("began", 2, 10, 10)
runner.touch("ended", 2, 10, 10)
expect.equal(#taps, 1, "a tap beside the item calls nothing")
expect.equal(item:unregisterScriptTapHandler(), nil, "unregistering yields nothing")
runner.touch("began", 3, 480, 320)
runner.touch("ended", 3, 480, 320)
expect.equal(#taps, 1, "an unregistered item calls nothing")
expect.equal(select("#", cc.MenuItemFont:create("x"):unregisterScriptTapHandler()), 0,
             "unregistering an item without a handler does nothing")

-- Menus from argument lists.
expect.equal(cc.Menu:create():getChildrenCount(), 0, "an empty menu")
local a, b = cc.MenuItemFont:create("a"), cc.MenuItemFont:create("b")
expect.equal(cc.Menu:create(a, nil, b):getChildrenCount(), 2, "nil items are left out")
expect.failsWith("error in function 'tolua_duroz2d_Menu_create'.", cc.Menu.create, cc.Menu, a, 5)
local aligned = cc.Menu:create(cc.MenuItemLabel:create(label(10, 10)), cc.MenuItemLabel:create(label(10, 10)),
                               cc.MenuItemLabel:create(label(10, 10)))
expect.equal(select("#", aligned:alignItemsInRows(2, 1)), 0, "aligning yields nothing")
expect.equal(select("#", aligned:alignItemsInColumns(1, 2)), 0, "in columns too")
expect.fails("'alignItemsInRows' has wrong number of arguments in tolua_duroz2dx_Menu_alignItemsInRows: 0, was expecting 1\n",
             aligned.alignItemsInRows, aligned)
expect.fails("'alignItemsInColumns' has wrong number of arguments in tolua_duroz2dx_Menu_alignItemsInColumns: 0, was expecting 1\n",
             aligned.alignItemsInColumns, aligned)
expect.fails("invalid 'self' in function 'lua_duroz2dx_Menu_alignItemsInRows'\n", aligned.alignItemsInRows, nil, 1)

-- Items.
expect.equal(tolua.type(cc.MenuItemImage:create()), "cc.MenuItemImage", "an item without images")
expect.equal(tolua.type(cc.MenuItemImage:create("n.png", 5)), "cc.MenuItemImage", "a number passes for a name")
expect.equal(tolua.type(cc.MenuItemImage:create("n.png", "s.png", "d.png")), "cc.MenuItemImage", "three images")
expect.fails("cc.MenuItemImage:create has wrong number of arguments: 1, was expecting 0\n", cc.MenuItemImage.create,
             cc.MenuItemImage, "n.png")
expect.failsWith("error in function 'tolua_duroz2d_MenuItemImage_create'.\n", cc.MenuItemImage.create,
                 cc.MenuItemImage, "n.png", "s.png", {})
expect.equal(tolua.type(cc.MenuItemSprite:create(label(1, 1), nil)), "cc.MenuItemSprite", "a sprite item")
expect.fails("cc.MenuItemSprite:create has wrong number of arguments: 1, was expecting 3\n", cc.MenuItemSprite.create,
             cc.MenuItemSprite, label(1, 1))
expect.fails("cc.MenuItemLabel:create has wrong number of arguments: 0, was expecting 1\n", cc.MenuItemLabel.create,
             cc.MenuItemLabel)
expect.fails("cc.MenuItemFont:create has wrong number of arguments: 2, was expecting 1\n", cc.MenuItemFont.create,
             cc.MenuItemFont, "a", "b")
expect.failsWith("error in function 'tolua_duroz2d_MenuItemImage_create'.", cc.MenuItemImage.create, cc.MenuItemSprite)

-- A toggle moves on to its next item with each tap.
local toggled = {}
local toggle = cc.MenuItemToggle:create(cc.MenuItemLabel:create(label(100, 50)), cc.MenuItemLabel:create(label(100, 50)))
toggle:registerScriptTapHandler(function(tag, tapped) toggled[#toggled + 1] = tapped end)
menu:removeFromParent()
scene:addChild(cc.Menu:create(toggle))
runner.touch("began", 4, 480, 320)
runner.touch("ended", 4, 480, 320)
expect.equal(toggled[1], toggle, "a toggle reports its own tap")
expect.fails("cc.MenuItemToggle:create has wrong number of arguments: 0, was expecting 1\n", cc.MenuItemToggle.create,
             cc.MenuItemToggle)

-- A multiplexer of layers; what is no layer is left out.
local l1, l2 = cc.Menu:create(), cc.Menu:create()
local multiplex = cc.LayerMultiplex:create(l1, "x", l2)
expect.equal(tolua.type(multiplex), "cc.LayerMultiplex", "a multiplexer")
expect.equal(multiplex:getChildrenCount(), 1, "it shows one layer")
expect.fails("cc.LayerMultiplex:create has wrong number of arguments: 0, was expecting 1\n", cc.LayerMultiplex.create,
             cc.LayerMultiplex)
print("menus: ok")
