#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace duroz2d {

class Mat4;
class Quaternion;
class Vec2;
class Vec3;
class Vec4;

// The engine's property text, read into a tree of namespaces:
//
//     // line comments and /* block comments */
//     material stone : base      <- a namespace "material" with the id
//     {                             "stone" that inherits the properties
//         $tint = 1, 0.5, 0.5       and namespaces of the one with the id
//         color = ${tint}           "base"; "$tint" is a variable, found
//         shininess 0.25            here and then in the parents, and a
//         transparent               value "${tint}" reads as it
//     }
//
// A line "name [id] [: parentId]" opens a namespace whose body follows in
// braces (the brace may end the line or open the next one); "key = value"
// (the value trimmed to the line's end), "key value" and a bare "key" set
// properties. Properties and namespaces keep the file's order.
//
// A namespace owns the namespaces below it; the root is owned by whoever
// created it. Text results point into the namespace and stay valid until
// the property is set again or the namespace goes.
class Properties {
public:
    enum Type {
        NONE = 0,
        STRING = 1,
        NUMBER = 2,
        VECTOR2 = 3,
        VECTOR3 = 4,
        VECTOR4 = 5,
        MATRIX = 6,
    };

    // Deeper namespaces make a file unreadable.
    static constexpr int kMaxDepth = 64;

    // The file's unnamed root, or with "path#a/b" the namespace reached by
    // those ids, detached from the rest; null (with a line naming the file
    // and line) for a missing, empty or malformed file. The caller owns it.
    static Properties* createNonRefCounted(const std::string& url);
    // The same from text; `fileName` names it in the error lines.
    static Properties* createFromText(const std::string& text, const std::string& fileName);

    ~Properties();
    Properties(const Properties&) = delete;
    Properties& operator=(const Properties&) = delete;

    // The namespace's name ("material"), and its id ("stone", else null).
    const char* getNamespace() const;
    const char* getId() const;

    // Iteration in file order: the next property's name (null at the end),
    // which becomes the current property; the next namespace; back to the
    // start of both.
    const char* getNextProperty();
    Properties* getNextNamespace();
    void rewind();

    // The first namespace below with that id (or, with searchNames, that
    // name), looking into nested namespaces depth first when recurse.
    Properties* getNamespace(const char* id, bool searchNames = false, bool recurse = true) const;

    // A null name means the current property.
    bool exists(const char* name) const;
    Type getType(const char* name = nullptr) const;
    const char* getString(const char* name = nullptr, const char* defaultValue = nullptr) const;
    // Sets an existing property or adds one; false without a name and
    // without a current property.
    bool setString(const char* name, const char* value);
    bool getBool(const char* name = nullptr, bool defaultValue = false) const;
    int getInt(const char* name = nullptr) const;
    float getFloat(const char* name = nullptr) const;
    long getLong(const char* name = nullptr) const;

    // Each fills `out` (a null out gets a scratch object) and tells whether
    // the value had that form; on failure `out` is zero (identity for a
    // matrix).
    bool getMat4(const char* name, Mat4* out) const;
    bool getVec2(const char* name, Vec2* out) const;
    bool getVec3(const char* name, Vec3* out) const;
    bool getVec4(const char* name, Vec4* out) const;
    bool getQuaternionFromAxisAngle(const char* name, Quaternion* out) const;
    bool getColor(const char* name, Vec3* out) const;
    bool getColor(const char* name, Vec4* out) const;
    // The value as a file that exists, as given or beside the property
    // file; false (and `path` unchanged) otherwise.
    bool getPath(const char* name, std::string* path) const;

    // A variable of this namespace or, failing that, of its parents.
    const char* getVariable(const char* name, const char* defaultValue = nullptr) const;
    void setVariable(const char* name, const char* value);

    // "x, y[, z[, w]]"; colours "#rrggbb" (Vec3) and "#rrggbbaa" (Vec4);
    // axis-angle "x, y, z, degrees".
    static bool parseVec2(const char* text, Vec2* out);
    static bool parseVec3(const char* text, Vec3* out);
    static bool parseVec4(const char* text, Vec4* out);
    static bool parseAxisAngle(const char* text, Quaternion* out);
    static bool parseColor(const char* text, Vec3* out);
    static bool parseColor(const char* text, Vec4* out);

private:
    class Reader;
    struct Property {
        std::string name;
        std::string value;
    };

    Properties() = default;

    const Property* findProperty(const char* name) const;
    // The value with a "${name}" read as its variable.
    const char* valueOf(const char* name) const;
    void inheritFrom(const Properties& parent);
    std::unique_ptr<Properties> copy(Properties* parent) const;
    bool resolveInheritance(const Properties& root, int depth);

    std::string _name;
    std::string _id;
    std::string _parentId;
    std::string _dirPath;  // of the file, for getPath
    std::vector<Property> _properties;
    std::vector<std::pair<std::string, std::string>> _variables;
    std::vector<std::unique_ptr<Properties>> _namespaces;
    Properties* _parent = nullptr;
    size_t _nextProperty = 0;  // index after the current property
    size_t _nextNamespace = 0;
};

}  // namespace duroz2d
