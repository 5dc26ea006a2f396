#pragma once

// The Lua type name under which each bound class is registered: the name a
// binding passes as the default when it pushes or reads an object of that
// static class. Engine classes take their module word ("cc", "ccui", "ccs",
// "ccexp") and the class name; the game's classes are Lua globals under
// their bare name. Declarations alone suffice here, so a binding sees the
// name of a class it only forward-declares.
//
// A class of a binding table gets its name from the table: the generated
// header of that table (bindings/<module>/<table>.bind.h) names it, and
// the generator refuses a class named here as well. The names below are
// those of classes that no table registers: value classes registered by
// hand, and classes scripts receive without a table of their own.

namespace duroz2d {

// No `value` member: the class has no Lua name.
template <class T>
struct LuaTypeNameTrait {};

template <class T>
constexpr const char* defaultLuaTypeName() {
    return LuaTypeNameTrait<T>::value;
}

}  // namespace duroz2d

// Names T and const T alike; used at global scope.
#define DUROZ_LUA_TYPE_NAME(T, NAME)               \
    template <>                                    \
    struct duroz2d::LuaTypeNameTrait<T> {          \
        static constexpr const char* value = NAME; \
    };                                             \
    template <>                                    \
    struct duroz2d::LuaTypeNameTrait<const T> {    \
        static constexpr const char* value = NAME; \
    }

namespace duroz2d {
class AABB; class Animate3D; class Animation3D; class AttachNode; class BillBoard; class Bone3D;
class Bundle3D; class FontAtlas; class Mat4; class Mesh; class MeshIndexData; class MeshSkin;
class OBB; class PointArray; class Quaternion; class Ray; class Renderer; class Skeleton3D; class Skybox;
class Sprite3D; class Sprite3DCache; class Sprite3DMaterial; class Terrain; class TextureAtlas; class TextureCube;
class VRIRenderer; class Vec2; class Vec3; class Vec4; class VertexAttribBinding;
}  // namespace duroz2d

namespace duroz2d::experimental {
class AudioProfile; class FrameBuffer;
}  // namespace duroz2d::experimental

namespace duroz2d::ui {
class Button; class CheckBox; class EditBox; class HBox; class ImageView; class Layout; class LayoutComponent;
class LayoutParameter; class LinearLayoutParameter; class ListView; class LoadingBar; class PageView;
class RadioButton; class RadioButtonGroup; class RelativeBox; class RelativeLayoutParameter;
class RichElement; class RichElementCustomNode; class RichElementImage; class RichElementNewLine;
class RichElementText; class RichText; class Scale9Sprite; class ScrollView; class Slider; class TabControl;
class TabHeader; class Text; class TextAtlas; class TextBMFont; class TextField; class VBox;
}  // namespace duroz2d::ui

namespace duroz2d::brinmar {
class ActionCarry; class ActionRemove; class ActionSequence; class ActionShake; class ActionSpawn;
class ButtonNode; class EffectMaker; class MemoryPool; class ScrollNode; class TouchNode;
class VekDrawControlNode; class VekHSLNodeRGBA; class VekLabel; class VekLabelFont; class VekParticleNode;
class VekShaderNode; class VekSprite; class VekSpriteBatchNode; class VekTextFieldTTF;
}  // namespace duroz2d::brinmar

namespace durozstudio {
class ActionNode; class ColliderDetector; class CustomGUIReader; class DecorativeDisplay;
}  // namespace durozstudio

// The native click delegate of "ButtonNode:setCallback".
class ButtonDelegate;

DUROZ_LUA_TYPE_NAME(duroz2d::AABB, "cc.AABB");
DUROZ_LUA_TYPE_NAME(duroz2d::Bone3D, "cc.Bone3D");
DUROZ_LUA_TYPE_NAME(duroz2d::FontAtlas, "cc.FontAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::Mat4, "cc.Mat4");
DUROZ_LUA_TYPE_NAME(duroz2d::MeshIndexData, "cc.MeshIndexData");
DUROZ_LUA_TYPE_NAME(duroz2d::MeshSkin, "cc.MeshSkin");
DUROZ_LUA_TYPE_NAME(duroz2d::OBB, "cc.OBB");
DUROZ_LUA_TYPE_NAME(duroz2d::PointArray, "cc.PointArray");
DUROZ_LUA_TYPE_NAME(duroz2d::Quaternion, "cc.Quaternion");
DUROZ_LUA_TYPE_NAME(duroz2d::Ray, "cc.Ray");
DUROZ_LUA_TYPE_NAME(duroz2d::Renderer, "cc.Renderer");
DUROZ_LUA_TYPE_NAME(duroz2d::TextureAtlas, "cc.TextureAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::VRIRenderer, "cc.VRIRenderer");
DUROZ_LUA_TYPE_NAME(duroz2d::Vec2, "cc.Vec2");
DUROZ_LUA_TYPE_NAME(duroz2d::Vec3, "cc.Vec3");
DUROZ_LUA_TYPE_NAME(duroz2d::Vec4, "cc.Vec4");
DUROZ_LUA_TYPE_NAME(duroz2d::VertexAttribBinding, "cc.VertexAttribBinding");
DUROZ_LUA_TYPE_NAME(duroz2d::experimental::FrameBuffer, "ccexp.FrameBuffer");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::Button, "ccui.Button");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::CheckBox, "ccui.CheckBox");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::EditBox, "ccui.EditBox");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::HBox, "ccui.HBox");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::ImageView, "ccui.ImageView");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::Layout, "ccui.Layout");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::LayoutComponent, "ccui.LayoutComponent");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::LayoutParameter, "ccui.LayoutParameter");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::LinearLayoutParameter, "ccui.LinearLayoutParameter");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::ListView, "ccui.ListView");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::LoadingBar, "ccui.LoadingBar");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::PageView, "ccui.PageView");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RadioButton, "ccui.RadioButton");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RadioButtonGroup, "ccui.RadioButtonGroup");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RelativeBox, "ccui.RelativeBox");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RelativeLayoutParameter, "ccui.RelativeLayoutParameter");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RichElement, "ccui.RichElement");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RichElementCustomNode, "ccui.RichElementCustomNode");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RichElementImage, "ccui.RichElementImage");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RichElementNewLine, "ccui.RichElementNewLine");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RichElementText, "ccui.RichElementText");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::RichText, "ccui.RichText");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::Scale9Sprite, "ccui.Scale9Sprite");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::ScrollView, "ccui.ScrollView");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::Slider, "ccui.Slider");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::TabControl, "ccui.TabControl");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::TabHeader, "ccui.TabHeader");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::Text, "ccui.Text");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::TextAtlas, "ccui.TextAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::TextBMFont, "ccui.TextBMFont");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::TextField, "ccui.TextField");
DUROZ_LUA_TYPE_NAME(duroz2d::ui::VBox, "ccui.VBox");
DUROZ_LUA_TYPE_NAME(durozstudio::ActionNode, "ccs.ActionNode");
DUROZ_LUA_TYPE_NAME(durozstudio::ColliderDetector, "ccs.ColliderDetector");
DUROZ_LUA_TYPE_NAME(durozstudio::CustomGUIReader, "ccs.CustomGUIReader");
DUROZ_LUA_TYPE_NAME(durozstudio::DecorativeDisplay, "ccs.DecorativeDisplay");
DUROZ_LUA_TYPE_NAME(::ButtonDelegate, "ButtonDelegate");

// duroz2d::RenderState::StateBlock, a nested class, is named
// "cc.RenderState::StateBlock" beside the definition of RenderState.
