#pragma once
#include <functional>
#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace duroz2d {

// Makes objects by class name, for the loaders that read class names from
// files. A type registered again replaces the earlier one.
class ObjectFactory {
public:
    using Instance = Ref* (*)();
    using InstanceFunc = std::function<Ref*()>;

    struct TInfo {
        TInfo() = default;
        TInfo(const std::string& type, Instance ins);
        TInfo(const std::string& type, const InstanceFunc& ins);
        std::string _class;
        Instance _fun = nullptr;
        InstanceFunc _func;
    };

    static ObjectFactory* getInstance();
    static void destroyInstance();

    // A new object of the named class (autoreleased, as the type's function
    // gives it), or null for a name nobody registered.
    Ref* createObject(const std::string& name);
    void registerType(const TInfo& t);
    void removeAll() { _typeMap.clear(); }

private:
    std::unordered_map<std::string, TInfo> _typeMap;
};

}  // namespace duroz2d
