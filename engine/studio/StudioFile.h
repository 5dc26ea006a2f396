#pragma once
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

#include <rapidjson/document.h>

#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/math/Vec2.h"

namespace duroz2d {
class Node;
class Texture2D;
}

namespace durozstudio {

namespace timeline {
class ActionTimeline;
}

// The editor runtime's one file form: JSON objects whose keys are the
// classes' own property names (README.md, "Editor runtime files"). A reader keeps the
// file's name, the way down to the value being read and the counts the
// bounds apply to; the first fault is logged once, naming the file and the
// key, and turns the whole read into a failure.
class StudioReader {
public:
    static constexpr size_t kMaxFileBytes = 16u << 20;
    static constexpr int kMaxDepth = 64;
    static constexpr size_t kMaxItems = 1u << 20;  // nodes and frames together

    // `who` begins each logged line ("CSLoader", "GUIReader" ...).
    StudioReader(std::string who, std::string file);

    // Reads and parses the file (at most kMaxFileBytes; parsed without
    // recursion); false after the logged line. The document's strings live
    // in the reader: it must outlast the document.
    bool load(rapidjson::Document& document);
    // Parses text already in memory under the reader's file name.
    bool parse(const std::string& content, rapidjson::Document& document);

    // The file's folder, for the file names a file gives relative to itself.
    std::string resolve(const std::string& relative);
    // The texture of an image file named relative to the file, looked up
    // once per read (null after the texture cache's line).
    duroz2d::Texture2D* texture(const std::string& relative);

    // A key of `object`: absent leaves `out` as it is and succeeds; a value
    // of another kind fails.
    bool number(const rapidjson::Value& object, const char* key, float& out);
    bool integer(const rapidjson::Value& object, const char* key, int& out);
    bool boolean(const rapidjson::Value& object, const char* key, bool& out);
    bool string(const rapidjson::Value& object, const char* key, std::string& out);
    bool vec2(const rapidjson::Value& object, const char* key, duroz2d::Vec2& out);
    bool size(const rapidjson::Value& object, const char* key, duroz2d::Size& out);
    bool color(const rapidjson::Value& object, const char* key, duroz2d::Color3B& out);
    bool floats(const rapidjson::Value& object, const char* key, std::vector<float>& out);
    // The same for a member already found (null: absent).
    bool numberAt(const rapidjson::Value* value, const char* key, float& out);
    bool integerAt(const rapidjson::Value* value, const char* key, int& out);
    bool booleanAt(const rapidjson::Value* value, const char* key, bool& out);
    bool stringAt(const rapidjson::Value* value, const char* key, std::string& out);
    bool vec2At(const rapidjson::Value* value, const char* key, duroz2d::Vec2& out);
    bool sizeAt(const rapidjson::Value* value, const char* key, duroz2d::Size& out);
    bool colorAt(const rapidjson::Value* value, const char* key, duroz2d::Color3B& out);
    // The member if it is of the kind (or null when absent); a value of
    // another kind fails.
    bool object(const rapidjson::Value& object, const char* key, const rapidjson::Value*& out);
    bool array(const rapidjson::Value& object, const char* key, const rapidjson::Value*& out);

    // Counts one more node or frame against kMaxItems.
    bool countItem(const char* key);
    // Logs the fault at the current path and the key; always false.
    bool fail(const char* key, const char* what);
    bool failed() const { return _failed; }

    // The way down to the value being read, for the messages.
    void enter(const char* key, int index = -1) { _path.push_back({key, index}); }
    void leave() { _path.pop_back(); }
    int depth() const { return static_cast<int>(_path.size()); }

    const std::string& file() const { return _file; }

private:
    struct Step {
        const char* key;
        int index;
    };
    std::string pathTo(const char* key) const;
    bool parseBuffer(rapidjson::Document& document);
    // Reads the members of the object under the key, when there is one.
    bool inObject(const rapidjson::Value& object, const char* key,
                  const std::function<bool(const rapidjson::Value&)>& read);
    bool inObjectAt(const rapidjson::Value* value, const char* key,
                    const std::function<bool(const rapidjson::Value&)>& read);

    std::string _who;
    std::string _file;
    std::string _buffer;  // the text the document's strings point into
    std::string _folder;  // with its slash; found on first use
    bool _folderKnown = false;
    std::unordered_map<std::string, duroz2d::Texture2D*> _textures;
    std::vector<Step> _path;
    size_t _items = 0;
    bool _failed = false;
};

// The node tree of a scene file's "node" (or a GUI file's "widget"):
// each node is made, given its values and passed to `onNode` before its
// children, in file order.
struct SceneBuild {
    // Makes the node of a "class" name: null when the class is unknown,
    // which leaves the node and its children out.
    std::function<duroz2d::Node*(const std::string& className, const rapidjson::Value& description)> make;
    std::function<void(duroz2d::Node* node, const std::string& className, const rapidjson::Value& description)>
        made;
};

// Builds the tree below `description`; null after the logged line. The
// nodes are autoreleased: a tree that fails half-way goes with the frame.
duroz2d::Node* buildNodeTree(StudioReader& reader, const rapidjson::Value& description, const SceneBuild& build);

// The tree of a scene file's "node", read from the file (or from `content`
// under the reader's file name) and built; a build without `make` makes the
// cc.* classes. Null after the logged line.
duroz2d::Node* readSceneFile(StudioReader& reader, const std::string* content, SceneBuild build);

// The timeline of a scene file's "action"; null after the logged line.
timeline::ActionTimeline* buildActionTimeline(StudioReader& reader, const rapidjson::Value& description);

// Makes the cc.* classes a scene file names: "cc.Node" (also for a class
// it does not know, with a line), "cc.Sprite", "cc.Layer", "ccui.Widget".
duroz2d::Node* makeSceneNode(StudioReader& reader, const std::string& className);

// Gives a node the values of its description ("name", "position" ...);
// false after the logged line.
bool applyNodeValues(StudioReader& reader, duroz2d::Node* node, const rapidjson::Value& description);

}  // namespace durozstudio
