#include "engine/studio/ArmatureFileReader.h"

#include <rapidjson/document.h>

#include <utility>
#include <vector>

#include "engine/base/Log.h"
#include "engine/studio/StudioFile.h"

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

// Walks one file through the editor files' reader, which keeps the key
// path for the one line a fault gives and counts the entries.
class Walker {
public:
    Walker(StudioReader& reader, const std::string& path, ArmatureFile* out) : _reader(reader), _out(out) {
        const size_t slash = path.find_last_of('/');
        _directory = slash == std::string::npos ? "" : path.substr(0, slash + 1);
    }

    bool file(const Value& root) {
        return each(root, "armatures", [this](const Value& v) { return armature(v); }) &&
               each(root, "animations", [this](const Value& v) { return animation(v); }) &&
               each(root, "textures", [this](const Value& v) { return texture(v); });
    }

private:
    // Each element of the object's array `name` (missing: none), counted.
    template <class F>
    bool each(const Value& object, const char* name, F step) {
        const Value* list = nullptr;
        if (!_reader.array(object, name, list)) {
            return false;
        }
        if (!list) {
            return true;
        }
        int index = 0;
        for (const Value& element : list->GetArray()) {
            _reader.enter(name, index++);
            const bool read = _reader.countItem(nullptr) && step(element);
            _reader.leave();
            if (!read) {
                return false;
            }
        }
        return true;
    }

    bool object(const Value& v) { return v.IsObject() || _reader.fail(nullptr, "is not an object"); }

    // x, y, rotation (both skews), scaleX, scaleY.
    bool place(const Value& v, BaseData* data) {
        float rotation = 0;
        if (!_reader.number(v, "x", data->x) || !_reader.number(v, "y", data->y) ||
            !_reader.number(v, "rotation", rotation) || !_reader.number(v, "scaleX", data->scaleX) ||
            !_reader.number(v, "scaleY", data->scaleY)) {
            return false;
        }
        data->skewX = data->skewY = rotation;
        return true;
    }

    bool armature(const Value& v) {
        if (!object(v)) {
            return false;
        }
        ArmatureData* data = ArmatureData::create();
        data->fileDirectory = _directory;
        if (!_reader.string(v, "name", data->name) ||
            !each(v, "bones", [&](const Value& b) { return bone(b, data); })) {
            return false;
        }
        _out->armatures.insert(data->name, data);
        return true;
    }

    bool bone(const Value& v, ArmatureData* armature) {
        if (!object(v)) {
            return false;
        }
        BoneData* data = BoneData::create();
        if (!_reader.string(v, "name", data->name) || !_reader.string(v, "parent", data->parentName) ||
            !_reader.integer(v, "z", data->zOrder) || !place(v, data)) {
            return false;
        }
        if (!data->parentName.empty() && !armature->getBoneData(data->parentName)) {
            return _reader.fail("parent", "names no bone before it");
        }
        if (!each(v, "displays", [&](const Value& d) { return display(d, data); })) {
            return false;
        }
        armature->addBoneData(data);
        return true;
    }

    bool display(const Value& v, BoneData* bone) {
        if (!object(v)) {
            return false;
        }
        int type = CS_DISPLAY_SPRITE;
        std::string name;
        if (!_reader.integer(v, "type", type) || !_reader.string(v, "name", name)) {
            return false;
        }
        DisplayData* data = nullptr;
        switch (type) {
            case CS_DISPLAY_SPRITE: data = SpriteDisplayData::create(); break;
            case CS_DISPLAY_ARMATURE: data = ArmatureDisplayData::create(); break;
            case CS_DISPLAY_PARTICLE: data = ParticleDisplayData::create(); break;
            default: return _reader.fail("type", "is not 0, 1 or 2");
        }
        data->displayName = name;
        bone->addDisplayData(data);
        return true;
    }

