#include "tests/support/ModelFixtures.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/base/Base64.h"

namespace duroz2d {
namespace test {

namespace {

std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", value);
    return text;
}

std::string list(const std::vector<double>& values) {
    std::string out = "[";
    for (size_t i = 0; i < values.size(); ++i) {
        out += (i ? "," : "") + number(values[i]);
    }
    return out + "]";
}

// The binary buffer, one view and one accessor a block of values.
class GltfBuffer {
public:
    int addFloats(const std::vector<float>& values, const char* type, bool bounds, int components) {
        const size_t offset = append(values.data(), values.size() * sizeof(float));
        std::string accessor = "{\"bufferView\":" + std::to_string(_views.size()) + ",\"componentType\":5126,\"count\":" +
                               std::to_string(values.size() / size_t(components)) + ",\"type\":\"" + type + "\"";
        if (bounds) {
            std::vector<double> low(size_t(components), 1e30), high(size_t(components), -1e30);
            for (size_t i = 0; i < values.size(); ++i) {
                low[i % size_t(components)] = std::fmin(low[i % size_t(components)], values[i]);
                high[i % size_t(components)] = std::fmax(high[i % size_t(components)], values[i]);
            }
            accessor += ",\"min\":" + list(low) + ",\"max\":" + list(high);
        }
        return addView(offset, values.size() * sizeof(float), accessor + "}");
    }
    int addShorts(const std::vector<uint16_t>& values, const char* type, int components) {
        const size_t offset = append(values.data(), values.size() * sizeof(uint16_t));
        return addView(offset, values.size() * sizeof(uint16_t),
                       "{\"bufferView\":" + std::to_string(_views.size()) + ",\"componentType\":5123,\"count\":" +
                           std::to_string(values.size() / size_t(components)) + ",\"type\":\"" + type + "\"}");
    }
    const std::string& bytes() const { return _bytes; }
    std::string views() const { return joined(_views); }
    std::string accessors() const { return joined(_accessors); }

private:
    size_t append(const void* data, size_t size) {
        const size_t offset = _bytes.size();
        _bytes.append(static_cast<const char*>(data), size);
        _bytes.append((4 - _bytes.size() % 4) % 4, '\0');
        return offset;
    }
    int addView(size_t offset, size_t length, const std::string& accessor) {
        _views.push_back("{\"buffer\":0,\"byteOffset\":" + std::to_string(offset) +
                         ",\"byteLength\":" + std::to_string(length) + "}");
        _accessors.push_back(accessor);
        return static_cast<int>(_accessors.size() - 1);
    }
    static std::string joined(const std::vector<std::string>& items) {
        std::string out = "[";
        for (size_t i = 0; i < items.size(); ++i) {
            out += (i ? "," : "") + items[i];
        }
        return out + "]";
    }
    std::string _bytes;
    std::vector<std::string> _views;
    std::vector<std::string> _accessors;
};

std::string animationJson(const SkinnedModelSpec& spec, const std::string& name, GltfBuffer* buffer) {
    const int times = buffer->addFloats({0.0f, spec.duration}, "SCALAR", true, 1);
    std::string samplers;
    std::string channels;
    int sampler = 0;
    const auto add = [&](int node, const char* path, int output) {
        samplers += std::string(sampler ? "," : "") + "{\"input\":" + std::to_string(times) +
                    ",\"output\":" + std::to_string(output) + ",\"interpolation\":\"LINEAR\"}";
        channels += std::string(sampler ? "," : "") + "{\"sampler\":" + std::to_string(sampler) +
                    ",\"target\":{\"node\":" + std::to_string(node) + ",\"path\":\"" + path + "\"}}";
        ++sampler;
    };
    for (size_t i = 0; i < spec.boneNames.size(); ++i) {
        const float rest = i == 0 ? 0.0f : spec.boneLength;
        if (i < spec.endTranslation.size()) {
            const Vec3& end = spec.endTranslation[i];
            add(static_cast<int>(i), "translation",
                buffer->addFloats({0.0f, rest, 0.0f, end.x, end.y, end.z}, "VEC3", false, 3));
        }
        if (i < spec.endTurnZ.size()) {
            const float half = spec.endTurnZ[i] / 2;
            add(static_cast<int>(i), "rotation",
                buffer->addFloats({0, 0, 0, 1, 0, 0, std::sin(half), std::cos(half)}, "VEC4", false, 4));
        }
    }
    return "{\"name\":\"" + name + "\",\"samplers\":[" + samplers + "],\"channels\":[" + channels + "]}";
}

}  // namespace

GltfParts skinnedGltfParts(const SkinnedModelSpec& spec, const std::string& bufferUri) {
    const size_t bones = spec.boneNames.size();
    GltfBuffer buffer;
    std::vector<float> positions, normals, weights, inverseBinds;
    std::vector<uint16_t> joints, indices;
    for (size_t level = 0; level <= bones; ++level) {
        const float y = static_cast<float>(level) * spec.boneLength;
        const auto bone = static_cast<uint16_t>(std::min(level, bones - 1));
        for (float x : {-spec.width / 2, spec.width / 2}) {
            positions.insert(positions.end(), {x, y, 0.0f});
            normals.insert(normals.end(), {0.0f, 0.0f, 1.0f});
            joints.insert(joints.end(), {bone, 0, 0, 0});
            weights.insert(weights.end(), {1.0f, 0.0f, 0.0f, 0.0f});
        }
        if (level < bones) {
            const auto a = static_cast<uint16_t>(level * 2);
            indices.insert(indices.end(), {a, uint16_t(a + 1), uint16_t(a + 3), a, uint16_t(a + 3), uint16_t(a + 2)});
        }
    }
    for (size_t i = 0; i < bones; ++i) {
        inverseBinds.insert(inverseBinds.end(), {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,
                                                 -static_cast<float>(i) * spec.boneLength, 0, 1});
    }
    const int position = buffer.addFloats(positions, "VEC3", true, 3);
    const int normal = buffer.addFloats(normals, "VEC3", false, 3);
    const int joint = buffer.addShorts(joints, "VEC4", 4);
    const int weight = buffer.addFloats(weights, "VEC4", false, 4);
    const int index = buffer.addShorts(indices, "SCALAR", 1);
    const int inverseBind = buffer.addFloats(inverseBinds, "MAT4", false, 16);
    std::string nodes;
    std::string jointList;
    for (size_t i = 0; i < bones; ++i) {
        nodes += "{\"name\":\"" + spec.boneNames[i] + "\",\"translation\":[0," +
                 number(i == 0 ? 0.0f : spec.boneLength) + ",0]";
        if (i + 1 < bones) {
            nodes += ",\"children\":[" + std::to_string(i + 1) + "]";
        }
        nodes += "},";
        jointList += (i ? "," : "") + std::to_string(i);
    }
    nodes += "{\"name\":\"strip\",\"mesh\":0,\"skin\":0}";
    std::string animations;
    if (spec.animated && (!spec.endTranslation.empty() || !spec.endTurnZ.empty())) {
        animations = animationJson(spec, spec.animationName, &buffer);
        for (const std::string& more : spec.moreAnimations) {
            animations += "," + animationJson(spec, more, &buffer);
        }
    }
    GltfParts parts;
    parts.buffer = buffer.bytes();
    const std::string uri = bufferUri.empty() ? std::string() : ",\"uri\":\"" + bufferUri + "\"";
    parts.json = "{\"asset\":{\"version\":\"2.0\"},\"scene\":0,\"scenes\":[{\"nodes\":[0," + std::to_string(bones) +
                 "]}],\"nodes\":[" + nodes +
                 "],\"meshes\":[{\"name\":\"strip\",\"primitives\":[{\"attributes\":{\"POSITION\":" +
                 std::to_string(position) + ",\"NORMAL\":" + std::to_string(normal) +
                 ",\"JOINTS_0\":" + std::to_string(joint) + ",\"WEIGHTS_0\":" + std::to_string(weight) +
                 "},\"indices\":" + std::to_string(index) +
                 ",\"material\":0}]}],\"materials\":[{\"pbrMetallicRoughness\":{\"baseColorFactor\":" +
                 list({spec.red, spec.green, spec.blue, 1.0}) + "}}],\"skins\":[{\"joints\":[" + jointList +
                 "],\"inverseBindMatrices\":" + std::to_string(inverseBind) + "}],\"animations\":[" + animations +
                 "],\"buffers\":[{\"byteLength\":" + std::to_string(parts.buffer.size()) + uri +
                 "}],\"bufferViews\":" + buffer.views() + ",\"accessors\":" + buffer.accessors() + "}";
    return parts;
}

std::string skinnedGltf(const SkinnedModelSpec& spec) {
    // The buffer's size is known only once it is written: a first pass for
    // the bytes, a second to embed them.
    const std::string bytes = skinnedGltfParts(spec, std::string()).buffer;
    char* encoded = nullptr;
    unsigned int length = 0;
    base64Encode(bytes.data(), static_cast<unsigned int>(bytes.size()), &encoded, &length);
    const std::string uri = "data:application/octet-stream;base64," + std::string(encoded, length);
    delete[] encoded;
    return skinnedGltfParts(spec, uri).json;
}

std::string skinnedGlb(const SkinnedModelSpec& spec) {
    GltfParts parts = skinnedGltfParts(spec, std::string());
    parts.json.append((4 - parts.json.size() % 4) % 4, ' ');
    const auto word = [](uint32_t value) { return std::string(reinterpret_cast<const char*>(&value), 4); };
    const std::string json = word(static_cast<uint32_t>(parts.json.size())) + "JSON" + parts.json;
    const std::string bin = word(static_cast<uint32_t>(parts.buffer.size())) + std::string("BIN\0", 4) + parts.buffer;
    return "glTF" + word(2) + word(static_cast<uint32_t>(12 + json.size() + bin.size())) + json + bin;
}

std::string triangleCollada() {
    return R"(<?xml version="1.0" encoding="utf-8"?>
<COLLADA xmlns="http://www.collada.org/2005/11/COLLADASchema" version="1.4.1">
  <asset><unit meter="1" name="meter"/><up_axis>Y_UP</up_axis></asset>
  <library_geometries>
    <geometry id="tri" name="tri"><mesh>
      <source id="tri-pos">
        <float_array id="tri-pos-array" count="9">0 0 0 1 0 0 0 1 0</float_array>
        <technique_common><accessor source="#tri-pos-array" count="3" stride="3">
          <param name="X" type="float"/><param name="Y" type="float"/><param name="Z" type="float"/>
        </accessor></technique_common>
      </source>
      <vertices id="tri-vtx"><input semantic="POSITION" source="#tri-pos"/></vertices>
      <triangles count="1"><input semantic="VERTEX" source="#tri-vtx" offset="0"/><p>0 1 2</p></triangles>
    </mesh></geometry>
  </library_geometries>
  <library_visual_scenes>
    <visual_scene id="scene"><node id="tri-node" name="tri"><instance_geometry url="#tri"/></node></visual_scene>
  </library_visual_scenes>
  <scene><instance_visual_scene url="#scene"/></scene>
</COLLADA>
)";
}

std::string triangleFbx() {
    return R"(; FBX 7.4.0 project file
FBXHeaderExtension:  {
	FBXHeaderVersion: 1003
	FBXVersion: 7400
}
GlobalSettings:  {
	Version: 1000
	Properties70:  {
		P: "UpAxis", "int", "Integer", "",1
		P: "UpAxisSign", "int", "Integer", "",1
		P: "FrontAxis", "int", "Integer", "",2
		P: "FrontAxisSign", "int", "Integer", "",1
		P: "CoordAxis", "int", "Integer", "",0
		P: "CoordAxisSign", "int", "Integer", "",1
		P: "UnitScaleFactor", "double", "Number", "",1
	}
}
Objects:  {
	Geometry: 1000, "Geometry::tri", "Mesh" {
		Vertices: *9 {
			a: 0,0,0,1,0,0,0,1,0
		}
		PolygonVertexIndex: *3 {
			a: 0,1,-3
		}
		GeometryVersion: 124
	}
	Model: 2000, "Model::tri", "Mesh" {
		Version: 232
	}
}
Connections:  {
	C: "OO",1000,2000
	C: "OO",2000,0
}
)";
}

}  // namespace test
}  // namespace duroz2d
