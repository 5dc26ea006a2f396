#include "simulator/AppEvent.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

AppEvent::AppEvent(const std::string& eventName, int32_t kind)
    : duroz2d::EventCustom(eventName), _name(eventName), _kind(kind) {}

AppEvent::~AppEvent() = default;

std::string buildMenuClickPayload(const std::string& menuId) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("data");
    writer.String(menuId.c_str(), static_cast<rapidjson::SizeType>(menuId.size()));
    writer.Key("name");
    writer.String("menuClicked");
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}
