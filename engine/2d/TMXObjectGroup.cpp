#include "engine/2d/TMXObjectGroup.h"

namespace duroz2d {

Value TMXObjectGroup::getProperty(const std::string& propertyName) const {
    auto found = _properties.find(propertyName);
    return found == _properties.end() ? Value() : found->second;
}

ValueMap TMXObjectGroup::getObject(const std::string& objectName) const {
    for (const Value& object : _objects) {
        if (object.getType() != Value::Type::MAP) {
            continue;
        }
        const ValueMap& dict = object.asValueMap();
        auto name = dict.find("name");
        if (name != dict.end() && name->second.asString() == objectName) {
            return dict;
        }
    }
    return ValueMap();
}

}  // namespace duroz2d
