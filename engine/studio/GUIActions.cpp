#include "engine/studio/GUIActions.h"

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/studio/ActionFrames.h"
#include "engine/studio/ActionNode.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/StudioFile.h"

namespace durozstudio {

namespace {

using rapidjson::Value;

// The first node at or below `node`, in tree order, whose action tag is `tag`.
duroz2d::Node* nodeWithActionTag(duroz2d::Node* node, int tag) {
    auto* data = dynamic_cast<timeline::ActionTimelineData*>(node->getUserObject());
    if (data && data->getActionTag() == tag) {
        return node;
    }
    for (duroz2d::Node* child : node->getChildren()) {
        if (duroz2d::Node* found = nodeWithActionTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

ActionFrame* makeActionFrame(const std::string& kind) {
    if (kind == "ActionMoveFrame") return new ActionMoveFrame();
    if (kind == "ActionScaleFrame") return new ActionScaleFrame();
    if (kind == "ActionRotationFrame") return new ActionRotationFrame();
    if (kind == "ActionFadeFrame") return new ActionFadeFrame();
    if (kind == "ActionTintFrame") return new ActionTintFrame();
    return nullptr;
}

// The kind's value, by the names of its setters.
bool readActionFrameValues(StudioReader& r, ActionFrame* frame, const Value& d) {
    if (auto* f = dynamic_cast<ActionMoveFrame*>(frame)) {
        duroz2d::Vec2 position = f->getPosition();
        return r.vec2(d, "position", position) && (f->setPosition(position), true);
    }
    if (auto* f = dynamic_cast<ActionScaleFrame*>(frame)) {
        float x = f->getScaleX(), y = f->getScaleY();
        return r.number(d, "scaleX", x) && r.number(d, "scaleY", y) && (f->setScaleX(x), f->setScaleY(y), true);
    }
    if (auto* f = dynamic_cast<ActionRotationFrame*>(frame)) {
        float rotation = f->getRotation();
        return r.number(d, "rotation", rotation) && (f->setRotation(rotation), true);
    }
    if (auto* f = dynamic_cast<ActionFadeFrame*>(frame)) {
        int opacity = f->getOpacity();
        return r.integer(d, "opacity", opacity) && (f->setOpacity(opacity), true);
    }
    auto* f = static_cast<ActionTintFrame*>(frame);
    duroz2d::Color3B color = f->getColor();
    return r.color(d, "color", color) && (f->setColor(color), true);
}

ActionFrame* readActionFrame(StudioReader& r, const Value& d) {
    std::string kind;
    if (!d.IsObject()) {
        r.fail(nullptr, "is no frame object");
        return nullptr;
    }
    if (!r.countItem(nullptr) || !r.string(d, "kind", kind)) {
        return nullptr;
    }
    ActionFrame* frame = makeActionFrame(kind);
    if (!frame) {
        r.fail("kind", ("names no action frame class: \"" + kind + "\"").c_str());
        return nullptr;
    }
    frame->autorelease();
    int index = 0, easing = 0;
    std::vector<float> parameters;
    if (!r.integer(d, "frameIndex", index) || !r.integer(d, "easingType", easing) ||
        !r.floats(d, "easingParams", parameters) || !readActionFrameValues(r, frame, d)) {
        return nullptr;
    }
    if (index < 0) {
        r.fail("frameIndex", "is negative");
        return nullptr;
    }
    frame->setFrameIndex(index);
    frame->setEasingType(easing);
    frame->setEasingParameter(parameters);
    return frame;
}

// Reads the array under the key, calling read(element) for each inside the
// reader's path; false as soon as one does.
template <class Read>
bool readEach(StudioReader& r, const Value& d, const char* key, Read read) {
    const Value* list = nullptr;
    if (!r.array(d, key, list)) {
        return false;
    }
    for (rapidjson::SizeType i = 0; list && i < list->Size(); ++i) {
        r.enter(key, static_cast<int>(i));
        const bool ok = read((*list)[i]);
        r.leave();
        if (!ok) {
            return false;
        }
    }
    return true;
}

ActionNode* readActionNode(StudioReader& r, const Value& d, duroz2d::Node* root) {
    if (!d.IsObject()) {
        r.fail(nullptr, "is no action node object");
        return nullptr;
    }
    int tag = 0;
    if (!r.integer(d, "actionTag", tag)) {
        return nullptr;
    }
    ActionNode* node = ActionNode::create();
    node->setActionTag(tag);
    node->setObject(nodeWithActionTag(root, tag));
    const bool read = readEach(r, d, "frames", [&](const Value& frame) {
        ActionFrame* made = readActionFrame(r, frame);
        return made && (node->insertFrame(made), true);
    });
    if (read && !node->getActionNode()) {
        duroz2d::log("%s: no widget carries action tag %d: its frames move nothing", r.file().c_str(), tag);
    }
    return read ? node : nullptr;
}

ActionObject* readAction(StudioReader& r, const Value& d, duroz2d::Node* root) {
    if (!d.IsObject()) {
        r.fail(nullptr, "is no action object");
        return nullptr;
    }
    std::string name;
    bool loop = false;
    float unitTime = 0.1f;
    if (!r.string(d, "name", name) || !r.boolean(d, "loop", loop) || !r.number(d, "unitTime", unitTime)) {
        return nullptr;
    }
    if (!(unitTime > 0.0f)) {
        r.fail("unitTime", "is not above 0");
        return nullptr;
    }
    auto* action = new ActionObject();
    action->autorelease();
    action->setName(name.c_str());
    action->setLoop(loop);
    action->setUnitTime(unitTime);
    const bool read = readEach(r, d, "nodes", [&](const Value& node) {
        ActionNode* made = readActionNode(r, node, root);
        return made && (action->addActionNode(made), true);
    });
    return read ? action : nullptr;
}

}  // namespace

bool readGUIActions(StudioReader& reader, const Value& document, duroz2d::Node* root) {
    duroz2d::Vector<ActionObject*> actions;
    const bool read = readEach(reader, document, "actions", [&](const Value& action) {
        ActionObject* made = readAction(reader, action, root);
        return made && (actions.pushBack(made), true);
    });
    if (!read) {
        return false;
    }
    for (ActionObject* action : actions) {
        ActionManagerEx::getInstance()->addActionObject(reader.file().c_str(), action);
    }
    return true;
}

}  // namespace durozstudio
