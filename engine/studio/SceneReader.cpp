#include "engine/studio/SceneReader.h"

#include "engine/base/Log.h"
#include "engine/studio/Components.h"
#include "engine/studio/StudioFile.h"

namespace durozstudio {

namespace {

SceneReader* g_reader = nullptr;

using rapidjson::Value;

// The named values of an attribute component, by the kinds of its setters.
enum AttributeKind { kInt, kFloat, kBool, kString, kAttributeKinds };
const char* const kAttributeKindNames[kAttributeKinds] = {"int", "float", "bool", "string"};

bool readAttributeValue(StudioReader& r, ComAttribute* c, int kind, const Value& values, const char* name) {
    switch (kind) {
        case kInt: {
            int v = 0;
            return r.integer(values, name, v) && (c->setInt(name, v), true);
        }
        case kFloat: {
            float v = 0.0f;
            return r.number(values, name, v) && (c->setFloat(name, v), true);
        }
        case kBool: {
            bool v = false;
            return r.boolean(values, name, v) && (c->setBool(name, v), true);
        }
        default: {
            std::string v;
            return r.string(values, name, v) && (c->setString(name, v), true);
        }
    }
}

bool readAttribute(StudioReader& r, ComAttribute* c, const Value& d) {
    for (int kind = 0; kind < kAttributeKinds; ++kind) {
        const Value* values = nullptr;
        if (!r.object(d, kAttributeKindNames[kind], values)) {
            return false;
        }
        if (!values) {
            continue;
        }
        r.enter(kAttributeKindNames[kind]);
        bool read = true;
        for (auto it = values->MemberBegin(); read && it != values->MemberEnd(); ++it) {
            read = readAttributeValue(r, c, kind, *values, it->name.GetString());
        }
        r.leave();
        if (!read) {
            return false;
        }
    }
    return true;
}

bool readAudio(StudioReader& r, ComAudio* c, const Value& d) {
    std::string file;
    bool loop = c->isLoop();
    float music = c->getBackgroundMusicVolume(), effects = c->getEffectsVolume();
    if (!r.string(d, "file", file) || !r.boolean(d, "loop", loop) || !r.number(d, "backgroundMusicVolume", music) ||
        !r.number(d, "effectsVolume", effects)) {
        return false;
    }
    if (!file.empty()) {
        c->setFile(r.resolve(file).c_str());
    }
    c->setLoop(loop);
    c->setBackgroundMusicVolume(music);
    c->setEffectsVolume(effects);
    return true;
}

bool readExtensionData(StudioReader& r, ComExtensionData* c, const Value& d) {
    std::string property = c->getCustomProperty();
    int tag = c->getActionTag();
    if (!r.string(d, "customProperty", property) || !r.integer(d, "actionTag", tag)) {
        return false;
    }
    c->setCustomProperty(property);
    c->setActionTag(tag);
    return true;
}

// A render component's node, described as a scene node is.
bool readRender(StudioReader& r, ComRender* c, const Value& d) {
    const Value* node = nullptr;
    if (!r.object(d, "node", node)) {
        return false;
    }
    if (node) {
        SceneBuild build;
        build.make = [&r](const std::string& className, const Value&) { return makeSceneNode(r, className); };
        r.enter("node");
        duroz2d::Node* made = buildNodeTree(r, *node, build);
        r.leave();
        if (!made) {
            return false;
        }
        c->setNode(made);
    }
    return true;
}

// The component of a "class" name with its values; null after the line.
duroz2d::Component* makeComponent(StudioReader& r, const Value& d) {
    std::string className;
    if (!r.string(d, "class", className)) {
        return nullptr;
    }
    duroz2d::Component* made = nullptr;
    bool read = false;
    if (className == "ccs.ComAttribute") {
        auto* c = ComAttribute::create();
        made = c, read = readAttribute(r, c, d);
    } else if (className == "ccs.ComAudio") {
        auto* c = ComAudio::create();
        made = c, read = readAudio(r, c, d);
    } else if (className == "ccs.ComController") {
        made = ComController::create(), read = true;
    } else if (className == "ccs.ComRender") {
        auto* c = ComRender::create();
        made = c, read = readRender(r, c, d);
    } else if (className == "ccs.ComExtensionData") {
        auto* c = ComExtensionData::create();
        made = c, read = readExtensionData(r, c, d);
    } else {
        r.fail("class", ("names no component class: \"" + className + "\"").c_str());
        return nullptr;
    }
    std::string name = made->getName();
    if (!read || !r.string(d, "name", name)) {
        return nullptr;
    }
    made->setName(name);
    return made;
}

}  // namespace

SceneReader* SceneReader::getInstance() {
    if (!g_reader) {
        g_reader = new SceneReader();
    }
    return g_reader;
}

void SceneReader::destroyInstance() {
    delete g_reader;
    g_reader = nullptr;
}

const char* SceneReader::sceneReaderVersion() { return "1.0.0.0"; }

SceneReader::~SceneReader() { DUROZ_SAFE_RELEASE(_node); }

duroz2d::Node* SceneReader::createNodeWithSceneFile(const std::string& fileName, AttachComponentType attachComponent) {
    _attachComponentType = attachComponent;
    StudioReader reader("SceneReader", fileName);
    SceneBuild build;
    build.made = [this, &reader](duroz2d::Node* node, const std::string&, const Value& description) {
        if (attachComponents(reader, node, description) && _fnSelector) {
            _fnSelector(node, const_cast<Value*>(&description));
        }
    };
    duroz2d::Node* node = readSceneFile(reader, nullptr, build);
    DUROZ_SAFE_RETAIN(node);
    DUROZ_SAFE_RELEASE(_node);
    _node = node;
    return node;
}

bool SceneReader::attachComponents(StudioReader& reader, duroz2d::Node* node, const Value& description) {
    const Value* list = nullptr;
    if (!reader.array(description, "components", list)) {
        return false;
    }
    if (!list) {
        return true;
    }
    std::vector<duroz2d::Component*> made;
    duroz2d::Node* renderNode = nullptr;
    for (rapidjson::SizeType i = 0; i < list->Size(); ++i) {
        reader.enter("components", static_cast<int>(i));
        duroz2d::Component* component = (*list)[i].IsObject() ? makeComponent(reader, (*list)[i]) : nullptr;
        if (!component && !reader.failed()) {
            reader.fail(nullptr, "is no component object");
        }
        reader.leave();
        if (!component) {
            return false;
        }
        if (auto* render = dynamic_cast<ComRender*>(component); render && !renderNode) {
            renderNode = render->getNode();
        }
        made.push_back(component);
    }
    for (duroz2d::Component* component : made) {
        const bool onRender = _attachComponentType == AttachComponentType::RENDER_NODE && renderNode &&
                              !dynamic_cast<ComRender*>(component);
        (onRender ? renderNode : node)->addComponent(component);
    }
    return true;
}

duroz2d::Node* SceneReader::getNodeByTag(int nTag) { return _node ? nodeByTag(_node, nTag) : nullptr; }

duroz2d::Node* SceneReader::nodeByTag(duroz2d::Node* parent, int tag) {
    if (parent->getTag() == tag) {
        return parent;
    }
    for (duroz2d::Node* child : parent->getChildren()) {
        if (duroz2d::Node* found = nodeByTag(child, tag)) {
            return found;
        }
    }
    return nullptr;
}

}  // namespace durozstudio
