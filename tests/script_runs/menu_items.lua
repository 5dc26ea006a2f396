-- A menu of label, font, sprite, image and toggle items, lined up in a
-- column and in a row; an item activated by its own activate and by a tap
-- on the menu raises its menu script event with its tag.
local expect = require("expect")
local handlers = ScriptHandlerMgr:getInstance()
local heard = {}

local function text(words)
    return cc.Label:createWithSystemFont(words, "DejaVu Sans", 24)
end

local function heardOnly(want, what)
    expect.equal(table.concat(heard, " "), want, what)
    heard = {}
end

local label = cc.MenuItemLabel:new()
label:setLabel(text("Label"))
local font = cc.MenuItemFont:new()
font:setString("Font")
local sprite = cc.MenuItemSprite:new()
sprite:setNormalImage(text("Sprite"))
sprite:setSelectedImage(text("Sprite!"))
sprite:setDisabledImage(text("(Sprite)"))
local image = cc.MenuItemImage:new()
expect.equal(image:init(), true, "an image item without files")
image:setNormalImage(text("Image"))
local on = cc.MenuItemFont:new()
on:setString("On")
local off = cc.MenuItemFont:new()
off:setString("Off")
local toggle = cc.MenuItemToggle:new()
expect.equal(toggle:initWithItem(on), true, "a toggle with its first item")
toggle:addSubItem(off)

local items = {label, font, sprite, image, toggle}
local names = {"label", "font", "sprite", "image", "toggle"}
for i, item in ipairs(items) do
    item:setTag(i)
    handlers:registerScriptHandler(item, function(tag, tapped)
        heard[#heard + 1] = names[tag] .. ":" .. tostring(tapped == item)
    end, 1)
end

local menu = cc.Menu:new()
expect.equal(menu:initWithArray(items), true, "initWithArray")
runnerScene:addChild(menu)
expect.equal(#menu:getChildren(), 5, "the menu holds its items")

-- A column from the top down, each item its padding below the one above it.
local padding = 10
menu:alignItemsVerticallyWithPadding(padding)
local total = -padding
for _, item in ipairs(items) do
    total = total + item:getContentSize().height + padding
end
expect.near(label:getPositionY(), total / 2 - label:getContentSize().height / 2, "the first item tops the column")
for i = 1, #items - 1 do
    local above, below = items[i], items[i + 1]
    local gap = (above:getPositionY() - above:getContentSize().height / 2)
              - (below:getPositionY() + below:getContentSize().height / 2)
    expect.near(gap, padding, names[i] .. " above " .. names[i + 1])
    expect.equal(below:getPositionX(), 0, names[i + 1] .. " on the centre line")
end

-- Activated by a script.
font:activate()
toggle:activate()
heardOnly("font:true toggle:true", "activate")
expect.equal(toggle:getSelectedIndex(), 1, "the toggle moved on")
expect.equal(toggle:getSelectedItem(), off, "and shows its second item")

-- Activated by a tap on the menu: window points, origin top left.
local function pointOf(item)
    return 480 + item:getPositionX(), 640 - (320 + item:getPositionY())
end
local x, y = pointOf(sprite)
runner.touch("began", 1, x, y)
expect.equal(sprite:isSelected(), true, "the touched item is selected")
expect.equal(sprite:getSelectedImage():isVisible(), true, "and shows its selected look")
expect.equal(sprite:getNormalImage():isVisible(), false, "in place of its normal one")
runner.touch("ended", 1, x, y)
heardOnly("sprite:true", "a tap on the sprite item")
expect.equal(sprite:getNormalImage():isVisible(), true, "the normal look is back")

x, y = pointOf(toggle)
runner.touch("began", 2, x, y)
runner.touch("ended", 2, x, y)
heardOnly("toggle:true", "a tap on the toggle")
expect.equal(toggle:getSelectedItem(), on, "the toggle is back on its first item")

-- A finger that slides from one item to another activates the second.
local fx, fy = pointOf(label)
local ix, iy = pointOf(image)
runner.touch("began", 3, fx, fy)
runner.touch("moved", 3, ix, iy)
expect.equal(label:isSelected(), false, "the item left behind")
expect.equal(image:isSelected(), true, "the item under the finger")
runner.touch("ended", 3, ix, iy)
heardOnly("image:true", "a slide from the label to the image")

-- Nothing answers a tap beside the items, on a disabled item or a disabled menu.
runner.touch("began", 4, 20, 20)
runner.touch("ended", 4, 20, 20)
x, y = pointOf(font)
font:setEnabled(false)
runner.touch("began", 5, x, y)
runner.touch("ended", 5, x, y)
font:setEnabled(true)
menu:setEnabled(false)
runner.touch("began", 6, x, y)
runner.touch("ended", 6, x, y)
menu:setEnabled(true)
heardOnly("", "taps that reach no enabled item")
sprite:setEnabled(false)
expect.equal(sprite:getDisabledImage():isVisible(), true, "a disabled sprite item shows its disabled look")
sprite:setEnabled(true)

-- A row, left to right, about the centre.
menu:alignItemsHorizontally()
for i = 1, #items - 1 do
    expect.equal(items[i]:getPositionX() < items[i + 1]:getPositionX(), true, names[i] .. " left of " .. names[i + 1])
    expect.equal(items[i]:getPositionY(), 0, names[i] .. " on the middle line")
end
x, y = pointOf(label)
runner.touch("began", 7, x, y)
runner.touch("ended", 7, x, y)
heardOnly("label:true", "a tap on the label item in the row")

print("menu_items: ok")
