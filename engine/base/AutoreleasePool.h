#pragma once
#include <string>
#include <vector>

namespace duroz2d {

class Ref;

// Objects handed to autorelease are released once when the pool is cleared.
class AutoreleasePool {
public:
    AutoreleasePool();
    explicit AutoreleasePool(const std::string& name);
    ~AutoreleasePool();

    void addObject(Ref* object);
    // Releases every object added so far; objects autoreleased while it runs
    // stay for the next clear.
    void clear();
    bool contains(Ref* object) const;
    size_t size() const { return _managedObjects.size(); }
    bool isClearing() const { return _isClearing; }

private:
    std::vector<Ref*> _managedObjects;
    std::string _name;
    bool _isClearing = false;
};

// The stack of pools; the bottom one is drained once per frame.
class PoolManager {
public:
    static PoolManager* getInstance();
    static void destroyInstance();

    AutoreleasePool* getCurrentPool() const;
    bool isObjectInPools(Ref* object) const;

private:
    friend class AutoreleasePool;
    PoolManager();
    ~PoolManager();
    void push(AutoreleasePool* pool);
    void pop();

    std::vector<AutoreleasePool*> _releasePoolStack;
};

}  // namespace duroz2d