    bool animation(const Value& v) {
        if (!object(v)) {
            return false;
        }
        AnimationData* data = AnimationData::create();
        if (!_reader.string(v, "name", data->name) ||
            !each(v, "movements", [&](const Value& m) { return movement(m, data); })) {
            return false;
        }
        _out->animations.insert(data->name, data);
        return true;
    }

    bool movement(const Value& v, AnimationData* animation) {
        if (!object(v)) {
            return false;
        }
        MovementData* data = MovementData::create();
        if (!_reader.string(v, "name", data->name) || !_reader.integer(v, "duration", data->duration) ||
            !_reader.integer(v, "durationTo", data->durationTo) || !_reader.boolean(v, "loop", data->loop)) {
            return false;
        }
        if (data->duration < 0) {
            return _reader.fail("duration", "is negative");
        }
        if (!each(v, "bones", [&](const Value& b) { return movementBone(b, data); })) {
            return false;
        }
        animation->addMovement(data);
        return true;
    }

    bool movementBone(const Value& v, MovementData* movement) {
        if (!object(v)) {
            return false;
        }
        MovementBoneData* data = MovementBoneData::create();
        data->duration = static_cast<float>(movement->duration);
        if (!_reader.string(v, "name", data->name) ||
            !each(v, "frames", [&](const Value& f) { return frame(f, data); })) {
            return false;
        }
        movement->addMovementBoneData(data);
        return true;
    }

    bool frame(const Value& v, MovementBoneData* bone) {
        if (!object(v)) {
            return false;
        }
        FrameData* data = FrameData::create();
        if (!_reader.integer(v, "index", data->frameID) || !place(v, data) ||
            !_reader.integer(v, "displayIndex", data->displayIndex) || !_reader.boolean(v, "tween", data->isTween) ||
            !_reader.string(v, "event", data->strEvent)) {
            return false;
        }
        FrameData* previous = bone->frameList.empty() ? nullptr : bone->frameList.back();
        if (previous && data->frameID < previous->frameID) {
            return _reader.fail("index", "is less than the index of the frame before");
        }
        bone->addFrameData(data);
        return true;
    }

    bool texture(const Value& v) {
        if (!object(v)) {
            return false;
        }
        TextureData* data = TextureData::create();
        if (!_reader.string(v, "name", data->name) || !_reader.number(v, "width", data->width) ||
            !_reader.number(v, "height", data->height) || !_reader.number(v, "pivotX", data->pivotX) ||
            !_reader.number(v, "pivotY", data->pivotY) ||
            !each(v, "contours", [&](const Value& c) { return contour(c, data); })) {
            return false;
        }
        _out->textures.insert(data->name, data);
        return true;
    }

    bool contour(const Value& v, TextureData* texture) {
        if (!v.IsArray()) {
            return _reader.fail(nullptr, "is not an array");
        }
        ContourData* data = ContourData::create();
        int index = 0;
        for (const Value& vertex : v.GetArray()) {
            _reader.enter("vertex", index++);
            duroz2d::Vec2 point;
            const bool read = _reader.countItem(nullptr) && object(vertex) && _reader.number(vertex, "x", point.x) &&
                              _reader.number(vertex, "y", point.y);
            _reader.leave();
            if (!read) {
                return false;
            }
            data->addVertex(point);
        }
        texture->addContourData(data);
        return true;
    }

    StudioReader& _reader;
    std::string _directory;
    ArmatureFile* _out;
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
    StudioReader reader("ArmatureDataManager", path);
    rapidjson::Document document;
    if (!reader.parse(text, document)) {
        return false;
    }
    if (depthOf(document) > kMaxDepth) {
        duroz2d::log("ArmatureDataManager: %s: nested deeper than %d", path.c_str(), kMaxDepth);
        return false;
    }
    ArmatureFile file;
    if (!Walker(reader, path, &file).file(document)) {
        return false;
    }
    *out = std::move(file);
    return true;
}

}  // namespace durozstudio
