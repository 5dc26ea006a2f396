#pragma once

// The Lua type name under which each bound class is registered: the name a
// binding passes as the default when it pushes or reads an object of that
// static class. Engine classes take their module word ("cc", "ccui", "ccs",
// "ccexp") and the class name; the game's classes are Lua globals under
// their bare name. Declarations alone suffice here, so a binding sees the
// name of a class it only forward-declares.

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
class AABB; class Action; class ActionFloat; class ActionInterval; class ActionManager; class ActionTween;
class AmbientLight; class Animate; class Animate3D; class Animation; class Animation3D; class AnimationCache;
class AnimationFrame; class Application; class AsyncTaskPool; class AtlasNode; class AttachNode;
class BezierBy; class BezierTo; class BillBoard; class Blink; class Bone3D; class Bundle3D; class CSLoader;
class CallFunc; class Camera; class CameraBackgroundBrush; class CameraBackgroundColorBrush;
class CameraBackgroundDepthBrush; class CameraBackgroundSkyBoxBrush; class ClippingNode;
class ClippingRectangleNode; class Component; class ComponentLua; class Console; class DelayTime;
class DirectionLight; class Director; class DrawNode; class EaseBackIn; class EaseBackInOut;
class EaseBackOut; class EaseBezierAction; class EaseBounceIn; class EaseBounceInOut; class EaseBounceOut;
class EaseCircleActionIn; class EaseCircleActionInOut; class EaseCircleActionOut; class EaseCubicActionIn;
class EaseCubicActionInOut; class EaseCubicActionOut; class EaseElasticIn; class EaseElasticInOut;
class EaseElasticOut; class EaseExponentialIn; class EaseExponentialInOut; class EaseExponentialOut;
class EaseIn; class EaseInOut; class EaseOut; class EaseQuadraticActionIn; class EaseQuadraticActionInOut;
class EaseQuadraticActionOut; class EaseQuarticActionIn; class EaseQuarticActionInOut;
class EaseQuarticActionOut; class EaseQuinticActionIn; class EaseQuinticActionInOut;
class EaseQuinticActionOut; class EaseRateAction; class EaseSineIn; class EaseSineInOut; class EaseSineOut;
class Event; class EventCustom; class EventDispatcher; class EventListener; class EventListenerCustom;
class FadeIn; class FadeOut; class FadeOutBLTiles; class FadeOutDownTiles; class FadeOutTRTiles;
class FadeOutUpTiles; class FadeTo; class FileUtils; class FiniteTimeAction; class FlipX; class FlipX3D;
class FlipY; class FlipY3D; class Follow; class FontAtlas; class GLProgram; class GLProgramCache;
class GLProgramState; class GLView; class GLViewImpl; class Grid3D; class GridBase; class Hide; class Image;
class JumpBy; class JumpTiles3D; class JumpTo; class Label; class LabelAtlas; class Layer; class LayerColor;
class LayerGradient; class Lens3D; class Liquid; class Mat4; class Material; class MenuItem; class Mesh;
class MeshIndexData; class MeshSkin; class MotionStreak; class MotionStreak3D; class MoveBy; class MoveTo;
class Node; class NodeGrid; class OBB; class OrbitCamera; class PageTurn3D; class ParallaxNode;
class ParticleBatchNode; class ParticleExplosion; class ParticleFire; class ParticleFireworks;
class ParticleFlower; class ParticleGalaxy; class ParticleMeteor; class ParticleRain; class ParticleSmoke;
class ParticleSnow; class ParticleSpiral; class ParticleSun; class ParticleSystem; class ParticleSystemQuad;
class Pass; class Place; class PointArray; class PointLight; class PolygonInfo; class ProgressFromTo;
class ProgressTimer; class ProgressTo; class Properties; class ProtectedNode; class Quaternion; class Ref;
class RemoveSelf; class RenderState; class RenderTexture; class Renderer; class Repeat; class RepeatForever;
class ReuseGrid; class Ripple3D; class RotateBy; class RotateTo; class ScaleBy; class ScaleTo; class Scene;
class Scheduler; class Shaky3D; class ShakyTiles3D; class ShatteredTiles3D; class Show; class ShuffleTiles;
class Skeleton3D; class SkewBy; class SkewTo; class Skybox; class Speed; class SplitCols; class SplitRows;
class SpotLight; class Sprite; class Sprite3D; class Sprite3DCache; class Sprite3DMaterial;
class SpriteBatchNode; class SpriteFrame; class SpriteFrameCache; class StopGrid; class TMXLayer;
class TMXLayerInfo; class TMXMapInfo; class TMXObjectGroup; class TMXTiledMap; class TMXTilesetInfo;
class TargetedAction; class Technique; class Terrain; class Texture2D; class TextureAtlas; class TextureCache;
class TextureCube; class TileMapAtlas; class TiledGrid3D; class TintBy; class TintTo; class ToggleVisibility;
class Touch; class TransitionCrossFade; class TransitionFade; class TransitionFadeBL;
class TransitionFadeDown; class TransitionFadeTR; class TransitionFadeUp; class TransitionFlipAngular;
class TransitionFlipX; class TransitionFlipY; class TransitionJumpZoom; class TransitionMoveInB;
class TransitionMoveInL; class TransitionMoveInR; class TransitionMoveInT; class TransitionPageTurn;
class TransitionProgress; class TransitionProgressHorizontal; class TransitionProgressInOut;
class TransitionProgressOutIn; class TransitionProgressRadialCCW; class TransitionProgressRadialCW;
class TransitionProgressVertical; class TransitionRotoZoom; class TransitionScene;
class TransitionSceneOriented; class TransitionShrinkGrow; class TransitionSlideInB; class TransitionSlideInL;
class TransitionSlideInR; class TransitionSlideInT; class TransitionSplitCols; class TransitionSplitRows;
class TransitionTurnOffTiles; class TransitionZoomFlipAngular; class TransitionZoomFlipX;
class TransitionZoomFlipY; class TurnOffTiles; class Twirl; class VRIRenderer; class Vec2; class Vec3;
class Vec4; class VertexAttribBinding; class Waves; class Waves3D; class WavesTiles3D;
}  // namespace duroz2d

