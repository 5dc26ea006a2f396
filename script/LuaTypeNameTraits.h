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
// those of classes that no table registers yet.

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
class Bundle3D; class CSLoader; class FontAtlas; class Mat4; class Mesh; class MeshIndexData; class MeshSkin;
class OBB; class PointArray; class Quaternion; class Renderer; class Skeleton3D; class Skybox; class Sprite3D;
class Sprite3DCache; class Sprite3DMaterial; class Terrain; class TextureAtlas; class TextureCube;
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
class ActionFrame; class ActionManagerEx; class ActionNode; class ActionObject; class AnimationData;
class Armature; class ArmatureAnimation; class ArmatureData; class ArmatureDataManager;
class ArmatureDisplayData; class BaseData; class BatchNode; class Bone; class BoneData;
class ColliderDetector; class ComAttribute; class ComAudio; class ComController; class ComExtensionData;
class ComRender; class ContourData; class CustomGUIReader; class DecorativeDisplay; class DisplayData;
class DisplayManager; class FrameData; class GUIReader; class MovementBoneData; class MovementData;
class ParticleDisplayData; class SceneReader; class Skin; class SpriteDisplayData; class TextureData;
class Tween;
}  // namespace durozstudio

namespace durozstudio::timeline {
class ActionTimeline; class ActionTimelineData; class ActionTimelineNode; class AlphaFrame;
class AnchorPointFrame; class BlendFuncFrame; class BoneNode; class ColorFrame; class EventFrame; class Frame;
class InnerActionFrame; class PlayableFrame; class PositionFrame; class RotationFrame;
class RotationSkewFrame; class ScaleFrame; class SkeletonNode; class SkewFrame; class TextureFrame;
class Timeline; class VisibleFrame; class ZOrderFrame;
}  // namespace durozstudio::timeline

// The native click delegate of "ButtonNode:setCallback".
class ButtonDelegate;

