#include "simulator/runtime/RuntimeProtocol.h"

#include <rapidjson/document.h>

#include "engine/2d/Scene.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/studio/ActionTimeline.h"
#include "engine/studio/ActionTimelineCache.h"
#include "engine/studio/CSLoader.h"
#include "simulator/ConfigJsonReader.h"

namespace {

void notSupported(const char* operation) {
    duroz2d::log("%s: NOT SUPPRT", operation);
}

// The loaded node, the size of the visible area, becomes the director's
// scene: the first one, or in place of the running one.
void showAsScene(duroz2d::Node* node) {
    duroz2d::Director* director = duroz2d::Director::getInstance();
    duroz2d::Scene* scene = duroz2d::Scene::create();
    scene->addChild(node);
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

// A skeleton or node file is centred: such scenes have their origin at the
// middle of what they show. The file's "type" says which it is.
bool wantsCentre(const std::string& path) {
    const std::string text = duroz2d::FileUtils::getInstance()->getStringFromFile(path);
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject()) {
        return false;
    }
    const auto type = document.FindMember("type");
    if (type == document.MemberEnd() || !type->value.IsString()) {
        return false;
    }
    const std::string name = type->value.GetString();
    return name == "Skeleton" || name == "Node";
}

}  // namespace

void RuntimeProtocol::startScript(const std::string&) { notSupported("RuntimeProtocol::startScript"); }

void RuntimeProtocol::onStartDebuger(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onStartDebuger");
}

void RuntimeProtocol::onClearCompile(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onClearCompile");
}

void RuntimeProtocol::onPrecompile(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onPrecompile");
}

void RuntimeProtocol::onReload(const rapidjson::Document&, rapidjson::Document&) {
    notSupported("RuntimeProtocol::onReload");
}

void RuntimeCCSImpl::startScript(const std::string& path) {
    const std::string file = path.empty() ? ConfigJsonReader::getInstance()->getEntryFile() : path;
    if (file.rfind(".csd") != std::string::npos) {
        loadCsdFile(file);
    } else if (file.rfind(".csb") != std::string::npos) {
        loadCsbFile(file);
    }
}

void RuntimeCCSImpl::loadCsdFile(const std::string& path) {
    const char* dashes = "------------------------------------------------";
    duroz2d::log("%s", dashes);
    duroz2d::log("LOAD Duroz Studio FILE (.csd): %s", path.c_str());
    duroz2d::log("%s", dashes);
    // A .csd here is the editor runtime's scene file form, node and timeline.
    duroz2d::Node* node = duroz2d::CSLoader::createNode(path);
    if (!node) {
        return;
    }
    if (auto* timeline = duroz2d::CSLoader::createTimeline(path)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0);
    }
    const duroz2d::Size visible = duroz2d::Director::getInstance()->getVisibleSize();
    node->setContentSize(visible);
    if (wantsCentre(path)) {
        node->setPosition(visible.width / 2, visible.height / 2);
    }
    showAsScene(node);
}

void RuntimeCCSImpl::loadCsbFile(const std::string& path) {
    duroz2d::log("\n------------------------------------------------\n");
    duroz2d::log("[WARNING]: using **SUITABLE** Duroz Studio generate csb file!!");
    duroz2d::log("LOAD Duroz Studio FILE (.csb): %s", path.c_str());
    duroz2d::log("\n------------------------------------------------\n");
    duroz2d::Node* node = duroz2d::CSLoader::createNode(path);
    if (!node) {
        return;
    }
    node->setContentSize(duroz2d::Director::getInstance()->getVisibleSize());
    showAsScene(node);
}
