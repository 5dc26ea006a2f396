#include "nodes/EffectMaker.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/2d/ActionEase.h"
#include "engine/2d/ActionInstant.h"
#include "engine/2d/ActionInterval.h"
#include "engine/2d/Animation.h"
#include "engine/2d/Node.h"
#include "engine/2d/SpriteFrameCache.h"
#include "engine/base/ScriptEngineProtocol.h"
#include "engine/platform/FileUtils.h"
#include "nodes/CustomActions.h"
#include "nodes/EasyJson.h"
#include "nodes/VekParticleNode.h"
#include "nodes/VekSprite.h"

namespace duroz2d {
namespace brinmar {

namespace {

using EasyJson::JsonObject;

EffectMaker* g_maker = nullptr;

// A frame count a file may ask of an animation: beyond it the file is not
// one of the game's (each frame is a cache look-up).
constexpr int kMaxAnimationFrames = 4096;
// The repetitions a file may ask of the repeats around an action, all
// counts multiplied: an instant action repeated runs every repetition in
// the frame the repeat starts.
constexpr int kMaxRepeatTimes = 100000;
// The product of the counts of the repeats around the action being built.
int g_repeatProduct = 1;

enum ActionName {
    UNKNOWN_ACTION = 0,
    FADE_OUT = 1,
    FADE_IN,
    DELAY,
    FADE_TO,
    TINT_TO,
    SCALE_TO,
    MOVE_TO,
    MOVE_BY,
    BLINK,
    SKEW_BY,
    ROTATE_BY,
    ROTATE_TO,
    BEZIER_BY,
    BEZIER_TO,
    REMOVE,
    HIDE,
    SHOW,
    EASE_IN = 19,
    EASE_SINE_IN,
    EASE_SINE_OUT,
    EASE_SINE_IO,
    EASE_BACK_IN,
    EASE_BACK_OUT,
    EASE_BACK_IN_OUT,
    SHAKE,
    REPEAT,
    ANIMATE,
    SEQUENCE,
    SPAWN,
};

int actionNumber(const char* name) {
    static const std::unordered_map<std::string, int> names = {
        {"fadeOut", FADE_OUT},         {"fadeIn", FADE_IN},         {"delay", DELAY},
        {"fadeTo", FADE_TO},           {"tintto", TINT_TO},         {"scaleTo", SCALE_TO},
        {"moveTo", MOVE_TO},           {"moveBy", MOVE_BY},         {"blink", BLINK},
        {"skewBy", SKEW_BY},           {"rotateBy", ROTATE_BY},     {"rotateTo", ROTATE_TO},
        {"bezierBy", BEZIER_BY},       {"bezierTo", BEZIER_TO},     {"remove", REMOVE},
        {"hide", HIDE},                {"show", SHOW},              {"easeIn", EASE_IN},
        {"easeSineIn", EASE_SINE_IN},  {"easeSineOut", EASE_SINE_OUT}, {"easeSineIO", EASE_SINE_IO},
        {"easeBackIn", EASE_BACK_IN},  {"easeBackOut", EASE_BACK_OUT}, {"easeBackInOut", EASE_BACK_IN_OUT},
        {"actionShake", SHAKE},        {"shake", SHAKE},            {"repeat", REPEAT},
        {"arepeat", REPEAT},           {"animate", ANIMATE},        {"sequence", SEQUENCE},
        {"spawn", SPAWN},
    };
    if (!name) {
        return UNKNOWN_ACTION;
    }
    const auto found = names.find(name);
    return found == names.end() ? UNKNOWN_ACTION : found->second;
}

enum PropertyKey {
    KEY_ID = 0,
    KEY_TYPE,
    KEY_RES_PATH,
    KEY_ANCHOR_X,
    KEY_ANCHOR_Y,
    KEY_X,
    KEY_Y,
    KEY_Z,
    KEY_GLOBAL_Z,
    KEY_SCALE,
    KEY_SCALE_X,
    KEY_SCALE_Y,
    KEY_BLEND,
    KEY_OPACITY,
    KEY_COLOR,
    KEY_ACTION,
    KEY_ROTATION,
    KEY_VISIBLE,
    KEY_SIZE_X,
    KEY_SIZE_Y,
    KEY_POSITION_TYPE,
    KEY_NAME = 22,
    KEY_FRAMES,
    KEY_TIME,
    KEY_PARAMS,
    KEY_BEGIN_NUM,
    KEY_PLIST,
    KEY_IS_REPEAT,
    KEY_MAX,
    KEY_DURATION,
};

// Unknown keys read as "id".
int propertyKey(const char* key) {
    static const std::unordered_map<std::string, int> keys = {
        {"id", KEY_ID},         {"type", KEY_TYPE},
        {"resPath", KEY_RES_PATH}, {"ax", KEY_ANCHOR_X},
        {"ay", KEY_ANCHOR_Y},   {"x", KEY_X},
        {"y", KEY_Y},           {"z", KEY_Z},
        {"gz", KEY_GLOBAL_Z},   {"scale", KEY_SCALE},
        {"scaleX", KEY_SCALE_X}, {"scaleY", KEY_SCALE_Y},
        {"blend", KEY_BLEND},   {"opacity", KEY_OPACITY},
        {"color", KEY_COLOR},   {"action", KEY_ACTION},
        {"r", KEY_ROTATION},    {"visible", KEY_VISIBLE},
        {"sx", KEY_SIZE_X},     {"sy", KEY_SIZE_Y},
        {"positionType", KEY_POSITION_TYPE}, {"params", KEY_PARAMS},
        {"tab", KEY_PARAMS},    {"name", KEY_NAME},
        {"frames", KEY_FRAMES}, {"time", KEY_TIME},
        {"d", KEY_DURATION},    {"beginNum", KEY_BEGIN_NUM},
        {"plist", KEY_PLIST},   {"isRepeat", KEY_IS_REPEAT},
        {"max", KEY_MAX},
    };
    if (!key) {
        return KEY_ID;
    }
    const auto found = keys.find(key);
    return found == keys.end() ? KEY_ID : found->second;
}

enum ItemType : uint8_t { ITEM_IMAGE = 0, ITEM_ANIMATE = 1, ITEM_PARTICLE = 2 };

// Unknown types read as "image".
uint8_t itemType(const char* name) {
    const std::string type = name ? name : "";
    return type == "animate" ? ITEM_ANIMATE : type == "particle" ? ITEM_PARTICLE : ITEM_IMAGE;
}

// What "type" makes: the keys of the item's own type.
struct ItemDetail {
    std::string resPath;  // image, particle
    float sizeX = 0;      // image
    float sizeY = 0;
    std::string name;  // animate
    std::string plist;
    const JsonObject* frames = nullptr;
    float time = 0;
    int beginNum = 0;
    bool isRepeat = false;
    int positionType = 2;  // particle
    int max = 0;
    float duration = 0;
};

struct EffectItem {
    std::string id;
    uint8_t type = ITEM_IMAGE;
    std::unique_ptr<ItemDetail> detail;  // null until "type"
    float anchorX = 0.5f;
    float anchorY = 0.5f;
    float posX = 0;
    float posY = 0;
    int zOrder = 0;
    float globalZ = 0;
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    float rotation = 0;
    bool visible = true;
    const JsonObject* action = nullptr;
    int blendSrc = 0;
    int blendDst = 0;
    GLubyte opacity = 255;
    Color3B color = Color3B::WHITE;
};

struct TreeDeleter {
    void operator()(JsonObject* tree) const { EasyJson::freeTree(tree); }
};
using Tree = std::unique_ptr<JsonObject, TreeDeleter>;

// A file's groups; the items point into its tree, which it keeps.
struct GameEffect {
    Tree tree;
    std::map<std::string, std::vector<EffectItem>> groups;
};

// What is registered, for the life of the process.
struct Registrations {
    std::map<int, Tree> actions;
    std::unordered_map<std::string, int> effectIds;
    std::map<int, GameEffect> effects;
    int actionCounter = 0;
    int gameEffectCounter = 0;
};

Registrations& registrations() {
    static Registrations kept;
    return kept;
}

// The n-th element (from 0) of a container, or null.
const JsonObject* elementAt(const JsonObject* container, int n) {
    const JsonObject* element = container ? container->child : nullptr;
    for (; element && n > 0; --n) {
        element = element->next;
    }
    return element;
}

float floatOf(const JsonObject* node) { return node ? node->floatValue : 0.0f; }
int intOf(const JsonObject* node) { return node ? node->intValue : 0; }
GLubyte byteOf(const JsonObject* node) { return static_cast<GLubyte>(intOf(node) & 0xff); }
const char* stringOf(const JsonObject* node) { return node ? node->stringValue : nullptr; }

Color3B colorOf(const JsonObject* array) {
    return Color3B(byteOf(elementAt(array, 0)), byteOf(elementAt(array, 1)), byteOf(elementAt(array, 2)));
}

ccBezierConfig bezierOf(const JsonObject* array) {
    ccBezierConfig config;
    config.controlPoint_1 = Vec2(floatOf(elementAt(array, 0)), floatOf(elementAt(array, 1)));
    config.controlPoint_2 = Vec2(floatOf(elementAt(array, 2)), floatOf(elementAt(array, 3)));
    config.endPosition = Vec2(floatOf(elementAt(array, 4)), floatOf(elementAt(array, 5)));
    return config;
}

ActionInterval* intervalOf(const JsonObject* description) {
    return dynamic_cast<ActionInterval*>(EffectMaker::buildAction(description));
}

// The actions of every element, in order; an empty list on any that builds none.
Vector<FiniteTimeAction*> actionsOf(const JsonObject* list) {
    Vector<FiniteTimeAction*> actions;
    if (!list || list->type != EasyJson::JSON_ARRAY) {
        return actions;
    }
    for (const JsonObject* element = list->child; element; element = element->next) {
        auto* action = dynamic_cast<FiniteTimeAction*>(EffectMaker::buildAction(element));
        if (!action) {
            return Vector<FiniteTimeAction*>();
        }
        actions.pushBack(action);
    }
    return actions;
}

template <class Ease>
Action* eased(const JsonObject* inner) {
    ActionInterval* action = intervalOf(inner);
    return action ? Ease::create(action) : nullptr;
}

// Adds the frames "<prefix><n>.png" that the cache holds; the number found.
int addFrames(Animation* animation, const std::string& prefix, const JsonObject* frames, int first) {
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    int found = 0;
    const auto add = [&](int number) {
        if (SpriteFrame* frame = cache->getSpriteFrameByName(prefix + std::to_string(number) + ".png")) {
            animation->addSpriteFrame(frame);
            ++found;
        }
    };
    if (frames && frames->type == EasyJson::JSON_ARRAY) {
        int taken = 0;
        for (const JsonObject* number = frames->child; number && taken < kMaxAnimationFrames; number = number->next) {
            add(number->intValue);
            ++taken;
        }
    } else {
        const int count = std::min(intOf(frames), kMaxAnimationFrames);
        for (int i = 0; i < count; ++i) {
            add(first + i);
        }
    }
    return found;
}

Animate* animateOf(float duration, const std::string& prefix, const JsonObject* frames, int first) {
    Animation* animation = Animation::create();
    const int found = addFrames(animation, prefix, frames, first);
    if (found > 0) {
        animation->setDelayPerUnit(duration / static_cast<float>(found));
        animation->setRestoreOriginalFrame(false);
    }
    return Animate::create(animation);
}

// Applies every member of the object to the item. Keys of a type's own
// record count only after "type", and only for that type.
void readEffectItem(EffectItem& item, const JsonObject* object) {
    if (!object || object->type != EasyJson::JSON_OBJECT) {
        return;
    }
    for (const JsonObject* member = object->child; member; member = member->next) {
        const int key = propertyKey(member->key);
        ItemDetail* detail = item.detail.get();
        const bool image = detail && item.type == ITEM_IMAGE;
        const bool animate = detail && item.type == ITEM_ANIMATE;
        const bool particle = detail && item.type == ITEM_PARTICLE;
        const char* text = member->stringValue;
        switch (key) {
            case KEY_ID:
                if (text) {
                    item.id = text;
                }
                break;
            case KEY_TYPE:
                item.type = itemType(text);
                item.detail.reset(new ItemDetail());
                break;
            case KEY_RES_PATH:
                if ((image || particle) && text) {
                    detail->resPath = text;
                }
                break;
            case KEY_ANCHOR_X:
                item.anchorX = member->floatValue;
                break;
            case KEY_ANCHOR_Y:
                item.anchorY = member->floatValue;
                break;
            case KEY_X:
                item.posX = member->floatValue;
                break;
            case KEY_Y:
                item.posY = member->floatValue;
                break;
            case KEY_Z:
                item.zOrder = member->intValue;
                break;
            case KEY_GLOBAL_Z:
                item.globalZ = member->floatValue;
                break;
            case KEY_SCALE:
                item.scaleX = item.scaleY = member->floatValue;
                break;
            case KEY_SCALE_X:
                item.scaleX = member->floatValue;
                break;
            case KEY_SCALE_Y:
                item.scaleY = member->floatValue;
                break;
            case KEY_BLEND:
                item.blendSrc = intOf(elementAt(member, 0));
                item.blendDst = intOf(elementAt(member, 1));
                break;
            case KEY_OPACITY:
                item.opacity = byteOf(member);
                break;
            case KEY_COLOR:
                item.color = colorOf(member);
                break;
            case KEY_ACTION:
                item.action = member;
                break;
            case KEY_ROTATION:
                item.rotation = member->floatValue;
                break;
            case KEY_VISIBLE:
                item.visible = member->type == EasyJson::JSON_TRUE;
                break;
            case KEY_SIZE_X:
            case KEY_SIZE_Y:
                if (image) {
                    (key == KEY_SIZE_X ? detail->sizeX : detail->sizeY) = member->floatValue;
                }
                break;
            case KEY_POSITION_TYPE:
                if (particle) {
                    detail->positionType = member->intValue;
                }
                break;
            case KEY_PARAMS:
                readEffectItem(item, member);
                break;
            case KEY_NAME:
            case KEY_PLIST:
                if (animate && text) {
                    (key == KEY_NAME ? detail->name : detail->plist) = text;
                }
                break;
            case KEY_FRAMES:
                if (animate) {
                    detail->frames = member;
                }
                break;
            case KEY_TIME:
            case KEY_DURATION:
                if (animate) {
                    detail->time = member->floatValue;
                } else if (particle) {
                    detail->duration = member->floatValue;
                }
                break;
            case KEY_BEGIN_NUM:
                if (animate) {
                    detail->beginNum = member->intValue;
                }
                break;
            case KEY_IS_REPEAT:
                if (animate) {
                    detail->isRepeat = EasyJson::toBool(member);
                }
                break;
            case KEY_MAX:
                if (particle) {
                    detail->max = member->intValue;
                }
                break;
            default:
                break;
        }
    }
}

ParticleSystem::PositionType positionTypeOf(int type) {
    return type == 0   ? ParticleSystem::PositionType::FREE
           : type == 1 ? ParticleSystem::PositionType::RELATIVE
                       : ParticleSystem::PositionType::GROUPED;
}

// The node of the item, or null when it makes none.
Node* nodeOf(const EffectItem& item) {
    static const ItemDetail none;
    const ItemDetail& detail = item.detail ? *item.detail : none;
    switch (item.type) {
        case ITEM_ANIMATE: {
            const std::string first = detail.name + std::to_string(detail.beginNum) + ".png";
            SpriteFrameCache* cache = SpriteFrameCache::getInstance();
            if (!cache->getSpriteFrameByName(first) && !detail.plist.empty()) {
                cache->addSpriteFramesWithFile(detail.plist);
            }
            VekSprite* sprite = VekSprite::create(first, false);
            if (sprite) {
                Animate* animate = animateOf(detail.time, detail.name, detail.frames, detail.beginNum);
                sprite->runAction(detail.isRepeat ? static_cast<Action*>(RepeatForever::create(animate)) : animate);
            }
            return sprite;
        }
        case ITEM_PARTICLE: {
            VekParticleNode* particles = VekParticleNode::createWithJson(detail.resPath, detail.max, detail.duration);
            if (particles) {
                particles->setPositionType(positionTypeOf(detail.positionType));
            }
            return particles;
        }
        default: {
            VekSprite* sprite = VekSprite::create(detail.resPath, false);
            if (sprite && detail.sizeX >= 1) {
                sprite->setScaleContentSize(detail.sizeX, detail.sizeY, false);
            }
            return sprite;
        }
    }
}

}  // namespace

EffectMaker* EffectMaker::getInstance() {
    if (!g_maker) {
        g_maker = new EffectMaker();
    }
    return g_maker;
}

void EffectMaker::destroyInstance() {
    EffectMaker* maker = g_maker;
    if (!maker) {
        return;
    }
    g_maker = nullptr;
    forgetPlainObjectInScripts(maker, "EffectMaker");
    delete maker;
}

int EffectMaker::registerAction(const std::string& text) {
    Registrations& kept = registrations();
    kept.actions[++kept.actionCounter] = Tree(EasyJson::parse(text.c_str()));
    return kept.actionCounter;
}

void EffectMaker::runAction(Node* node, const std::string& text) {
    const Tree tree(EasyJson::parse(text.c_str()));
    if (Action* action = buildAction(tree.get())) {
        node->runAction(action);
    }
}

void EffectMaker::runActionById(Node* node, int id) {
    const Registrations& kept = registrations();
    const auto found = kept.actions.find(id);
    if (found == kept.actions.end()) {
        return;
    }
    if (Action* action = buildAction(found->second.get())) {
        node->runAction(action);
    }
}

int EffectMaker::registerGameEffect(const std::string& path) {
    Registrations& kept = registrations();
    const auto known = kept.effectIds.find(path);
    if (known != kept.effectIds.end()) {
        return known->second;
    }
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    Tree tree(EasyJson::parse(text.c_str()));
    if (!tree || tree->type != EasyJson::JSON_OBJECT) {
        return 0;
    }
    GameEffect effect;
    for (const JsonObject* group = tree->child; group; group = group->next) {
        if (!group->key) {
            continue;
        }
        std::vector<EffectItem>& items = effect.groups[group->key];
        if (group->type != EasyJson::JSON_ARRAY) {
            continue;
        }
        for (const JsonObject* object = group->child; object; object = object->next) {
            items.emplace_back();
            readEffectItem(items.back(), object);
        }
    }
    effect.tree = std::move(tree);
    const int id = ++kept.gameEffectCounter;
    kept.effectIds[path] = id;
    kept.effects[id] = std::move(effect);
    return id;
}

void EffectMaker::addGameEffect(Node* parent, int effectId, const std::string& group, float x, float y, int z) {
    const Registrations& kept = registrations();
    const auto effect = kept.effects.find(effectId);
    if (effect == kept.effects.end()) {
        return;
    }
    const auto items = effect->second.groups.find(group);
    if (items == effect->second.groups.end()) {
        return;
    }
    for (const EffectItem& item : items->second) {
        Node* node = nodeOf(item);
        if (!node) {
            continue;
        }
        if (item.blendSrc != 0) {
            if (auto* blended = dynamic_cast<BlendProtocol*>(node)) {
                blended->setBlendFunc(
                    BlendFunc{static_cast<GLenum>(item.blendSrc), static_cast<GLenum>(item.blendDst)});
            }
        }
        if (!item.id.empty()) {
            node->setName(item.id);
        }
        node->setAnchorPoint(Vec2(item.anchorX, item.anchorY));
        node->setPosition(Vec2(item.posX + x, item.posY + y));
        node->setRotation(item.rotation);
        // On top of the scale that sizes an image to "sx" and "sy" (a new
        // node has scale 1 otherwise).
        node->setScaleX(node->getScaleX() * item.scaleX);
        node->setScaleY(node->getScaleY() * item.scaleY);
        node->setColor(item.color);
        node->setOpacity(item.opacity);
        node->setVisible(item.visible);
        if (item.action) {
            if (Action* action = buildAction(item.action)) {
                node->runAction(action);
            }
        }
        if (item.globalZ != 0) {
            node->setGlobalZOrder(item.globalZ);
        }
        parent->addChild(node, item.zOrder + z);
    }
}

void EffectMaker::forgetRegistrations() {
    Registrations& kept = registrations();
    kept.actions.clear();
    kept.effectIds.clear();
    kept.effects.clear();
}

Animate* EffectMaker::buildAnimate(float duration, const std::string& prefix, const JsonObject* frames) {
    return animateOf(duration, prefix, frames, 0);
}

Action* EffectMaker::buildAction(const JsonObject* description) {
    if (!description) {
        return nullptr;
    }
    const bool list = description->type == EasyJson::JSON_ARRAY;
    const JsonObject* first = list ? description->child : description;
    const JsonObject* a1 = list ? elementAt(description, 1) : nullptr;
    const JsonObject* a2 = list ? elementAt(description, 2) : nullptr;
    const JsonObject* a3 = list ? elementAt(description, 3) : nullptr;
    const float duration = floatOf(a1);
    switch (actionNumber(stringOf(first))) {
        case FADE_OUT:
            return FadeOut::create(duration);
        case FADE_IN:
            return FadeIn::create(duration);
        case DELAY:
            return DelayTime::create(duration);
        case FADE_TO:
            return FadeTo::create(duration, byteOf(a2));
        case TINT_TO:
            return TintTo::create(duration, colorOf(a2));
        case SCALE_TO:
            return ScaleTo::create(duration, floatOf(a2), floatOf(a3));
        case MOVE_TO:
            return MoveTo::create(duration, Vec3(floatOf(a2), floatOf(a3), 0));
        case MOVE_BY:
            return MoveBy::create(duration, Vec3(floatOf(a2), floatOf(a3), 0));
        case BLINK:
            return Blink::create(duration, intOf(a2));
        case SKEW_BY:
            return SkewBy::create(duration, floatOf(a2), floatOf(a3));
        case ROTATE_BY:
            return RotateBy::create(duration, floatOf(a2));
        case ROTATE_TO:
            return RotateTo::create(duration, floatOf(a2));
        case BEZIER_BY:
            return BezierBy::create(duration, bezierOf(a2));
        case BEZIER_TO:
            return BezierTo::create(duration, bezierOf(a2));
        case REMOVE:
            return ActionRemove::create(a2 ? EasyJson::toBool(a2) : true);
        case HIDE:
            return Hide::create();
        case SHOW:
            return Show::create();
        case EASE_IN: {
            ActionInterval* inner = intervalOf(a1);
            return inner ? EaseIn::create(inner, floatOf(a2)) : nullptr;
        }
        case EASE_SINE_IN:
            return eased<EaseSineIn>(a1);
        case EASE_SINE_OUT:
            return eased<EaseSineOut>(a1);
        case EASE_SINE_IO:
            return eased<EaseSineInOut>(a1);
        case EASE_BACK_IN:
            return eased<EaseBackIn>(a1);
        case EASE_BACK_OUT:
            return eased<EaseBackOut>(a1);
        case EASE_BACK_IN_OUT:
            return eased<EaseBackInOut>(a1);
        case SHAKE:
            return ActionShake::create(duration, floatOf(a2), floatOf(a3));
        case REPEAT: {
            if (a2) {
                const int outer = g_repeatProduct;
                const int times = std::min(std::max(0, intOf(a2)), kMaxRepeatTimes / outer);
                g_repeatProduct = outer * std::max(times, 1);
                auto* inner = dynamic_cast<FiniteTimeAction*>(buildAction(a1));
                g_repeatProduct = outer;
                return inner ? Repeat::create(inner, static_cast<unsigned int>(times)) : nullptr;
            }
            ActionInterval* inner = intervalOf(a1);
            return inner ? RepeatForever::create(inner) : nullptr;
        }
        case ANIMATE:
            return buildAnimate(duration, stringOf(a2) ? stringOf(a2) : "", a3);
        case SEQUENCE: {
            const Vector<FiniteTimeAction*> actions = actionsOf(a1);
            return actions.empty() ? nullptr : Sequence::create(actions);
        }
        case SPAWN: {
            const Vector<FiniteTimeAction*> actions = actionsOf(a1);
            return actions.empty() ? nullptr : Spawn::create(actions);
        }
        default:
            return nullptr;
    }
}

}  // namespace brinmar
}  // namespace duroz2d
