-- The particle node, the effect maker and the pool from Lua: a game-effect
-- file of an image, an animation and a particle node whose items run
-- JSON-built actions and go back to the pool, and the messages of the
-- three classes.
local expect = require("expect")

local here = string.match(debug.getinfo(1, "S").source, "^@?(.*)/[^/]*$")
local image = here .. "/../../samples/hello/res/square.png"
local scratch = os.getenv("DUROZ_SCRATCH")
local function write(name, text)
    local path = scratch .. "/" .. name
    local file = assert(io.open(path, "w"))
    file:write(text)
    file:close()
    return path
end

local manager = cc.Director:getInstance():getActionManager()
local function frames(n, dt)
    for _ = 1, n do
        manager:update(dt)
    end
end

-- Frames run0.png to run3.png of the 16 x 16 image.
local texture = cc.Director:getInstance():getTextureCache():addImage(image)
for i = 0, 3 do
    cc.SpriteFrameCache:getInstance():addSpriteFrame(
        cc.SpriteFrame:createWithTexture(texture, {x = i * 4, y = 0, width = 4, height = 4}), "run" .. i .. ".png")
end

-- The particle node: a file's keys, the cache, and its functions.
local particleFile = write("spark.json", string.format(
    '{"img": "%s", "max": 50, "d": 2.5, "rate": 20, "l": 1, "ss": 4, "es": 4, "mode": 1, "sca": 1, "eca": 1}', image))
local spark = VekParticleNode:createWithJson(particleFile, 0, 0)
expect.equal(tolua.type(spark), "VekParticleNode", "a VekParticleNode proxy")
expect.equal(spark:getTotalParticles(), 50, "the file's max")
expect.near(spark:getDuration(), 2.5, "the file's duration")
expect.equal(spark:getEmitterMode(), cc.PARTICLE_MODE_RADIUS or 1, "mode 1 is the radius mode")
expect.equal(spark:setPosValues({x = 2, y = 3}, {x = 2, y = 1}), spark, "setPosValues returns self")
expect.equal(spark:getPosVar().y, 3, "the position variance")
expect.equal(VekParticleNode:createWithJson(particleFile, 10, -1):getTotalParticles(), 10, "the caller's count")
expect.equal(VekParticleNode:addCachedJsonFile(particleFile, {img = image, max = 7}), VekParticleNode,
             "a void static returns the class table")
expect.equal(VekParticleNode:createWithJson(particleFile, 0, -1):getTotalParticles(), 7, "the cached table")
VekParticleNode:addCachedJsonFile(particleFile, {})
expect.equal(VekParticleNode:createWithJson(particleFile, 0, -1):getTotalParticles(), 50, "erased: read again")
expect.equal(VekParticleNode:removeCachedJsonFile(), VekParticleNode, "removeCachedJsonFile returns the class")
expect.equal(VekParticleNode:create(image, 5, 1):getTotalParticles(), 5, "create from an image")
expect.equal(VekParticleNode:create(scratch .. "/absent.png", 5, 1), nil, "no image, no node")
expect.equal(tolua.type(VekParticleNode:new()), "VekParticleNode", "new")
expect.fails("invalid arguments in function 'lua_brinmar_ui_VekParticleNode_setPosValues'",
             spark.setPosValues, spark, 1, {x = 1, y = 1})

-- The effect maker: registered descriptions and a game-effect file.
local maker = EffectMaker:getInstance()
expect.equal(tolua.type(maker), "EffectMaker", "the singleton's proxy")
local moveId = maker:registerAction('["moveBy", 1, 10, 0]')
expect.equal(type(moveId), "number", "registerAction gives a number")
local node = cc.Node:create()
runnerScene:addChild(node)
expect.equal(maker:runActionById(node, moveId), maker, "runActionById returns self")
maker:runActionById(node, 0):runActionById(node, -3):runActionById(node, moveId + 100)
maker:runAction(node, '["sequence", [["fadeOut", 0.5], ["delay", 1], ["fadeIn", 0.5]]]')
maker:runAction(node, '["sequence", [["fadeOut", 0.5], ["nope", 1]]]')
expect.equal(manager:getNumberOfRunningActionsInTarget(node), 2, "the unknown name built nothing")
frames(11, 0.1)  -- the first frame starts the clock
expect.near(node:getPositionX(), 10, "the registered move ran")
expect.equal(node:getOpacity(), 0, "faded out")
frames(11, 0.1)
expect.equal(node:getOpacity(), 255, "and in again after 2 s")

