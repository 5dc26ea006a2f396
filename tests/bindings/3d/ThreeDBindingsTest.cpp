#include <gtest/gtest.h>

#include "engine/3d/Sprite3D.h"
#include "engine/3d/Terrain.h"
#include "bindings/3d/ManualTerrain.h"
#include "tests/bindings/3d/ThreeDBindingsFixture.h"

namespace duroz2d {
namespace test {
namespace {

using ThreeDBindings = ThreeDBindingsFixture;

TEST_F(ThreeDBindings, TheModuleRegistersItsClassesIntoCc) {
    expectValues({
        {"type(cc.Sprite3D) .. type(cc.Mesh) .. type(cc.Terrain) .. type(cc.Bundle3D)", "tabletabletabletable"},
        {"tolua.iskindof(cc.Sprite3D:create(), 'cc.Node')", "true"},
        {"tolua.iskindof(cc.BillBoard:create(), 'cc.Sprite')", "true"},
        {"tolua.iskindof(cc.Animate3D:create(nil), 'cc.ActionInterval')", "true"},
        // No "new" of their own.
        {"rawget(cc.Sprite3D, 'new')", "nil"},
        {"tolua.type(cc.Mesh:new())", "cc.Mesh"},
        {"tolua.type(cc.Skeleton3D:new())", "cc.Skeleton3D"},
        {"type(cc.OBB) .. type(cc.Ray)", "tabletable"},
    });
}

TEST_F(ThreeDBindings, AnimationsAndTheirActionsKeepTheirValues) {
    expectValues({
        // A model without an animation gives none.
        {"cc.Animation3D:create('cube.obj')", "nil"},
        {"cc.Animation3D:create('cube.obj', 'walk')", "nil"},
        {"cc.Animation3D:new():getDuration()", "0"},
        {"cc.Animation3D:new():initWithFile('cube.obj', '')", "false"},
        // The three-number form passes 30 frames a second.
        {"cc.Animate3D:createWithFrames(nil, 0, 60):getDuration()", "2"},
        {"cc.Animate3D:createWithFrames(nil, 0, 60, 60):getDuration()", "1"},
        {"cc.Animate3D:create(nil, 0, 3):getOriginInterval()", "3"},
        // Setters give the receiver back.
        {"cc.Animate3D:create(nil):setSpeed(2):setWeight(0.5):setQuality(1):getSpeed()", "2"},
        {"cc.Animate3D:create(nil):setQuality(1):getQuality()", "1"},
        {"cc.Animate3D:create(nil):setWeight(0.5):getWeight()", "0.5"},
        {"cc.Animate3D:create(nil):setKeyFrameUserInfo(3, {a = 1}) ~= nil", "true"},
        {"cc.Animate3D:setTransitionTime(0.25) == cc.Animate3D", "true"},
        {"cc.Animate3D:getTransitionTime()", "0.25"},
    });
    expectRaised({
        {"cc.Animation3D:create('a', 'b', 'c')", "cc.Animation3D:create has wrong number of arguments: 3, was expecting 1\n "},
        {"cc.Animate3D:createWithFrames(nil, 1, 2, 3, 4)",
         "cc.Animate3D:createWithFrames has wrong number of arguments: 5, was expecting 3\n "},
        {"cc.Animate3D:create(nil, 1)", "cc.Animate3D:create has wrong number of arguments: 2, was expecting 1"},
        {"cc.Animation3D:new():init(1)", "invalid arguments in function 'lua_duroz2dx_3d_Animation3D_init'"},
        {"cc.Animation3D:new():init({})", "invalid arguments in function 'lua_duroz2dx_3d_Animation3D_init'"},
        {"cc.Animation3D:new():init()", "cc.Animation3D:init has wrong number of arguments: 0, was expecting 1 \n"},
    });
}

TEST_F(ThreeDBindings, SpritesReadTheirMeshesAndLayout) {
    ASSERT_EQ(run("s = cc.Sprite3D:create('cube.obj') m = s:getMesh() f = cc.Sprite3D:create('flat.obj')"), "");
    expectValues({
        {"s:getMeshCount()", "1"},
        {"#s:getMeshes()", "1"},
        {"tolua.type(m)", "cc.Mesh"},
        {"m:getName()", "cube"},
        {"s:getMeshByName('cube') == m", "true"},
        {"s:getMeshByName('none')", "nil"},
        {"s:getMeshByIndex(1)", "nil"},
        {"m:getMeshVertexAttribCount()", "3"},
        {"m:getVertexSizeInBytes()", "32"},
        {"(function(a) return a.size .. ' ' .. a.type .. ' ' .. a.vertexAttrib .. ' ' .. a.attribSizeBytes end)"
         "(m:getMeshVertexAttribute(0))", "3 5126 0 12"},
        {"m:getMeshVertexAttribute(1).vertexAttrib", "6"},
        {"m:getMeshVertexAttribute(2).size", "2"},
        {"f:getMeshCount()", "2"},
        {"f:getMeshByIndex(1):getName()", "b"},
        {"f:getMesh():getVertexSizeInBytes()", "12"},
        {"m:setVisible(false):isVisible()", "false"},
        {"m:setSkin(nil) == m", "true"},
        {"m:setMeshIndexData(nil) == m", "true"},
        {"m:setBlendFunc({src = 1, dst = 0}):getBlendFunc().dst", "0"},
        {"s:getSkeleton():getBoneCount()", "0"},
        {"s:getSkeleton():getBoneByIndex(0)", "nil"},
        {"s:getAttachNode('hand')", "nil"},
        {"s:setLightMask(6):getLightMask()", "6"},
        {"s:setForceDepthWrite(true):isForceDepthWrite()", "true"},
        {"s:setTexture('dot.png') == s", "true"},
        {"s:setTexture(nil) == s", "true"},
        {"tolua.type(cc.Sprite3D:create())", "cc.Sprite3D"},
        // Missing files, other formats and broken models give nil.
        {"cc.Sprite3D:create('missing.obj')", "nil"},
        {"cc.Sprite3D:create('dot.png')", "nil"},
        {"cc.Sprite3D:create('cube.c3b')", "nil"},
    });
    EXPECT_TRUE(logs.contains("\"dot.png\" is refused: only glTF (.gltf, .glb), FBX, Collada (.dae) and Wavefront (.obj) models are read"));
    expectRaised({
        {"cc.Sprite3D:create('a', 'b', 'c')", "cc.Sprite3D:create has wrong number of arguments: 3, was expecting 2"},
        {"m:draw(nil, 0, {1,0,0,0, 0,1,0,0, 0,0,1,0, 0,0,0,1}, 0, 0, {x = 1, y = 1, z = 1, w = 1}, false)",
         "invalid arguments in function 'lua_duroz2dx_3d_Mesh_draw'"},
        {"cc.Skeleton3D:new():addBone(nil)", "invalid arguments in function 'lua_duroz2dx_3d_Skeleton3D_addBone'"},
        {"cc.AttachNode:create(nil)", "invalid arguments in function 'lua_duroz2dx_3d_AttachNode_create'"},
    });
}

TEST_F(ThreeDBindings, SetBlendFuncTakesATableOrTwoNumbers) {
    ASSERT_EQ(run("s = cc.Sprite3D:create('cube.obj')"), "");
    expectValues({
        {"s:setBlendFunc(770, 771) == s", "true"},
        {"s:getBlendFunc().src .. ' ' .. s:getBlendFunc().dst", "770 771"},
        // The two-number form ends without results when a number is missing.
        {"select('#', s:setBlendFunc('x', 1))", "0"},
    });
    EXPECT_TRUE(logs.contains("setBlendFunc of cc.Sprite3D will deprecate two int parameter form"));
    logs.clear();
    expectValues({
        {"s:setBlendFunc({src = 1, dst = 771}) == s", "true"},
        {"s:getMesh():getBlendFunc().src", "1"},
    });
    EXPECT_FALSE(logs.contains("will deprecate"));
    expectRaised({
        {"s:setBlendFunc(1)", "invalid arguments in function 'lua_duroz2dx_3d_Sprite3D_setBlendFunc'"},
        {"s:setBlendFunc()", "cc.Sprite3D:setBlendFunc has wrong number of arguments: 0, was expecting 1 \n"},
    });
}

TEST_F(ThreeDBindings, CreateAsyncCallsBackWithTheSpriteOrNil) {
    expectValues({
        {"cc.Sprite3D:createAsync('cube.obj', function(s) got = s end) == cc.Sprite3D", "true"},
        {"cc.Sprite3D:createAsync('missing.obj', 'dot.png', function(s) missing = s; called = true end) == cc.Sprite3D",
         "true"},
    });
    ASSERT_TRUE(pumpUntil("got ~= nil and called == true"));
    expectValues({
        {"tolua.type(got)", "cc.Sprite3D"},
        {"got:getMeshCount()", "1"},
        {"missing", "nil"},
    });
    expectRaised({
        {"cc.Sprite3D:createAsync('cube.obj')",
         "cc.Sprite3D:createAsync has wrong number of arguments: 1, was expecting 3"},
        {"cc.Sprite3D:createAsync('cube.obj', 5)",
         "error in function 'lua_duroz2dx_3d_Sprite3D_createAsync'.\n     argument #3 is 'number'; '[not function]' "
         "expected.\n"},
        {"cc.Sprite3D:createAsync({}, function() end)",
         "cc.Sprite3D:createAsync has wrong number of arguments: 2, was expecting 3"},
    });
}

TEST_F(ThreeDBindings, BillBoardCreateForms) {
    expectValues({
        {"tolua.type(cc.BillBoard:create('dot.png'))", "cc.BillBoard"},
        {"cc.BillBoard:create('dot.png', 1):getMode()", "1"},
        {"cc.BillBoard:create():getMode()", "0"},
        // A number reads as the file name "1": no such file.
        {"cc.BillBoard:create(1)", "nil"},
        {"cc.BillBoard:create('dot.png', {x = 0, y = 0, width = 1, height = 1}):getContentSize().width", "1"},
        {"cc.BillBoard:create('dot.png', {x = 0, y = 0, width = 1, height = 1}, 1):getMode()", "1"},
        {"cc.BillBoard:createWithTexture(cc.Director:getInstance():getTextureCache():addImage('dot.png')):getMode()",
         "0"},
        {"cc.BillBoard:create():setMode(1):getMode()", "1"},
    });
    expectRaised({
        {"cc.BillBoard:create('a', 1, 2, 3)", "cc.BillBoard:create has wrong number of arguments: 4, was expecting 2"},
    });
}

TEST_F(ThreeDBindings, TheCacheKeepsParsedFilesAndForgetsItsDestroyedInstance) {
    expectValues({
        {"tolua.type(cc.Sprite3DCache:getInstance())", "cc.Sprite3DCache"},
        {"cc.Sprite3DCache:getInstance():removeAllSprite3DData() ~= nil", "true"},
        {"tolua.type(cc.Sprite3DCache:new())", "cc.Sprite3DCache"},
    });
    ASSERT_EQ(run("c = cc.Sprite3DCache:getInstance() cc.Sprite3DCache:destroyInstance()"), "");
    expectRaised({
        {"c:removeAllSprite3DData()", "invalid 'cobj' in function 'lua_duroz2dx_3d_Sprite3DCache_removeAllSprite3DData'"},
    });
    expectValues({{"cc.Sprite3DCache:getInstance() ~= c", "true"}});
}

TEST_F(ThreeDBindings, BundlesLoadObjFilesAndListTheirTriangles) {
    expectValues({
        {"cc.Bundle3D:new():load('flat.obj')", "true"},
        {"cc.Bundle3D:new():load('missing.obj')", "false"},
        {"#cc.Bundle3D:getTrianglesList('flat.obj')", "6"},
        {"cc.Bundle3D:getTrianglesList('flat.obj')[6].y", "1"},
        {"#cc.Bundle3D:getTrianglesList('missing.obj')", "0"},
        {"cc.Bundle3D:new():clear() ~= nil", "true"},
    });
    ASSERT_EQ(run("b = cc.Bundle3D:createBundle() assert(b:load('flat.obj')) cc.Bundle3D:destroyBundle(b)"), "");
    expectRaised({
        {"b:load('flat.obj')", "invalid 'cobj' in function 'lua_duroz2dx_3d_Bundle3D_load'"},
        {"cc.Bundle3D:new():loadMaterials(1)", "invalid arguments in function 'lua_duroz2dx_3d_Bundle3D_loadMaterials'"},
        {"cc.Bundle3D:new():loadNodes({})", "invalid arguments in function 'lua_duroz2dx_3d_Bundle3D_loadNodes'"},
        {"cc.Bundle3D:new():loadSkinData('a', {})", "invalid arguments in function 'lua_duroz2dx_3d_Bundle3D_loadSkinData'"},
        {"cc.Bundle3D:new():loadAnimationData('a', {})",
         "invalid arguments in function 'lua_duroz2dx_3d_Bundle3D_loadAnimationData'"},
        {"cc.Bundle3D:getTrianglesList()", "cc.Bundle3D:getTrianglesList has wrong number of arguments: 0, was expecting 1\n "},
        {"cc.Bundle3D:getTrianglesList({})", "invalid arguments in function 'lua_duroz2dx_3d_Bundle3D_getTrianglesList'"},
    });
}

TEST_F(ThreeDBindings, TerrainsFromADescriptionTable) {
    ASSERT_EQ(run("t = cc.Terrain:create({_heightMapSrc = 'peak.png', _mapHeight = 10, _mapScale = 2, "
                  "_chunkSize = {width = 2, height = 2}})"),
              "");
    expectValues({
        {"tolua.type(t)", "cc.Terrain"},
        {"t:getHeight({x = 0, y = 0})", "10"},
        {"t:getHeight(1, 0)", "5"},
        {"select('#', t:getHeight({x = 1, y = 0}, nil))", "2"},
        {"select(2, t:getHeight({x = 0, y = 0}, nil)).y", "1"},
        {"select(2, t:getHeight(0, 0, {x = 5, y = 5, z = 5})).y", "1"},
        {"#t:getHeightData()", "9"},
        {"t:getHeightData()[5]", "10"},
        {"t:getTerrainSize().width", "3"},
        {"t:getImageHeight(1, 1)", "10"},
        {"t:getMaxHeight()", "10"},
        {"t:convertToTerrainSpace({x = 0, y = 0}).x", "1"},
        {"t:getNormal(1, 1).y", "1"},
        {"t:setLODDistance(1, 2, 3) == t", "true"},
        {"cc.Terrain:create({_heightMapSrc = 'peak.png'}, 0) ~= nil", "true"},
        // The defaults name no height map: no terrain.
        {"cc.Terrain:create({})", "nil"},
    });
    EXPECT_TRUE(logs.contains("no height map is named"));
    expectRaised({
        {"cc.Terrain:create('peak.png')", "invalid arguments in function 'lua_duroz2dx_3d_Terrain_create'"},
        {"cc.Terrain:create({}, 'x')", "invalid arguments in function 'lua_duroz2dx_3d_Terrain_create'"},
        {"cc.Terrain:create()", "cc.Terrain:create has wrong number of arguments: 0, was expecting 1\n "},
        {"t:getHeight(1, 2, 3, 4)", "cc.Terrain:getHeight has wrong number of arguments: 4, was expecting 2 \n"},
        {"t:setDetailMap(0, {})", "invalid arguments in function 'lua_duroz2dx_3d_Terrain_setDetailMap'"},
        {"t:setDetailMap(0)", "cc.Terrain:setDetailMap has wrong number of arguments: 1, was expecting 2 \n"},
        {"t:initWithTerrainData({}, 1)", "invalid arguments in function 'lua_duroz2dx_3d_Terrain_initWithTerrainData'"},
    });
}

TEST_F(ThreeDBindings, TheDescriptionReaderFillsEveryKeyByItsRules) {
    const struct {
        const char* table;
        const char* check;
    } cases[] = {
        {"{}", "32 32 | 2 0.1 0 1"},
        {"{_detailMapAmount = 2.9, _mapHeight = 'high', _heightMapSrc = 12}", "32 32 12| 0 0.1 2 1"},
        {"{_chunkSize = {width = 8}, _alphaMapSrc = true, _skirtHeightRatio = '3'}", "8 0 | 2 0.1 0 3"},
        {"{_chunkSize = 5}", "32 32 | 2 0.1 0 1"},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(run(std::string("d = ") + c.table), "");
        lua_getglobal(L, "d");
        Terrain::TerrainData data;
        ASSERT_TRUE(luaToTerrainData(L, lua_gettop(L), &data, "test"));
        lua_pop(L, 1);
        char text[128];
        std::snprintf(text, sizeof text, "%g %g %s|%s %g %g %d %g", data._chunkSize.width, data._chunkSize.height,
                      data._heightMapSrc.c_str(), data._alphaMapSrc.c_str(), data._mapHeight, data._mapScale,
                      data._detailMapAmount, data._skirtHeightRatio);
        EXPECT_EQ(text, std::string(c.check)) << c.table;
    }
    // Detail maps: sources and sizes per slot; past the fourth a line.
    ASSERT_EQ(run("d = {_detailMaps = {{_detailMapSrc = 'a.png', _detailMapSize = 7}, 5, {}, {_detailMapSrc = 4},"
                  " {_detailMapSrc = 'e.png'}}}"),
              "");
    lua_getglobal(L, "d");
    Terrain::TerrainData data;
    ASSERT_TRUE(luaToTerrainData(L, lua_gettop(L), &data, "test"));
    lua_pop(L, 1);
    EXPECT_EQ(data._detailMaps[0]._detailMapSrc, "a.png");
    EXPECT_FLOAT_EQ(data._detailMaps[0]._detailMapSize, 7.0f);
    EXPECT_FLOAT_EQ(data._detailMaps[1]._detailMapSize, 35.0f);  // not a table: untouched
    EXPECT_FLOAT_EQ(data._detailMaps[2]._detailMapSize, 0.0f);
    EXPECT_EQ(data._detailMaps[3]._detailMapSrc, "4");
    EXPECT_TRUE(logs.contains("detail map 5 is left out"));
    lua_pushnumber(L, 3);
    EXPECT_FALSE(luaToTerrainData(L, lua_gettop(L), &data, "test"));
    lua_pop(L, 1);
}

TEST_F(ThreeDBindings, MaterialsOfSpritesAndMeshes) {
    ASSERT_EQ(run("s = cc.Sprite3D:create('cube.obj') m = s:getMesh()"), "");
    expectValues({
        {"rawget(cc.Sprite3DMaterial, 'new')", "nil"},
        {"cc.Sprite3DMaterial:createBuiltInMaterial() == cc.Sprite3DMaterial", "true"},
        {"tolua.type(cc.Sprite3DMaterial:createBuiltInMaterial(3, false))", "cc.Sprite3DMaterial"},
        {"cc.Sprite3DMaterial:createBuiltInMaterial(3, false):getMaterialType()", "3"},
        {"tolua.iskindof(cc.Sprite3DMaterial:createBuiltInMaterial(0, false), 'cc.Material')", "true"},
        {"cc.Sprite3DMaterial:createBuiltInMaterial(6, false)", "nil"},
        {"cc.Sprite3DMaterial:createWithFilename('missing.material')", "nil"},
        {"cc.Sprite3DMaterial:releaseCachedMaterial() == cc.Sprite3DMaterial", "true"},
        {"cc.Sprite3DMaterial:releaseBuiltInMaterial() == cc.Sprite3DMaterial", "true"},
        {"cc.Sprite3DMaterial:createWithGLStateProgram(nil)", "nil"},
        // The sprite's meshes start with the built-in unlit material of their layout.
        {"s:getMaterial(0):getMaterialType()", "0"},
        {"m:getMaterial():getMaterialType()", "0"},
        {"s:getMaterial(5)", "nil"},
        {"s:genMaterial(true) == s", "true"},
        {"s:getMaterial(0):getMaterialType()", "3"},
        {"s:genMaterial() == s", "true"},
        {"s:getMaterial(0):getMaterialType()", "0"},
        {"(function() local d = cc.Sprite3DMaterial:createBuiltInMaterial(4, false) s:setMaterial(d) "
         "return s:getMaterial(0) == d end)()", "true"},
        {"(function() local d = cc.Sprite3DMaterial:createBuiltInMaterial(1, false) s:setMaterial(d, 0) "
         "return m:getMaterial() == d end)()", "true"},
        {"m:setMaterial(nil) == m", "true"},
        {"m:getMaterial()", "nil"},
    });
    expectRaised({
        {"s:genMaterial(1)", "invalid arguments in function 'lua_duroz2dx_3d_Sprite3D_genMaterial'"},
        {"cc.Sprite3DMaterial:createBuiltInMaterial(1)",
         "cc.Sprite3DMaterial:createBuiltInMaterial has wrong number of arguments: 1, was expecting 2"},
        {"cc.Sprite3DMaterial:createWithFilename()",
         "cc.Sprite3DMaterial:createWithFilename has wrong number of arguments: 0, was expecting 1\n "},
    });
}

TEST_F(ThreeDBindings, CubeTexturesAndSkyBoxes) {
    ASSERT_EQ(run("faces = {'dot.png', 'dot.png', 'dot.png', 'dot.png', 'dot.png', 'dot.png'}"
                  " cube = cc.TextureCube:create(unpack(faces))"),
              "");
    expectValues({
        {"tolua.type(cube)", "cc.TextureCube"},
        {"tolua.iskindof(cube, 'cc.Texture2D')", "true"},
        {"cube:reloadTexture()", "true"},
        {"cube:setTexParameters({minFilter = 9729, magFilter = 9729, wrapS = 33071, wrapT = 33071}) == cube", "true"},
        {"cc.TextureCube:create('dot.png', 'dot.png', 'dot.png', 'dot.png', 'dot.png', 'skin.png') ~= nil", "true"},
        {"cc.TextureCube:create('dot.png', 'dot.png', 'dot.png', 'dot.png', 'dot.png', 'missing.png')", "nil"},
        {"tolua.type(cc.Skybox:create())", "cc.Skybox"},
        {"tolua.type(cc.Skybox:create(unpack(faces)))", "cc.Skybox"},
        {"cc.Skybox:create('a', 'b', 'c', 'd', 'e', 'f')", "nil"},
        {"cc.Skybox:create():setTexture(cube) ~= nil", "true"},
        {"cc.Skybox:create():reload() ~= nil", "true"},
        {"cc.Skybox:new():init(unpack(faces))", "true"},
        {"tolua.iskindof(cc.Skybox:create(), 'cc.Node')", "true"},
    });
    expectRaised({
        {"cc.TextureCube:create('a', 'b', 'c', 'd', 'e')",
         "cc.TextureCube:create has wrong number of arguments: 5, was expecting 6\n "},
        {"cc.Skybox:create(1)", "cc.Skybox:create has wrong number of arguments: 1, was expecting 0"},
        {"cc.Skybox:new():init()", "cc.Skybox:init has wrong number of arguments: 0, was expecting 6 \n"},
    });
}

}  // namespace
}  // namespace test
}  // namespace duroz2d