namespace duroz2d::experimental {
class AudioProfile; class FrameBuffer; class TMXLayer; class TMXTiledMap;
}  // namespace duroz2d::experimental

namespace duroz2d::ui {
class Button; class CheckBox; class EditBox; class HBox; class ImageView; class Layout; class LayoutComponent;
class LayoutParameter; class LinearLayoutParameter; class ListView; class LoadingBar; class PageView;
class RadioButton; class RadioButtonGroup; class RelativeBox; class RelativeLayoutParameter;
class RichElement; class RichElementCustomNode; class RichElementImage; class RichElementNewLine;
class RichElementText; class RichText; class Scale9Sprite; class ScrollView; class Slider; class TabControl;
class TabHeader; class Text; class TextAtlas; class TextBMFont; class TextField; class VBox; class Widget;
}  // namespace duroz2d::ui

namespace duroz2d::brinmar {
class ActionCarry; class ActionRemove; class ActionSequence; class ActionShake; class ActionSpawn;
class ButtonNode; class EffectMaker; class GameEngine; class HttpCrypto; class HttpModule; class HttpProgress;
class MemoryPool; class NativeAlert; class PackagerManager; class PluginSlot; class ResAsyncLoader;
class ScriptCallback; class ScrollNode; class StandardPlugin; class TouchNode; class VekDrawControlNode;
class VekHSLNodeRGBA; class VekLabel; class VekLabelFont; class VekParticleNode; class VekShaderNode;
class VekSprite; class VekSpriteBatchNode; class VekTextFieldTTF;
}  // namespace duroz2d::brinmar

