-- A script reaches the engine's classes through module "cc".
local touch = cc.Touch:new():setTouchInfo(3, 10, 20)
local event = cc.EventKeyboard:new(6, true)
print("cc says", touch:getId(), touch:getLocationInView().x, tolua.type(event), event:getType(),
      tolua.iskindof(event, "cc.Event"), type(cc.Sprite))
