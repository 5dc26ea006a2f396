#include "engine/studio/CSLoader.h"

#include <tinyxml2.h>

#include <cstdlib>

#include "engine/2d/Node.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace duroz2d {

namespace {

// Deeper object trees than this are cut: a scene file comes from outside.
constexpr int kMaxDepth = 64;

float attributeOf(const tinyxml2::XMLElement* element, const char* name, float fallback) {
    return element ? element->FloatAttribute(name, fallback) : fallback;
}

const tinyxml2::XMLElement* objectDataOf(const tinyxml2::XMLDocument& document) {
    const tinyxml2::XMLElement* root = document.RootElement();
    const tinyxml2::XMLElement* content = root ? root->FirstChildElement("Content") : nullptr;
    const tinyxml2::XMLElement* inner = content ? content->FirstChildElement("Content") : nullptr;
    return inner ? inner->FirstChildElement("ObjectData") : nullptr;
}

void applyObject(Node* node, const tinyxml2::XMLElement* data) {
    node->setName(data->Attribute("Name") ? data->Attribute("Name") : "");
    node->setTag(data->IntAttribute("Tag", node->getTag()));
    node->setRotation(data->FloatAttribute("RotationSkewX", 0.0f));
    node->setVisible(data->BoolAttribute("VisibleForFrame", true));
    if (const tinyxml2::XMLElement* size = data->FirstChildElement("Size")) {
        node->setContentSize(Size(attributeOf(size, "X", 0.0f), attributeOf(size, "Y", 0.0f)));
    }
    if (const tinyxml2::XMLElement* position = data->FirstChildElement("Position")) {
        node->setPosition(attributeOf(position, "X", 0.0f), attributeOf(position, "Y", 0.0f));
    }
    if (const tinyxml2::XMLElement* scale = data->FirstChildElement("Scale")) {
        node->setScaleX(attributeOf(scale, "ScaleX", 1.0f));
        node->setScaleY(attributeOf(scale, "ScaleY", 1.0f));
    }
    if (const tinyxml2::XMLElement* anchor = data->FirstChildElement("AnchorPoint")) {
        node->setAnchorPoint(Vec2(attributeOf(anchor, "ScaleX", 0.0f), attributeOf(anchor, "ScaleY", 0.0f)));
    }
}

Node* nodeOf(const tinyxml2::XMLElement* data, int depth) {
    Node* node = Node::create();
    applyObject(node, data);
    const tinyxml2::XMLElement* children = data->FirstChildElement("Children");
    if (!children || depth >= kMaxDepth) {
        return node;
    }
    for (const tinyxml2::XMLElement* child = children->FirstChildElement("AbstractNodeData"); child;
         child = child->NextSiblingElement("AbstractNodeData")) {
        node->addChild(nodeOf(child, depth + 1), child->IntAttribute("ZOrder", 0));
    }
    return node;
}

bool readSceneSource(const std::string& filename, tinyxml2::XMLDocument& document) {
    const std::string text = FileUtils::getInstance()->getStringFromFile(filename);
    if (text.empty()) {
        log("CSLoader: cannot read %s", filename.c_str());
        return false;
    }
    if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) {
        log("CSLoader: %s is no XML: %s", filename.c_str(), document.ErrorStr());
        return false;
    }
    return true;
}

}  // namespace

CSLoader* CSLoader::getInstance() {
    static CSLoader loader;
    return &loader;
}

Node* CSLoader::createNode(const std::string& filename) {
    if (!FileUtils::getInstance()->isFileExist(filename)) {
        log("CSLoader: cannot read %s", filename.c_str());
        return nullptr;
    }
    log("CSLoader: binary scenes are not read yet: %s", filename.c_str());
    return nullptr;
}

Node* CSLoader::createNodeWithFlatBuffersForSimulator(const std::string& filename) {
    tinyxml2::XMLDocument document;
    if (!readSceneSource(filename, document)) {
        return nullptr;
    }
    const tinyxml2::XMLElement* data = objectDataOf(document);
    if (!data) {
        log("CSLoader: %s holds no scene", filename.c_str());
        return nullptr;
    }
    return nodeOf(data, 0);
}

}  // namespace duroz2d
