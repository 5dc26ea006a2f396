#include "engine/studio/ArmatureFileReader.h"

#include <rapidjson/document.h>

#include <utility>
#include <vector>

#include "engine/base/Log.h"

namespace durozstudio {

namespace {

using Value = rapidjson::Value;

int depthOf(const Value& root) {
    std::vector<std::pair<const Value*, int>> stack{{&root, 1}};
    int deepest = 0;
    while (!stack.empty()) {
        auto [value, depth] = stack.back();
        stack.pop_back();
        deepest = std::max(deepest, depth);
        if (depth > ArmatureFileReader::kMaxDepth) {
            return depth;
        }
        if (value->IsArray()) {
            for (const Value& element : value->GetArray()) {
                stack.emplace_back(&element, depth + 1);
            }
        } else if (value->IsObject()) {
            for (const auto& member : value->GetObject()) {
                stack.emplace_back(&member.value, depth + 1);
            }
        }
    }
    return deepest;
}

// Walks one file, keeping the key path for the one line a fault gives.
class Walker {
public:
    Walker(const std::string& path, ArmatureFile* out) : _path(path), _out(out) {
        const size_t slash = path.find_last_of('/');
        _directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }

    bool file(const Value& root) {
        if (!root.IsObject()) {
            return fail("", "an object");
        }
        return each(root, "armatures", [this](const Value& v, const std::string& key) { return armature(v, key); }) &&
               each(root, "animations", [this](const Value& v, const std::string& key) { return animation(v, key); }) &&
               each(root, "textures", [this](const Value& v, const std::string& key) { return texture(v, key); });
    }

private:
    bool fail(const std::string& key, const char* expected) {
        duroz2d::log("ArmatureDataManager: %s: \"%s\" must be %s; nothing loaded", _path.c_str(), key.c_str(),
                     expected);
        return false;
    }
    bool count(const std::string& key) {
        if (++_entries > ArmatureFileReader::kMaxEntries) {
            duroz2d::log("ArmatureDataManager: %s: \"%s\": more than %zu entries; nothing loaded", _path.c_str(),
                         key.c_str(), ArmatureFileReader::kMaxEntries);
            return false;
        }
        return true;
    }

    // Each element of the object's array `name` (missing: none).
    template <class F>
    bool each(const Value& object, const char* name, F step, const std::string& prefix = "") {
        const std::string key = prefix + name;
        auto member = object.FindMember(name);
        if (member == object.MemberEnd()) {
            return true;
        }
        if (!member->value.IsArray()) {
            return fail(key, "an array");
        }
        rapidjson::SizeType i = 0;
        for (const Value& element : member->value.GetArray()) {
            const std::string elementKey = key + "[" + std::to_string(i++) + "]";
            if (!count(elementKey) || !step(element, elementKey)) {
                return false;
            }
        }
        return true;
    }

    bool object(const Value& v, const std::string& key) { return v.IsObject() || fail(key, "an object"); }

    // A member of the kind `accept` takes, read into *out; a missing one keeps *out.
    template <class T, class Accept, class Read>
    bool field(const Value& object, const char* name, const std::string& prefix, const char* expected,
               Accept accept, Read read, T* out) {
        auto member = object.FindMember(name);
        if (member == object.MemberEnd()) {
            return true;
        }
        if (!accept(member->value)) {
            return fail(prefix + "." + name, expected);
        }
        *out = read(member->value);
        return true;
    }
    bool number(const Value& object, const char* name, const std::string& prefix, float* out) {
        return field(
            object, name, prefix, "a number", [](const Value& v) { return v.IsNumber(); },
            [](const Value& v) { return static_cast<float>(v.GetDouble()); }, out);
    }
    bool integer(const Value& object, const char* name, const std::string& prefix, int* out) {
        return field(
            object, name, prefix, "an integer", [](const Value& v) { return v.IsInt(); },
            [](const Value& v) { return v.GetInt(); }, out);
    }
    bool boolean(const Value& object, const char* name, const std::string& prefix, bool* out) {
        return field(
            object, name, prefix, "a boolean", [](const Value& v) { return v.IsBool(); },
            [](const Value& v) { return v.GetBool(); }, out);
    }
    bool string(const Value& object, const char* name, const std::string& prefix, std::string* out) {
        return field(
            object, name, prefix, "a string", [](const Value& v) { return v.IsString(); },
            [](const Value& v) { return std::string(v.GetString(), v.GetStringLength()); }, out);
    }
    // x, y, rotation (both skews), scaleX, scaleY.
    bool place(const Value& v, const std::string& key, BaseData* data) {
        float rotation = 0;
        if (!number(v, "x", key, &data->x) || !number(v, "y", key, &data->y) ||
            !number(v, "rotation", key, &rotation) || !number(v, "scaleX", key, &data->scaleX) ||
            !number(v, "scaleY", key, &data->scaleY)) {
            return false;
        }
        data->skewX = data->skewY = rotation;
        return true;
    }

