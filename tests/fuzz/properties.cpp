// Property files (materials and the like): every namespace and property
// that reads is walked and read in each form, and the walk ends.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/renderer/Properties.h"
#include "engine/math/Mat4.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vec2.h"
#include "engine/math/Vec3.h"
#include "engine/math/Vec4.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

namespace {

// Namespaces are walked depth first; the reader bounds their depth, so
// does this walk, to notice a reader that lets a deeper tree through.
void walk(Properties* space, int depth) {
    if (depth > Properties::kMaxDepth + 1) {
        fuzz::fail("a namespace %d deep was read", depth);
    }
    (void)space->getNamespace();
    (void)space->getId();
    space->rewind();
    int properties = 0;
    while (const char* name = space->getNextProperty()) {
        if (++properties > 1 << 20) {
            fuzz::fail("the property walk does not end");
        }
        (void)space->getType(name);
        (void)space->getString(name);
        (void)space->getBool(name);
        (void)space->getInt(name);
        (void)space->getFloat(name);
        (void)space->getLong(name);
        Mat4 matrix;
        Vec2 v2;
        Vec3 v3;
        Vec4 v4;
        Quaternion q;
        (void)space->getMat4(name, &matrix);
        (void)space->getVec2(name, &v2);
        (void)space->getVec3(name, &v3);
        (void)space->getVec4(name, &v4);
        (void)space->getQuaternionFromAxisAngle(name, &q);
        (void)space->getColor(name, &v3);
        (void)space->getColor(name, &v4);
        std::string path;
        (void)space->getPath(name, &path);
        (void)space->getVariable(name);
    }
    int spaces = 0;
    while (Properties* inner = space->getNextNamespace()) {
        if (++spaces > 1 << 20) {
            fuzz::fail("the namespace walk does not end");
        }
        walk(inner, depth + 1);
    }
    space->rewind();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (fuzz::quietEngineLog(), true);
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::unique_ptr<Properties> root(Properties::createFromText(text, "fuzz.material"));
    if (root) {
        walk(root.get(), 0);
        (void)root->getNamespace("a", true, true);
    }
    return 0;
}
