#include "engine/studio/ObjectFactory.h"

namespace duroz2d {

namespace {
ObjectFactory* g_factory = nullptr;
}

ObjectFactory::TInfo::TInfo(const std::string& type, Instance ins) : _class(type), _fun(ins) {}

ObjectFactory::TInfo::TInfo(const std::string& type, const InstanceFunc& ins) : _class(type), _func(ins) {}

ObjectFactory* ObjectFactory::getInstance() {
    if (!g_factory) {
        g_factory = new ObjectFactory();
    }
    return g_factory;
}

void ObjectFactory::destroyInstance() {
    delete g_factory;
    g_factory = nullptr;
}

Ref* ObjectFactory::createObject(const std::string& name) {
    auto it = _typeMap.find(name);
    if (it == _typeMap.end()) {
        return nullptr;
    }
    // Copied: making the object may register types.
    TInfo info = it->second;
    if (info._fun) {
        return info._fun();
    }
    return info._func ? info._func() : nullptr;
}

void ObjectFactory::registerType(const TInfo& t) { _typeMap[t._class] = t; }

}  // namespace duroz2d