    bool armature(const Value& v, const std::string& key) {
        if (!object(v, key)) {
            return false;
        }
        ArmatureData* data = ArmatureData::create();
        data->fileDirectory = _directory;
        if (!string(v, "name", key, &data->name)) {
            return false;
        }
        if (!each(
                v, "bones", [&](const Value& b, const std::string& k) { return bone(b, k, data); }, key + ".")) {
            return false;
        }
        _out->armatures.insert(data->name, data);
        return true;
    }

    bool bone(const Value& v, const std::string& key, ArmatureData* armature) {
        if (!object(v, key)) {
            return false;
        }
        BoneData* data = BoneData::create();
        if (!string(v, "name", key, &data->name) || !string(v, "parent", key, &data->parentName) ||
            !integer(v, "z", key, &data->zOrder) || !place(v, key, data)) {
            return false;
        }
        if (!data->parentName.empty() && !armature->getBoneData(data->parentName)) {
            return fail(key + ".parent", "a bone named before it");
        }
        if (!each(
                v, "displays", [&](const Value& d, const std::string& k) { return display(d, k, data); },
                key + ".")) {
            return false;
        }
        armature->addBoneData(data);
        return true;
    }

    bool display(const Value& v, const std::string& key, BoneData* bone) {
        if (!object(v, key)) {
            return false;
        }
        int type = CS_DISPLAY_SPRITE;
        std::string name;
        if (!integer(v, "type", key, &type) || !string(v, "name", key, &name)) {
            return false;
        }
        DisplayData* data = nullptr;
        switch (type) {
            case CS_DISPLAY_SPRITE: data = SpriteDisplayData::create(); break;
            case CS_DISPLAY_ARMATURE: data = ArmatureDisplayData::create(); break;
            case CS_DISPLAY_PARTICLE: data = ParticleDisplayData::create(); break;
            default: return fail(key + ".type", "0, 1 or 2");
        }
        data->displayName = name;
        bone->addDisplayData(data);
        return true;
    }

    bool animation(const Value& v, const std::string& key) {
        if (!object(v, key)) {
            return false;
        }
        AnimationData* data = AnimationData::create();
        if (!string(v, "name", key, &data->name) ||
            !each(
                v, "movements", [&](const Value& m, const std::string& k) { return movement(m, k, data); },
                key + ".")) {
            return false;
        }
        _out->animations.insert(data->name, data);
        return true;
    }

    bool movement(const Value& v, const std::string& key, AnimationData* animation) {
        if (!object(v, key)) {
            return false;
        }
        MovementData* data = MovementData::create();
        if (!string(v, "name", key, &data->name) || !integer(v, "duration", key, &data->duration) ||
            !integer(v, "durationTo", key, &data->durationTo) || !boolean(v, "loop", key, &data->loop)) {
            return false;
        }
        if (data->duration < 0) {
            return fail(key + ".duration", "0 or more");
        }
        if (!each(
                v, "bones", [&](const Value& b, const std::string& k) { return movementBone(b, k, data); },
                key + ".")) {
            return false;
        }
        animation->addMovement(data);
        return true;
    }

