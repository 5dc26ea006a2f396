#include "engine/studio/StudioFile.h"

#include <algorithm>
#include <cstring>

#include <rapidjson/error/en.h>

#include "engine/2d/Layer.h"
#include "engine/2d/Sprite.h"
#include "engine/2d/Director.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureCache.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/ui/Widget.h"

using duroz2d::FileUtils;
using duroz2d::Node;
using rapidjson::Value;

namespace durozstudio {

StudioReader::StudioReader(std::string who, std::string file) : _who(std::move(who)), _file(std::move(file)) {}

bool StudioReader::load(rapidjson::Document& document) {
    FileUtils* files = FileUtils::getInstance();
    std::string path = files->fullPathForFilename(_file);
    if (path.empty() || !files->isFileExist(path)) {
        duroz2d::log("%s: %s: no such file", _who.c_str(), _file.c_str());
        _failed = true;
        return false;
    }
    long bytes = files->getFileSize(path);
    if (bytes < 0 || static_cast<size_t>(bytes) > kMaxFileBytes) {
        duroz2d::log("%s: %s: larger than %zu bytes", _who.c_str(), _file.c_str(), kMaxFileBytes);
        _failed = true;
        return false;
    }
    _buffer = files->getStringFromFile(path);
    return parseBuffer(document);
}

bool StudioReader::parse(const std::string& content, rapidjson::Document& document) {
    if (content.size() > kMaxFileBytes) {
        duroz2d::log("%s: %s: larger than %zu bytes", _who.c_str(), _file.c_str(), kMaxFileBytes);
        _failed = true;
        return false;
    }
    _buffer = content;
    return parseBuffer(document);
}

bool StudioReader::parseBuffer(rapidjson::Document& document) {
    // In place: the document's strings are the buffer's own characters (a
    // zero byte ends the text).
    document.ParseInsitu<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(&_buffer[0]);
    if (document.HasParseError()) {
        duroz2d::log("%s: %s: not JSON at offset %zu: %s", _who.c_str(), _file.c_str(), document.GetErrorOffset(),
                     rapidjson::GetParseError_En(document.GetParseError()));
        _failed = true;
        return false;
    }
    if (!document.IsObject()) {
        duroz2d::log("%s: %s: the file is not a JSON object", _who.c_str(), _file.c_str());
        _failed = true;
        return false;
    }
    return true;
}

std::string StudioReader::resolve(const std::string& relative) {
    if (relative.empty() || relative[0] == '/') {
        return relative;
    }
    if (!_folderKnown) {
        std::string full = FileUtils::getInstance()->fullPathForFilename(_file);
        if (full.empty()) {
            full = _file;
        }
        size_t slash = full.find_last_of('/');
        _folder = slash == std::string::npos ? std::string() : full.substr(0, slash + 1);
        _folderKnown = true;
    }
    return _folder + relative;
}

duroz2d::Texture2D* StudioReader::texture(const std::string& relative) {
    auto it = _textures.find(relative);
    if (it != _textures.end()) {
        return it->second;
    }
    duroz2d::Texture2D* made = duroz2d::Director::getInstance()->getTextureCache()->addImage(resolve(relative));
    _textures[relative] = made;
    return made;
}

std::string StudioReader::pathTo(const char* key) const {
    std::string path;
    for (const Step& step : _path) {
        if (!path.empty()) {
            path += '.';
        }
        path += step.key;
        if (step.index >= 0) {
            path += '[' + std::to_string(step.index) + ']';
        }
    }
    if (key) {
        if (!path.empty()) {
            path += '.';
        }
        path += key;
    }
    return path;
}

bool StudioReader::fail(const char* key, const char* what) {
    if (!_failed) {
        duroz2d::log("%s: %s: key \"%s\" %s", _who.c_str(), _file.c_str(), pathTo(key).c_str(), what);
        _failed = true;
    }
    return false;
}

bool StudioReader::countItem(const char* key) {
    if (++_items > kMaxItems) {
        return fail(key, "makes more than 1048576 nodes and frames");
    }
    return true;
}

namespace {

const Value* member(const Value& object, const char* key) {
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

}  // namespace

bool StudioReader::number(const Value& object, const char* key, float& out) {
    return numberAt(member(object, key), key, out);
}

bool StudioReader::numberAt(const Value* value, const char* key, float& out) {
    if (!value) {
        return true;
    }
    if (!value->IsNumber()) {
        return fail(key, "is not a number");
    }
    out = static_cast<float>(value->GetDouble());
    return true;
}

bool StudioReader::integer(const Value& object, const char* key, int& out) {
    return integerAt(member(object, key), key, out);
}

bool StudioReader::integerAt(const Value* value, const char* key, int& out) {
    if (!value) {
        return true;
    }
    if (!value->IsNumber()) {
        return fail(key, "is not a number");
    }
    double number = value->GetDouble();
    if (!(number >= -2147483648.0 && number <= 2147483647.0)) {
        return fail(key, "is out of the integer range");
    }
    out = static_cast<int>(number);
    return true;
}

bool StudioReader::boolean(const Value& object, const char* key, bool& out) {
    return booleanAt(member(object, key), key, out);
}

bool StudioReader::booleanAt(const Value* value, const char* key, bool& out) {
    if (!value) {
        return true;
    }
    if (!value->IsBool()) {
        return fail(key, "is not a boolean");
    }
    out = value->GetBool();
    return true;
}

bool StudioReader::string(const Value& object, const char* key, std::string& out) {
    return stringAt(member(object, key), key, out);
}

bool StudioReader::stringAt(const Value* value, const char* key, std::string& out) {
    if (!value) {
        return true;
    }
    if (!value->IsString()) {
        return fail(key, "is not a string");
    }
    out.assign(value->GetString(), value->GetStringLength());
    return true;
}

bool StudioReader::object(const Value& object, const char* key, const Value*& out) {
    out = member(object, key);
    if (out && !out->IsObject()) {
        out = nullptr;
        return fail(key, "is not an object");
    }
    return true;
}

bool StudioReader::array(const Value& object, const char* key, const Value*& out) {
    out = member(object, key);
    if (out && !out->IsArray()) {
        out = nullptr;
        return fail(key, "is not an array");
    }
    return true;
}

bool StudioReader::inObject(const Value& object, const char* key, const std::function<bool(const Value&)>& read) {
    return inObjectAt(member(object, key), key, read);
}

bool StudioReader::inObjectAt(const Value* value, const char* key, const std::function<bool(const Value&)>& read) {
    if (!value) {
        return true;
    }
    if (!value->IsObject()) {
        return fail(key, "is not an object");
    }
    enter(key);
    bool ok = read(*value);
    leave();
    return ok;
}

bool StudioReader::vec2(const Value& object, const char* key, duroz2d::Vec2& out) {
    return vec2At(member(object, key), key, out);
}

bool StudioReader::vec2At(const Value* value, const char* key, duroz2d::Vec2& out) {
    return inObjectAt(value, key, [&](const Value& v) { return number(v, "x", out.x) && number(v, "y", out.y); });
}

bool StudioReader::size(const Value& object, const char* key, duroz2d::Size& out) {
    return sizeAt(member(object, key), key, out);
}

bool StudioReader::sizeAt(const Value* value, const char* key, duroz2d::Size& out) {
    return inObjectAt(value, key,
                      [&](const Value& v) { return number(v, "width", out.width) && number(v, "height", out.height); });
}

bool StudioReader::color(const Value& object, const char* key, duroz2d::Color3B& out) {
    return colorAt(member(object, key), key, out);
}

bool StudioReader::colorAt(const Value* value, const char* key, duroz2d::Color3B& out) {
    int r = out.r, g = out.g, b = out.b;
    bool ok = inObjectAt(value, key,
                         [&](const Value& v) { return integer(v, "r", r) && integer(v, "g", g) && integer(v, "b", b); });
    auto byte = [](int v) { return static_cast<GLubyte>(v < 0 ? 0 : v > 255 ? 255 : v); };
    out = duroz2d::Color3B(byte(r), byte(g), byte(b));
    return ok;
}

bool StudioReader::floats(const Value& object, const char* key, std::vector<float>& out) {
    const Value* value = nullptr;
    if (!array(object, key, value)) {
        return false;
    }
    if (!value) {
        return true;
    }
    out.clear();
    for (rapidjson::SizeType i = 0; i < value->Size(); ++i) {
        if (!(*value)[i].IsNumber()) {
            enter(key, static_cast<int>(i));
            fail(nullptr, "is not a number");
            leave();
            return false;
        }
        out.push_back(static_cast<float>((*value)[i].GetDouble()));
    }
    return true;
}

// ---- node trees

Node* makeSceneNode(StudioReader& reader, const std::string& className) {
    if (className == "cc.Node") {
        return Node::create();
    }
    if (className == "cc.Sprite") {
        return duroz2d::Sprite::create();
    }
    if (className == "cc.Layer") {
        return duroz2d::Layer::create();
    }
    if (className == "ccui.Widget") {
        return duroz2d::ui::Widget::create();
    }
    duroz2d::log("%s: class \"%s\" is not one the loader makes: a cc.Node takes its place", reader.file().c_str(),
                 className.c_str());
    return Node::create();
}

namespace {

// The keys of a node's values, found in one pass over its members.
enum NodeKey { kName, kTag, kPosition, kScaleX, kScaleY, kRotation, kSkewX, kSkewY, kAnchorPoint, kContentSize,
               kVisible, kOpacity, kColor, kLocalZOrder, kActionTag, kTexture, kCallbackName, kCallbackType,
               kNodeKeys };

const char* const kNodeKeyNames[kNodeKeys] = {"name", "tag", "position", "scaleX", "scaleY", "rotation",
                                              "skewX", "skewY", "anchorPoint", "contentSize", "visible",
                                              "opacity", "color", "localZOrder", "actionTag", "texture",
                                              "callbackName", "callbackType"};

int nodeKeyOf(const Value& name) {
    static const struct Lengths {
        size_t of[kNodeKeys];
        Lengths() {
            for (int key = 0; key < kNodeKeys; ++key) {
                of[key] = std::strlen(kNodeKeyNames[key]);
            }
        }
    } lengths;
    const char* text = name.GetString();
    const size_t length = name.GetStringLength();
    for (int key = 0; key < kNodeKeys; ++key) {
        if (lengths.of[key] == length && text[0] == kNodeKeyNames[key][0] &&
            std::memcmp(kNodeKeyNames[key], text, length) == 0) {
            return key;
        }
    }
    return -1;
}

}  // namespace

bool applyNodeValues(StudioReader& reader, Node* node, const Value& d) {
    const Value* at[kNodeKeys] = {};
    for (auto it = d.MemberBegin(); it != d.MemberEnd(); ++it) {
        int key = nodeKeyOf(it->name);
        if (key >= 0) {
            at[key] = &it->value;
        }
    }
    std::string name = node->getName();
    int tag = node->getTag();
    duroz2d::Vec2 position = node->getPosition();
    duroz2d::Vec2 anchor = node->getAnchorPoint();
    duroz2d::Size contentSize = node->getContentSize();
    float scaleX = node->getScaleX(), scaleY = node->getScaleY(), rotation = node->getRotation();
    float skewX = node->getSkewX(), skewY = node->getSkewY();
    bool visible = node->isVisible();
    int opacity = node->getOpacity();
    int zOrder = node->getLocalZOrder();
    int actionTag = 0;
    duroz2d::Color3B color = node->getColor();
    std::string texture, callbackName, callbackType;
    bool ok = reader.stringAt(at[kName], "name", name) && reader.integerAt(at[kTag], "tag", tag) &&
              reader.vec2At(at[kPosition], "position", position) && reader.numberAt(at[kScaleX], "scaleX", scaleX) &&
              reader.numberAt(at[kScaleY], "scaleY", scaleY) && reader.numberAt(at[kRotation], "rotation", rotation) &&
              reader.numberAt(at[kSkewX], "skewX", skewX) && reader.numberAt(at[kSkewY], "skewY", skewY) &&
              reader.vec2At(at[kAnchorPoint], "anchorPoint", anchor) &&
              reader.sizeAt(at[kContentSize], "contentSize", contentSize) &&
              reader.booleanAt(at[kVisible], "visible", visible) && reader.integerAt(at[kOpacity], "opacity", opacity) &&
              reader.colorAt(at[kColor], "color", color) && reader.integerAt(at[kLocalZOrder], "localZOrder", zOrder) &&
              reader.integerAt(at[kActionTag], "actionTag", actionTag) &&
              reader.stringAt(at[kTexture], "texture", texture) &&
              reader.stringAt(at[kCallbackName], "callbackName", callbackName) &&
              reader.stringAt(at[kCallbackType], "callbackType", callbackType);
    if (!ok) {
        return false;
    }
    auto* sprite = dynamic_cast<duroz2d::Sprite*>(node);
    if (!texture.empty()) {
        if (sprite) {
            duroz2d::Texture2D* image = reader.texture(texture);
            if (image && sprite->getTexture() != image) {
                sprite->setTexture(image);
                sprite->setTextureRect(duroz2d::Rect(duroz2d::Vec2::ZERO, image->getContentSize()));
            }
        } else {
            duroz2d::log("%s: \"texture\" of a node that is no sprite is left aside", reader.file().c_str());
        }
    }
    if (at[kCallbackName] || at[kCallbackType]) {
        if (auto* widget = dynamic_cast<duroz2d::ui::Widget*>(node)) {
            widget->setCallbackName(callbackName);
            widget->setCallbackType(callbackType);
        } else {
            duroz2d::log("%s: the callback of a node that is no widget is left aside", reader.file().c_str());
        }
    }
    if (at[kName]) node->setName(name);
    if (at[kTag]) node->setTag(tag);
    if (at[kPosition]) node->setPosition(position);
    if (at[kScaleX]) node->setScaleX(scaleX);
    if (at[kScaleY]) node->setScaleY(scaleY);
    if (at[kRotation]) node->setRotation(rotation);
    if (at[kSkewX]) node->setSkewX(skewX);
    if (at[kSkewY]) node->setSkewY(skewY);
    if (at[kAnchorPoint]) node->setAnchorPoint(anchor);
    if (at[kContentSize]) node->setContentSize(contentSize);
    if (at[kVisible]) node->setVisible(visible);
    if (at[kOpacity]) node->setOpacity(static_cast<GLubyte>(opacity < 0 ? 0 : opacity > 255 ? 255 : opacity));
    if (at[kColor]) node->setColor(color);
    if (at[kLocalZOrder]) node->setLocalZOrder(zOrder);
    if (at[kActionTag]) node->setUserObject(timeline::ActionTimelineData::create(actionTag));
    return true;
}

namespace {

// One node of the tree and its children; the tree's depth is bounded, so
// the recursion is too.
Node* buildNode(StudioReader& reader, const Value& d, const SceneBuild& build, int depth) {
    if (depth > StudioReader::kMaxDepth) {
        reader.fail(nullptr, "nests nodes deeper than 64");
        return nullptr;
    }
    if (!reader.countItem(nullptr)) {
        return nullptr;
    }
    std::string className = "cc.Node";
    if (!reader.string(d, "class", className)) {
        return nullptr;
    }
    Node* node = build.make(className, d);
    if (reader.failed()) {
        return nullptr;
    }
    if (!node) {
        return nullptr;
    }
    if (!applyNodeValues(reader, node, d)) {
        return nullptr;
    }
    if (build.made) {
        build.made(node, className, d);
    }
    const Value* children = nullptr;
    if (!reader.array(d, "children", children)) {
        return nullptr;
    }
    if (children) {
        for (rapidjson::SizeType i = 0; i < children->Size(); ++i) {
            reader.enter("children", static_cast<int>(i));
            const Value& child = (*children)[i];
            if (!child.IsObject()) {
                reader.fail(nullptr, "is not an object");
                return nullptr;
            }
            Node* made = buildNode(reader, child, build, depth + 1);
            reader.leave();
            if (reader.failed()) {
                return nullptr;
            }
            if (made) {
                node->addChild(made);
            }
        }
    }
    return node;
}

}  // namespace

Node* buildNodeTree(StudioReader& reader, const Value& description, const SceneBuild& build) {
    Node* root = buildNode(reader, description, build, 1);
    return reader.failed() ? nullptr : root;
}

Node* readSceneFile(StudioReader& reader, const std::string* content, SceneBuild build) {
    rapidjson::Document document;
    if (!(content ? reader.parse(*content, document) : reader.load(document))) {
        return nullptr;
    }
    const Value* root = nullptr;
    if (!reader.object(document, "node", root)) {
        return nullptr;
    }
    if (!root) {
        reader.fail("node", "is missing");
        return nullptr;
    }
    if (!build.make) {
        build.make = [&reader](const std::string& className, const Value&) { return makeSceneNode(reader, className); };
    }
    reader.enter("node");
    return buildNodeTree(reader, *root, build);
}

// ---- timelines

namespace {

using namespace timeline;

Frame* makeFrame(const std::string& kind) {
    if (kind == "PositionFrame") return PositionFrame::create();
    if (kind == "ScaleFrame") return ScaleFrame::create();
    if (kind == "RotationFrame") return RotationFrame::create();
    if (kind == "SkewFrame") return SkewFrame::create();
    if (kind == "RotationSkewFrame") return RotationSkewFrame::create();
    if (kind == "AnchorPointFrame") return AnchorPointFrame::create();
    if (kind == "VisibleFrame") return VisibleFrame::create();
    if (kind == "TextureFrame") return TextureFrame::create();
    if (kind == "InnerActionFrame") return InnerActionFrame::create();
    if (kind == "ColorFrame") return ColorFrame::create();
    if (kind == "AlphaFrame") return AlphaFrame::create();
    if (kind == "EventFrame") return EventFrame::create();
    if (kind == "ZOrderFrame") return ZOrderFrame::create();
    if (kind == "BlendFuncFrame") return BlendFuncFrame::create();
    if (kind == "PlayableFrame") return PlayableFrame::create();
    return nullptr;
}

// The kind's values, by the names of its setters.
bool readFrameValues(StudioReader& r, Frame* frame, const Value& d) {
    if (auto* f = dynamic_cast<PositionFrame*>(frame)) {
        duroz2d::Vec2 p = f->getPosition();
        float x = p.x, y = p.y;
        if (!r.vec2(d, "position", p)) return false;
        x = p.x;
        y = p.y;
        if (!r.number(d, "x", x) || !r.number(d, "y", y)) return false;
        f->setPosition(duroz2d::Vec2(x, y));
    } else if (auto* f = dynamic_cast<ScaleFrame*>(frame)) {
        float scale = 1.0f, sx = f->getScaleX(), sy = f->getScaleY();
        if (d.HasMember("scale")) {
            if (!r.number(d, "scale", scale)) return false;
            sx = sy = scale;
        }
        if (!r.number(d, "scaleX", sx) || !r.number(d, "scaleY", sy)) return false;
        f->setScaleX(sx);
        f->setScaleY(sy);
    } else if (auto* f = dynamic_cast<RotationFrame*>(frame)) {
        float v = f->getRotation();
        if (!r.number(d, "rotation", v)) return false;
        f->setRotation(v);
    } else if (auto* f = dynamic_cast<SkewFrame*>(frame)) {
        float x = f->getSkewX(), y = f->getSkewY();
        if (!r.number(d, "skewX", x) || !r.number(d, "skewY", y)) return false;
        f->setSkewX(x);
        f->setSkewY(y);
    } else if (auto* f = dynamic_cast<AnchorPointFrame*>(frame)) {
        duroz2d::Vec2 p = f->getAnchorPoint();
        if (!r.vec2(d, "anchorPoint", p)) return false;
        f->setAnchorPoint(p);
    } else if (auto* f = dynamic_cast<VisibleFrame*>(frame)) {
        bool v = f->isVisible();
        if (!r.boolean(d, "visible", v)) return false;
        f->setVisible(v);
    } else if (auto* f = dynamic_cast<TextureFrame*>(frame)) {
        std::string name;
        if (!r.string(d, "textureName", name)) return false;
        f->setTextureName(r.resolve(name));
    } else if (auto* f = dynamic_cast<InnerActionFrame*>(frame)) {
        int type = f->getInnerActionType(), start = 0, end = 0, single = 0;
        bool withName = false;
        std::string animation;
        if (!r.integer(d, "innerActionType", type) || !r.integer(d, "startFrameIndex", start) ||
            !r.integer(d, "endFrameIndex", end) || !r.integer(d, "singleFrameIndex", single) ||
            !r.boolean(d, "enterWithName", withName) || !r.string(d, "animationName", animation))
            return false;
        if (type < LoopAction || type > SingleFrame) return r.fail("innerActionType", "is not 0, 1 or 2");
        f->setInnerActionType(static_cast<InnerActionType>(type));
        f->setStartFrameIndex(start);
        f->setEndFrameIndex(end);
        f->setSingleFrameIndex(single);
        f->setEnterWithName(withName);
        f->setAnimationName(animation);
    } else if (auto* f = dynamic_cast<ColorFrame*>(frame)) {
        duroz2d::Color3B c = f->getColor();
        if (!r.color(d, "color", c)) return false;
        f->setColor(c);
    } else if (auto* f = dynamic_cast<AlphaFrame*>(frame)) {
        int a = f->getAlpha();
        if (!r.integer(d, "alpha", a)) return false;
        f->setAlpha(static_cast<GLubyte>(a < 0 ? 0 : a > 255 ? 255 : a));
    } else if (auto* f = dynamic_cast<EventFrame*>(frame)) {
        std::string e;
        if (!r.string(d, "event", e)) return false;
        f->setEvent(e);
    } else if (auto* f = dynamic_cast<ZOrderFrame*>(frame)) {
        int z = f->getZOrder();
        if (!r.integer(d, "zOrder", z)) return false;
        f->setZOrder(z);
    } else if (auto* f = dynamic_cast<BlendFuncFrame*>(frame)) {
        const Value* blend = nullptr;
        if (!r.object(d, "blendFunc", blend)) return false;
        if (blend) {
            int src = 0, dst = 0;
            r.enter("blendFunc");
            bool ok = r.integer(*blend, "src", src) && r.integer(*blend, "dst", dst);
            r.leave();
            if (!ok) return false;
            f->setBlendFunc(duroz2d::BlendFunc{static_cast<GLenum>(src), static_cast<GLenum>(dst)});
        }
    } else if (auto* f = dynamic_cast<PlayableFrame*>(frame)) {
        std::string act;
        if (!r.string(d, "playableAct", act)) return false;
        f->setPlayableAct(act);
    }
    return true;
}

Frame* buildFrame(StudioReader& r, const Value& d) {
    if (!d.IsObject()) {
        r.fail(nullptr, "is not an object");
        return nullptr;
    }
    if (!r.countItem(nullptr)) {
        return nullptr;
    }
    std::string kind;
    if (!r.string(d, "kind", kind)) {
        return nullptr;
    }
    Frame* frame = makeFrame(kind);
    if (!frame) {
        r.fail("kind", kind.empty() ? "is missing" : "names no frame kind");
        return nullptr;
    }
    int index = 0, tweenType = duroz2d::tweenfunc::Linear;
    bool tween = true;
    std::vector<float> easing;
    if (!r.integer(d, "frameIndex", index) || !r.boolean(d, "tween", tween) ||
        !r.integer(d, "tweenType", tweenType) || !r.floats(d, "easingParams", easing) ||
        !readFrameValues(r, frame, d)) {
        return nullptr;
    }
    if (index < 0) {
        r.fail("frameIndex", "is negative");
        return nullptr;
    }
    if (tweenType < duroz2d::tweenfunc::CUSTOM_EASING || tweenType > duroz2d::tweenfunc::Bounce_EaseInOut) {
        r.fail("tweenType", "names no tween curve");
        return nullptr;
    }
    frame->setFrameIndex(static_cast<unsigned int>(index));
    frame->setTween(tween);
    frame->setTweenType(static_cast<duroz2d::tweenfunc::TweenType>(tweenType));
    frame->setEasingParams(easing);
    return frame;
}

}  // namespace

ActionTimeline* buildActionTimeline(StudioReader& r, const Value& d) {
    ActionTimeline* action = ActionTimeline::create();
    int duration = 0;
    float speed = 1.0f;
    const Value* animations = nullptr;
    const Value* timelines = nullptr;
    if (!r.integer(d, "duration", duration) || !r.number(d, "timeSpeed", speed) ||
        !r.array(d, "animations", animations) || !r.array(d, "timelines", timelines)) {
        return nullptr;
    }
    action->setDuration(duration < 0 ? 0 : duration);
    action->setTimeSpeed(speed);
    for (rapidjson::SizeType i = 0; animations && i < animations->Size(); ++i) {
        r.enter("animations", static_cast<int>(i));
        const Value& a = (*animations)[i];
        AnimationInfo info;
        bool ok = a.IsObject() ? r.string(a, "name", info.name) && r.integer(a, "startIndex", info.startIndex) &&
                                     r.integer(a, "endIndex", info.endIndex)
                               : r.fail(nullptr, "is not an object");
        r.leave();
        if (!ok) {
            return nullptr;
        }
        action->addAnimationInfo(info);
    }
    for (rapidjson::SizeType i = 0; timelines && i < timelines->Size(); ++i) {
        r.enter("timelines", static_cast<int>(i));
        const Value& t = (*timelines)[i];
        if (!t.IsObject()) {
            r.fail(nullptr, "is not an object");
            return nullptr;
        }
        Timeline* timeline = Timeline::create();
        int tag = 0;
        const Value* frames = nullptr;
        if (!r.integer(t, "actionTag", tag) || !r.array(t, "frames", frames)) {
            return nullptr;
        }
        timeline->setActionTag(tag);
        std::vector<Frame*> made;
        for (rapidjson::SizeType k = 0; frames && k < frames->Size(); ++k) {
            r.enter("frames", static_cast<int>(k));
            Frame* frame = buildFrame(r, (*frames)[k]);
            r.leave();
            if (!frame) {
                return nullptr;
            }
            made.push_back(frame);
        }
        // A timeline holds its key frames in ascending frame index.
        std::stable_sort(made.begin(), made.end(),
                         [](Frame* a, Frame* b) { return a->getFrameIndex() < b->getFrameIndex(); });
        for (Frame* frame : made) {
            timeline->addFrame(frame);
        }
        r.leave();
        action->addTimeline(timeline);
    }
    return action;
}

}  // namespace durozstudio
