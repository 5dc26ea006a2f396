#pragma once
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Value.h"
#include "engine/math/Vec2.h"

namespace duroz2d {

// One object group of a map: its name, the offset of its objects, its
// properties, and its objects, each a map of its attributes ("name",
// "type", "x", "y" in node space, "width", "height", "rotation", "gid",
// "points" and "polylinePoints" as arrays of {x, y}) and its properties.
class TMXObjectGroup : public Ref {
public:
    TMXObjectGroup() = default;

    Value getProperty(const std::string& propertyName) const;
    // The first object of the name; an empty map when there is none.
    ValueMap getObject(const std::string& objectName) const;

    const std::string& getGroupName() const { return _groupName; }
    void setGroupName(const std::string& name) { _groupName = name; }
    const Vec2& getPositionOffset() const { return _positionOffset; }
    void setPositionOffset(const Vec2& offset) { _positionOffset = offset; }
    ValueMap& getProperties() { return _properties; }
    void setProperties(const ValueMap& properties) { _properties = properties; }
    ValueVector& getObjects() { return _objects; }
    void setObjects(const ValueVector& objects) { _objects = objects; }

private:
    std::string _groupName;
    Vec2 _positionOffset;
    ValueMap _properties;
    ValueVector _objects;
};
DUROZ_REF_AT_OFFSET_ZERO(TMXObjectGroup);

}  // namespace duroz2d