namespace DurozDenshion {
class SimpleAudioEngine;
}  // namespace DurozDenshion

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
DUROZ_LUA_TYPE_NAME(duroz2d::Action, "cc.Action");
DUROZ_LUA_TYPE_NAME(duroz2d::ActionFloat, "cc.ActionFloat");
DUROZ_LUA_TYPE_NAME(duroz2d::ActionInterval, "cc.ActionInterval");
DUROZ_LUA_TYPE_NAME(duroz2d::ActionManager, "cc.ActionManager");
DUROZ_LUA_TYPE_NAME(duroz2d::ActionTween, "cc.ActionTween");
DUROZ_LUA_TYPE_NAME(duroz2d::AmbientLight, "cc.AmbientLight");
DUROZ_LUA_TYPE_NAME(duroz2d::Animate, "cc.Animate");
DUROZ_LUA_TYPE_NAME(duroz2d::Animate3D, "cc.Animate3D");
DUROZ_LUA_TYPE_NAME(duroz2d::Animation, "cc.Animation");
DUROZ_LUA_TYPE_NAME(duroz2d::Animation3D, "cc.Animation3D");
DUROZ_LUA_TYPE_NAME(duroz2d::AnimationCache, "cc.AnimationCache");
DUROZ_LUA_TYPE_NAME(duroz2d::AnimationFrame, "cc.AnimationFrame");
DUROZ_LUA_TYPE_NAME(duroz2d::Application, "cc.Application");
DUROZ_LUA_TYPE_NAME(duroz2d::AsyncTaskPool, "cc.AsyncTaskPool");
DUROZ_LUA_TYPE_NAME(duroz2d::AtlasNode, "cc.AtlasNode");
DUROZ_LUA_TYPE_NAME(duroz2d::AttachNode, "cc.AttachNode");
DUROZ_LUA_TYPE_NAME(duroz2d::BezierBy, "cc.BezierBy");
DUROZ_LUA_TYPE_NAME(duroz2d::BezierTo, "cc.BezierTo");
DUROZ_LUA_TYPE_NAME(duroz2d::BillBoard, "cc.BillBoard");
DUROZ_LUA_TYPE_NAME(duroz2d::Blink, "cc.Blink");
DUROZ_LUA_TYPE_NAME(duroz2d::Bone3D, "cc.Bone3D");
DUROZ_LUA_TYPE_NAME(duroz2d::Bundle3D, "cc.Bundle3D");
DUROZ_LUA_TYPE_NAME(duroz2d::CSLoader, "cc.CSLoader");
DUROZ_LUA_TYPE_NAME(duroz2d::CallFunc, "cc.CallFunc");
DUROZ_LUA_TYPE_NAME(duroz2d::Camera, "cc.Camera");
DUROZ_LUA_TYPE_NAME(duroz2d::CameraBackgroundBrush, "cc.CameraBackgroundBrush");
DUROZ_LUA_TYPE_NAME(duroz2d::CameraBackgroundColorBrush, "cc.CameraBackgroundColorBrush");
DUROZ_LUA_TYPE_NAME(duroz2d::CameraBackgroundDepthBrush, "cc.CameraBackgroundDepthBrush");
DUROZ_LUA_TYPE_NAME(duroz2d::CameraBackgroundSkyBoxBrush, "cc.CameraBackgroundSkyBoxBrush");
DUROZ_LUA_TYPE_NAME(duroz2d::ClippingNode, "cc.ClippingNode");
DUROZ_LUA_TYPE_NAME(duroz2d::ClippingRectangleNode, "cc.ClippingRectangleNode");
DUROZ_LUA_TYPE_NAME(duroz2d::Component, "cc.Component");
DUROZ_LUA_TYPE_NAME(duroz2d::ComponentLua, "cc.ComponentLua");
DUROZ_LUA_TYPE_NAME(duroz2d::Console, "cc.Console");
DUROZ_LUA_TYPE_NAME(duroz2d::DelayTime, "cc.DelayTime");
DUROZ_LUA_TYPE_NAME(duroz2d::DirectionLight, "cc.DirectionLight");
DUROZ_LUA_TYPE_NAME(duroz2d::Director, "cc.Director");
DUROZ_LUA_TYPE_NAME(duroz2d::DrawNode, "cc.DrawNode");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseBackIn, "cc.EaseBackIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseBackInOut, "cc.EaseBackInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseBackOut, "cc.EaseBackOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseBezierAction, "cc.EaseBezierAction");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseBounceIn, "cc.EaseBounceIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseBounceInOut, "cc.EaseBounceInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseBounceOut, "cc.EaseBounceOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseCircleActionIn, "cc.EaseCircleActionIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseCircleActionInOut, "cc.EaseCircleActionInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseCircleActionOut, "cc.EaseCircleActionOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseCubicActionIn, "cc.EaseCubicActionIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseCubicActionInOut, "cc.EaseCubicActionInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseCubicActionOut, "cc.EaseCubicActionOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseElasticIn, "cc.EaseElasticIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseElasticInOut, "cc.EaseElasticInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseElasticOut, "cc.EaseElasticOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseExponentialIn, "cc.EaseExponentialIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseExponentialInOut, "cc.EaseExponentialInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseExponentialOut, "cc.EaseExponentialOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseIn, "cc.EaseIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseInOut, "cc.EaseInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseOut, "cc.EaseOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuadraticActionIn, "cc.EaseQuadraticActionIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuadraticActionInOut, "cc.EaseQuadraticActionInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuadraticActionOut, "cc.EaseQuadraticActionOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuarticActionIn, "cc.EaseQuarticActionIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuarticActionInOut, "cc.EaseQuarticActionInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuarticActionOut, "cc.EaseQuarticActionOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuinticActionIn, "cc.EaseQuinticActionIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuinticActionInOut, "cc.EaseQuinticActionInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseQuinticActionOut, "cc.EaseQuinticActionOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseRateAction, "cc.EaseRateAction");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseSineIn, "cc.EaseSineIn");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseSineInOut, "cc.EaseSineInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::EaseSineOut, "cc.EaseSineOut");
DUROZ_LUA_TYPE_NAME(duroz2d::Event, "cc.Event");
DUROZ_LUA_TYPE_NAME(duroz2d::EventCustom, "cc.EventCustom");
DUROZ_LUA_TYPE_NAME(duroz2d::EventDispatcher, "cc.EventDispatcher");
DUROZ_LUA_TYPE_NAME(duroz2d::EventListener, "cc.EventListener");
DUROZ_LUA_TYPE_NAME(duroz2d::EventListenerCustom, "cc.EventListenerCustom");
DUROZ_LUA_TYPE_NAME(duroz2d::FadeIn, "cc.FadeIn");
DUROZ_LUA_TYPE_NAME(duroz2d::FadeOut, "cc.FadeOut");
DUROZ_LUA_TYPE_NAME(duroz2d::FadeOutBLTiles, "cc.FadeOutBLTiles");
DUROZ_LUA_TYPE_NAME(duroz2d::FadeOutDownTiles, "cc.FadeOutDownTiles");
DUROZ_LUA_TYPE_NAME(duroz2d::FadeOutTRTiles, "cc.FadeOutTRTiles");
DUROZ_LUA_TYPE_NAME(duroz2d::FadeOutUpTiles, "cc.FadeOutUpTiles");
DUROZ_LUA_TYPE_NAME(duroz2d::FadeTo, "cc.FadeTo");
DUROZ_LUA_TYPE_NAME(duroz2d::FileUtils, "cc.FileUtils");
DUROZ_LUA_TYPE_NAME(duroz2d::FiniteTimeAction, "cc.FiniteTimeAction");
DUROZ_LUA_TYPE_NAME(duroz2d::FlipX, "cc.FlipX");
DUROZ_LUA_TYPE_NAME(duroz2d::FlipX3D, "cc.FlipX3D");
DUROZ_LUA_TYPE_NAME(duroz2d::FlipY, "cc.FlipY");
DUROZ_LUA_TYPE_NAME(duroz2d::FlipY3D, "cc.FlipY3D");
DUROZ_LUA_TYPE_NAME(duroz2d::Follow, "cc.Follow");
DUROZ_LUA_TYPE_NAME(duroz2d::FontAtlas, "cc.FontAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::GLProgram, "cc.GLProgram");
DUROZ_LUA_TYPE_NAME(duroz2d::GLProgramCache, "cc.GLProgramCache");
DUROZ_LUA_TYPE_NAME(duroz2d::GLProgramState, "cc.GLProgramState");
DUROZ_LUA_TYPE_NAME(duroz2d::GLView, "cc.GLView");
DUROZ_LUA_TYPE_NAME(duroz2d::GLViewImpl, "cc.GLViewImpl");
DUROZ_LUA_TYPE_NAME(duroz2d::Grid3D, "cc.Grid3D");
DUROZ_LUA_TYPE_NAME(duroz2d::GridBase, "cc.GridBase");
DUROZ_LUA_TYPE_NAME(duroz2d::Hide, "cc.Hide");
DUROZ_LUA_TYPE_NAME(duroz2d::Image, "cc.Image");
DUROZ_LUA_TYPE_NAME(duroz2d::JumpBy, "cc.JumpBy");
DUROZ_LUA_TYPE_NAME(duroz2d::JumpTiles3D, "cc.JumpTiles3D");
DUROZ_LUA_TYPE_NAME(duroz2d::JumpTo, "cc.JumpTo");
DUROZ_LUA_TYPE_NAME(duroz2d::Label, "cc.Label");
DUROZ_LUA_TYPE_NAME(duroz2d::LabelAtlas, "cc.LabelAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::Layer, "cc.Layer");
DUROZ_LUA_TYPE_NAME(duroz2d::LayerColor, "cc.LayerColor");
DUROZ_LUA_TYPE_NAME(duroz2d::LayerGradient, "cc.LayerGradient");
DUROZ_LUA_TYPE_NAME(duroz2d::Lens3D, "cc.Lens3D");
DUROZ_LUA_TYPE_NAME(duroz2d::Liquid, "cc.Liquid");
DUROZ_LUA_TYPE_NAME(duroz2d::Mat4, "cc.Mat4");
DUROZ_LUA_TYPE_NAME(duroz2d::Material, "cc.Material");
DUROZ_LUA_TYPE_NAME(duroz2d::MenuItem, "cc.MenuItem");
DUROZ_LUA_TYPE_NAME(duroz2d::Mesh, "cc.Mesh");
DUROZ_LUA_TYPE_NAME(duroz2d::MeshIndexData, "cc.MeshIndexData");
DUROZ_LUA_TYPE_NAME(duroz2d::MeshSkin, "cc.MeshSkin");
DUROZ_LUA_TYPE_NAME(duroz2d::MotionStreak, "cc.MotionStreak");
DUROZ_LUA_TYPE_NAME(duroz2d::MotionStreak3D, "cc.MotionStreak3D");
DUROZ_LUA_TYPE_NAME(duroz2d::MoveBy, "cc.MoveBy");
DUROZ_LUA_TYPE_NAME(duroz2d::MoveTo, "cc.MoveTo");
DUROZ_LUA_TYPE_NAME(duroz2d::Node, "cc.Node");
DUROZ_LUA_TYPE_NAME(duroz2d::NodeGrid, "cc.NodeGrid");
DUROZ_LUA_TYPE_NAME(duroz2d::OBB, "cc.OBB");
DUROZ_LUA_TYPE_NAME(duroz2d::OrbitCamera, "cc.OrbitCamera");
DUROZ_LUA_TYPE_NAME(duroz2d::PageTurn3D, "cc.PageTurn3D");
DUROZ_LUA_TYPE_NAME(duroz2d::ParallaxNode, "cc.ParallaxNode");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleBatchNode, "cc.ParticleBatchNode");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleExplosion, "cc.ParticleExplosion");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleFire, "cc.ParticleFire");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleFireworks, "cc.ParticleFireworks");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleFlower, "cc.ParticleFlower");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleGalaxy, "cc.ParticleGalaxy");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleMeteor, "cc.ParticleMeteor");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleRain, "cc.ParticleRain");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleSmoke, "cc.ParticleSmoke");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleSnow, "cc.ParticleSnow");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleSpiral, "cc.ParticleSpiral");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleSun, "cc.ParticleSun");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleSystem, "cc.ParticleSystem");
DUROZ_LUA_TYPE_NAME(duroz2d::ParticleSystemQuad, "cc.ParticleSystemQuad");
DUROZ_LUA_TYPE_NAME(duroz2d::Pass, "cc.Pass");
DUROZ_LUA_TYPE_NAME(duroz2d::Place, "cc.Place");
DUROZ_LUA_TYPE_NAME(duroz2d::PointArray, "cc.PointArray");
DUROZ_LUA_TYPE_NAME(duroz2d::PointLight, "cc.PointLight");
DUROZ_LUA_TYPE_NAME(duroz2d::PolygonInfo, "cc.PolygonInfo");
DUROZ_LUA_TYPE_NAME(duroz2d::ProgressFromTo, "cc.ProgressFromTo");
DUROZ_LUA_TYPE_NAME(duroz2d::ProgressTimer, "cc.ProgressTimer");
DUROZ_LUA_TYPE_NAME(duroz2d::ProgressTo, "cc.ProgressTo");
DUROZ_LUA_TYPE_NAME(duroz2d::Properties, "cc.Properties");
DUROZ_LUA_TYPE_NAME(duroz2d::ProtectedNode, "cc.ProtectedNode");
DUROZ_LUA_TYPE_NAME(duroz2d::Quaternion, "cc.Quaternion");
DUROZ_LUA_TYPE_NAME(duroz2d::Ref, "cc.Ref");
DUROZ_LUA_TYPE_NAME(duroz2d::RemoveSelf, "cc.RemoveSelf");
DUROZ_LUA_TYPE_NAME(duroz2d::RenderState, "cc.RenderState");
DUROZ_LUA_TYPE_NAME(duroz2d::RenderTexture, "cc.RenderTexture");
DUROZ_LUA_TYPE_NAME(duroz2d::Renderer, "cc.Renderer");
DUROZ_LUA_TYPE_NAME(duroz2d::Repeat, "cc.Repeat");
DUROZ_LUA_TYPE_NAME(duroz2d::RepeatForever, "cc.RepeatForever");
DUROZ_LUA_TYPE_NAME(duroz2d::ReuseGrid, "cc.ReuseGrid");
DUROZ_LUA_TYPE_NAME(duroz2d::Ripple3D, "cc.Ripple3D");
DUROZ_LUA_TYPE_NAME(duroz2d::RotateBy, "cc.RotateBy");
DUROZ_LUA_TYPE_NAME(duroz2d::RotateTo, "cc.RotateTo");
DUROZ_LUA_TYPE_NAME(duroz2d::ScaleBy, "cc.ScaleBy");
DUROZ_LUA_TYPE_NAME(duroz2d::ScaleTo, "cc.ScaleTo");
DUROZ_LUA_TYPE_NAME(duroz2d::Scene, "cc.Scene");
DUROZ_LUA_TYPE_NAME(duroz2d::Scheduler, "cc.Scheduler");
DUROZ_LUA_TYPE_NAME(duroz2d::Shaky3D, "cc.Shaky3D");
DUROZ_LUA_TYPE_NAME(duroz2d::ShakyTiles3D, "cc.ShakyTiles3D");
DUROZ_LUA_TYPE_NAME(duroz2d::ShatteredTiles3D, "cc.ShatteredTiles3D");
DUROZ_LUA_TYPE_NAME(duroz2d::Show, "cc.Show");
DUROZ_LUA_TYPE_NAME(duroz2d::ShuffleTiles, "cc.ShuffleTiles");
DUROZ_LUA_TYPE_NAME(duroz2d::Skeleton3D, "cc.Skeleton3D");
DUROZ_LUA_TYPE_NAME(duroz2d::SkewBy, "cc.SkewBy");
DUROZ_LUA_TYPE_NAME(duroz2d::SkewTo, "cc.SkewTo");
DUROZ_LUA_TYPE_NAME(duroz2d::Skybox, "cc.Skybox");
DUROZ_LUA_TYPE_NAME(duroz2d::Speed, "cc.Speed");
DUROZ_LUA_TYPE_NAME(duroz2d::SplitCols, "cc.SplitCols");
DUROZ_LUA_TYPE_NAME(duroz2d::SplitRows, "cc.SplitRows");
DUROZ_LUA_TYPE_NAME(duroz2d::SpotLight, "cc.SpotLight");
DUROZ_LUA_TYPE_NAME(duroz2d::Sprite, "cc.Sprite");
DUROZ_LUA_TYPE_NAME(duroz2d::Sprite3D, "cc.Sprite3D");
DUROZ_LUA_TYPE_NAME(duroz2d::Sprite3DCache, "cc.Sprite3DCache");
DUROZ_LUA_TYPE_NAME(duroz2d::Sprite3DMaterial, "cc.Sprite3DMaterial");
DUROZ_LUA_TYPE_NAME(duroz2d::SpriteBatchNode, "cc.SpriteBatchNode");
DUROZ_LUA_TYPE_NAME(duroz2d::SpriteFrame, "cc.SpriteFrame");
DUROZ_LUA_TYPE_NAME(duroz2d::SpriteFrameCache, "cc.SpriteFrameCache");
DUROZ_LUA_TYPE_NAME(duroz2d::StopGrid, "cc.StopGrid");
DUROZ_LUA_TYPE_NAME(duroz2d::TMXLayer, "cc.TMXLayer");
DUROZ_LUA_TYPE_NAME(duroz2d::TMXLayerInfo, "cc.TMXLayerInfo");
DUROZ_LUA_TYPE_NAME(duroz2d::TMXMapInfo, "cc.TMXMapInfo");
DUROZ_LUA_TYPE_NAME(duroz2d::TMXObjectGroup, "cc.TMXObjectGroup");
DUROZ_LUA_TYPE_NAME(duroz2d::TMXTiledMap, "cc.TMXTiledMap");
DUROZ_LUA_TYPE_NAME(duroz2d::TMXTilesetInfo, "cc.TMXTilesetInfo");
DUROZ_LUA_TYPE_NAME(duroz2d::TargetedAction, "cc.TargetedAction");
DUROZ_LUA_TYPE_NAME(duroz2d::Technique, "cc.Technique");
DUROZ_LUA_TYPE_NAME(duroz2d::Terrain, "cc.Terrain");
DUROZ_LUA_TYPE_NAME(duroz2d::Texture2D, "cc.Texture2D");
DUROZ_LUA_TYPE_NAME(duroz2d::TextureAtlas, "cc.TextureAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::TextureCache, "cc.TextureCache");
DUROZ_LUA_TYPE_NAME(duroz2d::TextureCube, "cc.TextureCube");
DUROZ_LUA_TYPE_NAME(duroz2d::TileMapAtlas, "cc.TileMapAtlas");
DUROZ_LUA_TYPE_NAME(duroz2d::TiledGrid3D, "cc.TiledGrid3D");
DUROZ_LUA_TYPE_NAME(duroz2d::TintBy, "cc.TintBy");
DUROZ_LUA_TYPE_NAME(duroz2d::TintTo, "cc.TintTo");
DUROZ_LUA_TYPE_NAME(duroz2d::ToggleVisibility, "cc.ToggleVisibility");
DUROZ_LUA_TYPE_NAME(duroz2d::Touch, "cc.Touch");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionCrossFade, "cc.TransitionCrossFade");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFade, "cc.TransitionFade");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFadeBL, "cc.TransitionFadeBL");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFadeDown, "cc.TransitionFadeDown");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFadeTR, "cc.TransitionFadeTR");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFadeUp, "cc.TransitionFadeUp");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFlipAngular, "cc.TransitionFlipAngular");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFlipX, "cc.TransitionFlipX");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionFlipY, "cc.TransitionFlipY");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionJumpZoom, "cc.TransitionJumpZoom");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionMoveInB, "cc.TransitionMoveInB");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionMoveInL, "cc.TransitionMoveInL");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionMoveInR, "cc.TransitionMoveInR");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionMoveInT, "cc.TransitionMoveInT");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionPageTurn, "cc.TransitionPageTurn");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionProgress, "cc.TransitionProgress");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionProgressHorizontal, "cc.TransitionProgressHorizontal");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionProgressInOut, "cc.TransitionProgressInOut");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionProgressOutIn, "cc.TransitionProgressOutIn");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionProgressRadialCCW, "cc.TransitionProgressRadialCCW");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionProgressRadialCW, "cc.TransitionProgressRadialCW");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionProgressVertical, "cc.TransitionProgressVertical");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionRotoZoom, "cc.TransitionRotoZoom");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionScene, "cc.TransitionScene");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionSceneOriented, "cc.TransitionSceneOriented");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionShrinkGrow, "cc.TransitionShrinkGrow");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionSlideInB, "cc.TransitionSlideInB");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionSlideInL, "cc.TransitionSlideInL");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionSlideInR, "cc.TransitionSlideInR");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionSlideInT, "cc.TransitionSlideInT");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionSplitCols, "cc.TransitionSplitCols");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionSplitRows, "cc.TransitionSplitRows");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionTurnOffTiles, "cc.TransitionTurnOffTiles");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionZoomFlipAngular, "cc.TransitionZoomFlipAngular");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionZoomFlipX, "cc.TransitionZoomFlipX");
DUROZ_LUA_TYPE_NAME(duroz2d::TransitionZoomFlipY, "cc.TransitionZoomFlipY");
DUROZ_LUA_TYPE_NAME(duroz2d::TurnOffTiles, "cc.TurnOffTiles");
DUROZ_LUA_TYPE_NAME(duroz2d::Twirl, "cc.Twirl");
DUROZ_LUA_TYPE_NAME(duroz2d::VRIRenderer, "cc.VRIRenderer");
DUROZ_LUA_TYPE_NAME(duroz2d::Vec2, "cc.Vec2");
DUROZ_LUA_TYPE_NAME(duroz2d::Vec3, "cc.Vec3");
DUROZ_LUA_TYPE_NAME(duroz2d::Vec4, "cc.Vec4");
DUROZ_LUA_TYPE_NAME(duroz2d::VertexAttribBinding, "cc.VertexAttribBinding");
DUROZ_LUA_TYPE_NAME(duroz2d::Waves, "cc.Waves");
DUROZ_LUA_TYPE_NAME(duroz2d::Waves3D, "cc.Waves3D");
DUROZ_LUA_TYPE_NAME(duroz2d::WavesTiles3D, "cc.WavesTiles3D");
DUROZ_LUA_TYPE_NAME(duroz2d::experimental::AudioProfile, "ccexp.AudioProfile");
DUROZ_LUA_TYPE_NAME(duroz2d::experimental::FrameBuffer, "ccexp.FrameBuffer");
DUROZ_LUA_TYPE_NAME(duroz2d::experimental::TMXLayer, "ccexp.TMXLayer");
DUROZ_LUA_TYPE_NAME(duroz2d::experimental::TMXTiledMap, "ccexp.TMXTiledMap");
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
DUROZ_LUA_TYPE_NAME(duroz2d::ui::Widget, "ccui.Widget");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ActionCarry, "ActionCarry");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ActionRemove, "ActionRemove");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ActionSequence, "ActionSequence");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ActionShake, "ActionShake");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ActionSpawn, "ActionSpawn");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ButtonNode, "ButtonNode");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::EffectMaker, "EffectMaker");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::GameEngine, "GameEngine");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::HttpCrypto, "HttpCrypto");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::HttpModule, "HttpModule");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::HttpProgress, "HttpProgress");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::MemoryPool, "MemoryPool");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::NativeAlert, "NativeAlert");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::PackagerManager, "PackagerManager");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::PluginSlot, "PluginSlot");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ResAsyncLoader, "ResAsyncLoader");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ScriptCallback, "ScriptCallback");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::ScrollNode, "ScrollNode");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::StandardPlugin, "StandardPlugin");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::TouchNode, "TouchNode");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekDrawControlNode, "VekDrawControlNode");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekHSLNodeRGBA, "VekHSLNodeRGBA");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekLabel, "VekLabel");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekLabelFont, "VekLabelFont");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekParticleNode, "VekParticleNode");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekShaderNode, "VekShaderNode");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekSprite, "VekSprite");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekSpriteBatchNode, "VekSpriteBatchNode");
DUROZ_LUA_TYPE_NAME(duroz2d::brinmar::VekTextFieldTTF, "VekTextFieldTTF");
DUROZ_LUA_TYPE_NAME(DurozDenshion::SimpleAudioEngine, "cc.SimpleAudioEngine");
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