local effects = write("effects.json", string.format([==[{
    "burst": [
        {"type": "image", "resPath": "%s", "id": "flash", "x": 10, "y": 20, "sx": 32, "sy": 32,
         "action": ["sequence", [["fadeOut", 0.5], ["remove", 0, false]]]},
        {"type": "animate", "name": "run", "beginNum": 0, "frames": 4, "time": 0.4, "id": "runner"},
        {"type": "particle", "resPath": "%s", "max": 8, "d": -1, "id": "sparks", "z": 3}
    ]
}]==], image, particleFile))
local effectId = maker:registerGameEffect(effects)
expect.equal(maker:registerGameEffect(effects), effectId, "the same path, the same id")
expect.equal(maker:registerGameEffect(scratch .. "/absent.json"), 0, "no file, no effect")
local stage = cc.Node:create()
runnerScene:addChild(stage)
expect.equal(maker:addGameEffect(stage, effectId, "burst", 100, 100, 1), maker, "addGameEffect returns self")
expect.equal(stage:getChildrenCount(), 3, "three items")
local flash = stage:getChildByName("flash")
expect.equal(tolua.type(flash), "VekSprite", "the image is a VekSprite")
expect.equal(flash:getPositionX(), 110, "placed at the effect's point")
expect.near(flash:getScaleX(), 2, "sized to 32")
expect.equal(tolua.type(stage:getChildByName("sparks")), "VekParticleNode", "the particle item")
expect.equal(stage:getChildByName("sparks"):getLocalZOrder(), 4, "its z plus the call's")
local runner = stage:getChildByName("runner")
frames(6, 0.1)
expect.equal(runner:getSpriteFrame(), cc.SpriteFrameCache:getInstance():getSpriteFrame("run3.png"),
             "the animation reached its last frame")
frames(2, 0.1)
expect.equal(flash:getParent(), nil, "the flash removed itself")

expect.fails("invalid arguments in function 'lua_brinmar_ui_EffectMaker_runAction'", maker.runAction, maker, nil,
             '["hide"]')
expect.fails("invalid arguments in function 'lua_brinmar_ui_EffectMaker_addGameEffect'", maker.addGameEffect,
             maker, nil, effectId, "burst", 0, 0, 0)
expect.failsWith("error in function 'lua_brinmar_ui_EffectMaker_registerAction'.", EffectMaker.registerAction,
                 '["hide"]')

-- The pool: what goes back comes out again.
local pool = MemoryPool:getInstance()
expect.equal(tolua.type(pool), "MemoryPool", "the pool's proxy")
local pooled = pool:createNode()
local sprite = pool:createSprite("run1.png")
expect.equal(tolua.type(sprite), "VekSprite", "a pooled sprite")
pooled:addChild(sprite)
runnerScene:addChild(pooled)
local sequence = pool:createSequence(2)
sequence:addChildAction(pool:createMoveBy(1, {x = 5, y = 0, z = 0})):addChildAction(pool:createDelay(1)):ready()
pooled:runAction(sequence)
expect.equal(pool:collectNode(pooled, true), pool, "collectNode returns self")
expect.equal(pooled:getParent(), nil, "removed")
expect.equal(pool:createNode(), pooled, "the same node again")
expect.equal(pool:createSprite("run2.png"), sprite, "the same sprite again")
expect.equal(pool:createSequence(1), sequence, "the same sequence again")
local tint = pool:createTintTo(1, 300, 0, 0)
pooled:setColor({r = 255, g = 255, b = 255})
runnerScene:addChild(pooled)
pooled:runAction(tint)
frames(11, 0.1)
expect.equal(pooled:getColor().r, 44, "300 reaches the tint as its low 8 bits")
expect.equal(tolua.type(pool:createRemove()), "ActionRemove", "createRemove with no argument")
expect.equal(tolua.type(pool:createParticleNode(particleFile, 0, -1)), "VekParticleNode", "a pooled particle node")
expect.equal(pool:collectNode(nil, true), pool, "nil collects nothing")
expect.fails("invalid arguments in function 'lua_brinmar_ui_MemoryPool_createBezierBy'", pool.createBezierBy, pool,
             1, {})
expect.fails("MemoryPool:createBezierTo has wrong number of arguments: 1, was expecting 2 \n", pool.createBezierTo,
             pool, 1)
expect.fails("invalid arguments in function 'lua_brinmar_ui_MemoryPool_createRemove'", pool.createRemove, pool, 1)

-- A script's own pool, collected with its proxy.
local own = MemoryPool:new()
expect.equal(tolua.type(own:createShow()), "cc.Show", "a second pool works")
own = nil
collectgarbage()

-- Destroyed singletons: their proxies read as null.
expect.equal(MemoryPool:destroyInstance(), MemoryPool, "destroyInstance returns the class")
expect.fails("invalid 'cobj' in function 'lua_brinmar_ui_MemoryPool_createNode'", pool.createNode, pool)
expect.equal(tolua.type(MemoryPool:getInstance():createNode()), "cc.Node", "a new pool after")
EffectMaker:destroyInstance()
expect.fails("invalid 'cobj' in function 'lua_brinmar_ui_EffectMaker_registerAction'", maker.registerAction, maker,
             "[]")
expect.equal(EffectMaker:getInstance():registerGameEffect(effects), effectId, "registrations outlive the singleton")

print("effects_pool: ok")
