#pragma once
#include <string>
#include <unordered_map>

#include <rapidjson/document.h>

#include "engine/base/Ref.h"

namespace duroz2d {
namespace ui {
class Widget;
}
}  // namespace duroz2d

namespace durozstudio {

// The parse callback of a widget class: (class name, widget, its "options").
using SEL_ParseEvent = void (duroz2d::Ref::*)(const std::string&, duroz2d::Ref*, const rapidjson::Value&);

// Builds widget trees from GUI files (`{"widget": W}`, README.md, "Editor
// runtime files"): each widget through the object factory by its class
// name ("Widget" is a ccui.Widget), given the node values of W, then handed
// with its "options" to its class's parse callback. The editor's binary
// export is not read.
class GUIReader : public duroz2d::Ref {
public:
    static GUIReader* getInstance();
    static void destroyInstance();

    GUIReader();
    ~GUIReader() override;

    duroz2d::ui::Widget* widgetFromJsonFile(const char* fileName);
    duroz2d::ui::Widget* widgetFromBinaryFile(const char* fileName);
    // "a.b.c.d" as a*1000 + b*100 + c*10 + d.
    int getVersionInteger(const char* str);

    void setFilePath(const std::string& strFilePath) { _filePath = strFilePath; }
    const std::string& getFilePath() const { return _filePath; }

    // Class name -> the object its parse callback is called on.
    std::unordered_map<std::string, duroz2d::Ref*>& getParseObjectMap() { return _mapObject; }
    std::unordered_map<std::string, SEL_ParseEvent>& getParseCallBackMap() { return _mapParseSelector; }

private:
    std::string _filePath;
    std::unordered_map<std::string, duroz2d::Ref*> _mapObject;
    std::unordered_map<std::string, SEL_ParseEvent> _mapParseSelector;
};
DUROZ_REF_AT_OFFSET_ZERO(GUIReader);

}  // namespace durozstudio