DUROZ_LUA_TYPE_NAME(duroz2d::AABB, "cc.AABB");
DUROZ_LUA_TYPE_NAME(duroz2d::Bone3D, "cc.Bone3D");
DUROZ_LUA_TYPE_NAME(duroz2d::CSLoader, "cc.CSLoader");
DUROZ_LUA_TYPE_NAME(duroz2d::FontAtlas, "cc.FontAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::Mat4, "cc.Mat4");
DUROZ_LUA_TYPE_NAME(duroz2d::MeshIndexData, "cc.MeshIndexData");
DUROZ_LUA_TYPE_NAME(duroz2d::MeshSkin, "cc.MeshSkin");
DUROZ_LUA_TYPE_NAME(duroz2d::OBB, "cc.OBB");
DUROZ_LUA_TYPE_NAME(duroz2d::PointArray, "cc.PointArray");
DUROZ_LUA_TYPE_NAME(duroz2d::Quaternion, "cc.Quaternion");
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
DUROZ_LUA_TYPE_NAME(durozstudio::ActionFrame, "ccs.ActionFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::ActionManagerEx, "ccs.ActionManagerEx");
DUROZ_LUA_TYPE_NAME(durozstudio::ActionNode, "ccs.ActionNode");
DUROZ_LUA_TYPE_NAME(durozstudio::ActionObject, "ccs.ActionObject");
DUROZ_LUA_TYPE_NAME(durozstudio::AnimationData, "ccs.AnimationData");
DUROZ_LUA_TYPE_NAME(durozstudio::Armature, "ccs.Armature");
DUROZ_LUA_TYPE_NAME(durozstudio::ArmatureAnimation, "ccs.ArmatureAnimation");
DUROZ_LUA_TYPE_NAME(durozstudio::ArmatureData, "ccs.ArmatureData");
DUROZ_LUA_TYPE_NAME(durozstudio::ArmatureDataManager, "ccs.ArmatureDataManager");
DUROZ_LUA_TYPE_NAME(durozstudio::ArmatureDisplayData, "ccs.ArmatureDisplayData");
DUROZ_LUA_TYPE_NAME(durozstudio::BaseData, "ccs.BaseData");
DUROZ_LUA_TYPE_NAME(durozstudio::BatchNode, "ccs.BatchNode");
DUROZ_LUA_TYPE_NAME(durozstudio::Bone, "ccs.Bone");
DUROZ_LUA_TYPE_NAME(durozstudio::BoneData, "ccs.BoneData");
DUROZ_LUA_TYPE_NAME(durozstudio::ColliderDetector, "ccs.ColliderDetector");
DUROZ_LUA_TYPE_NAME(durozstudio::ComAttribute, "ccs.ComAttribute");
DUROZ_LUA_TYPE_NAME(durozstudio::ComAudio, "ccs.ComAudio");
DUROZ_LUA_TYPE_NAME(durozstudio::ComController, "ccs.ComController");
DUROZ_LUA_TYPE_NAME(durozstudio::ComExtensionData, "ccs.ComExtensionData");
DUROZ_LUA_TYPE_NAME(durozstudio::ComRender, "ccs.ComRender");
DUROZ_LUA_TYPE_NAME(durozstudio::ContourData, "ccs.ContourData");
DUROZ_LUA_TYPE_NAME(durozstudio::CustomGUIReader, "ccs.CustomGUIReader");
DUROZ_LUA_TYPE_NAME(durozstudio::DecorativeDisplay, "ccs.DecorativeDisplay");
DUROZ_LUA_TYPE_NAME(durozstudio::DisplayData, "ccs.DisplayData");
DUROZ_LUA_TYPE_NAME(durozstudio::DisplayManager, "ccs.DisplayManager");
DUROZ_LUA_TYPE_NAME(durozstudio::FrameData, "ccs.FrameData");
DUROZ_LUA_TYPE_NAME(durozstudio::GUIReader, "ccs.GUIReader");
DUROZ_LUA_TYPE_NAME(durozstudio::MovementBoneData, "ccs.MovementBoneData");
DUROZ_LUA_TYPE_NAME(durozstudio::MovementData, "ccs.MovementData");
DUROZ_LUA_TYPE_NAME(durozstudio::ParticleDisplayData, "ccs.ParticleDisplayData");
DUROZ_LUA_TYPE_NAME(durozstudio::SceneReader, "ccs.SceneReader");
DUROZ_LUA_TYPE_NAME(durozstudio::Skin, "ccs.Skin");
DUROZ_LUA_TYPE_NAME(durozstudio::SpriteDisplayData, "ccs.SpriteDisplayData");
DUROZ_LUA_TYPE_NAME(durozstudio::TextureData, "ccs.TextureData");
DUROZ_LUA_TYPE_NAME(durozstudio::Tween, "ccs.Tween");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::ActionTimeline, "ccs.ActionTimeline");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::ActionTimelineData, "ccs.ActionTimelineData");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::ActionTimelineNode, "ccs.ActionTimelineNode");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::AlphaFrame, "ccs.AlphaFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::AnchorPointFrame, "ccs.AnchorPointFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::BlendFuncFrame, "ccs.BlendFuncFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::BoneNode, "ccs.BoneNode");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::ColorFrame, "ccs.ColorFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::EventFrame, "ccs.EventFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::Frame, "ccs.Frame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::InnerActionFrame, "ccs.InnerActionFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::PlayableFrame, "ccs.PlayableFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::PositionFrame, "ccs.PositionFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::RotationFrame, "ccs.RotationFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::RotationSkewFrame, "ccs.RotationSkewFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::ScaleFrame, "ccs.ScaleFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::SkeletonNode, "ccs.SkeletonNode");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::SkewFrame, "ccs.SkewFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::TextureFrame, "ccs.TextureFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::Timeline, "ccs.Timeline");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::VisibleFrame, "ccs.VisibleFrame");
DUROZ_LUA_TYPE_NAME(durozstudio::timeline::ZOrderFrame, "ccs.ZOrderFrame");
DUROZ_LUA_TYPE_NAME(::ButtonDelegate, "ButtonDelegate");

// duroz2d::RenderState::StateBlock, a nested class, is named
// "cc.RenderState::StateBlock" beside the definition of RenderState.