    bool movementBone(const Value& v, const std::string& key, MovementData* movement) {
        if (!object(v, key)) {
            return false;
        }
        MovementBoneData* data = MovementBoneData::create();
        data->duration = static_cast<float>(movement->duration);
        if (!string(v, "name", key, &data->name) ||
            !each(
                v, "frames", [&](const Value& f, const std::string& k) { return frame(f, k, data); }, key + ".")) {
            return false;
        }
        movement->addMovementBoneData(data);
        return true;
    }

    bool frame(const Value& v, const std::string& key, MovementBoneData* bone) {
        if (!object(v, key)) {
            return false;
        }
        FrameData* data = FrameData::create();
        if (!integer(v, "index", key, &data->frameID) || !place(v, key, data) ||
            !integer(v, "displayIndex", key, &data->displayIndex) || !boolean(v, "tween", key, &data->isTween) ||
            !string(v, "event", key, &data->strEvent)) {
            return false;
        }
        FrameData* previous = bone->frameList.empty() ? nullptr : bone->frameList.back();
        if (previous && data->frameID < previous->frameID) {
            return fail(key + ".index", "no less than the frame before");
        }
        bone->addFrameData(data);
        return true;
    }

    bool texture(const Value& v, const std::string& key) {
        if (!object(v, key)) {
            return false;
        }
        TextureData* data = TextureData::create();
        if (!string(v, "name", key, &data->name) || !number(v, "width", key, &data->width) ||
            !number(v, "height", key, &data->height) || !number(v, "pivotX", key, &data->pivotX) ||
            !number(v, "pivotY", key, &data->pivotY) ||
            !each(
                v, "contours", [&](const Value& c, const std::string& k) { return contour(c, k, data); },
                key + ".")) {
            return false;
        }
        _out->textures.insert(data->name, data);
        return true;
    }

    bool contour(const Value& v, const std::string& key, TextureData* texture) {
        if (!v.IsArray()) {
            return fail(key, "an array");
        }
        ContourData* data = ContourData::create();
        rapidjson::SizeType i = 0;
        for (const Value& vertex : v.GetArray()) {
            const std::string vertexKey = key + "[" + std::to_string(i++) + "]";
            duroz2d::Vec2 point;
            if (!count(vertexKey) || !object(vertex, vertexKey) || !number(vertex, "x", vertexKey, &point.x) ||
                !number(vertex, "y", vertexKey, &point.y)) {
                return false;
            }
            data->addVertex(point);
        }
        texture->addContourData(data);
        return true;
    }

    std::string _path;
    std::string _directory;
    ArmatureFile* _out;
    size_t _entries = 0;
};

bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

}  // namespace

bool ArmatureFileReader::isReadable(const std::string& path) {
    std::string lower;
    for (char c : path) {
        lower += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return endsWith(lower, ".json");
}

bool ArmatureFileReader::read(const std::string& path, const std::string& text, ArmatureFile* out) {
    if (text.size() > kMaxBytes) {
        duroz2d::log("ArmatureDataManager: %s: larger than %zu bytes; nothing loaded", path.c_str(), kMaxBytes);
        return false;
    }
    rapidjson::Document document;
    // Iterative parsing: a deeply nested file cannot exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError()) {
        duroz2d::log("ArmatureDataManager: %s: not JSON (error %d at %zu); nothing loaded", path.c_str(),
                     static_cast<int>(document.GetParseError()), document.GetErrorOffset());
        return false;
    }
    if (depthOf(document) > kMaxDepth) {
        duroz2d::log("ArmatureDataManager: %s: nested deeper than %d; nothing loaded", path.c_str(), kMaxDepth);
        return false;
    }
    ArmatureFile file;
    if (!Walker(path, &file).file(document)) {
        return false;
    }
    *out = std::move(file);
    return true;
}

}  // namespace durozstudio
