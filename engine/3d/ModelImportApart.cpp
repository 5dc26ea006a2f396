// The model import in a child process, and the bytes it sends back.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstring>
#include <new>

#include "engine/3d/ModelImport.h"
#include "engine/renderer/GLProgram.h"

namespace duroz2d {

namespace {

const char kMagic[4] = {'D', 'M', 'I', '1'};
// Names and messages longer than this are cut: no file needs more.
constexpr size_t kMaxText = 4096;

class Writer {
public:
    void u32(uint32_t value) { raw(&value, sizeof value); }
    void i32(int32_t value) { raw(&value, sizeof value); }
    void f32(float value) { raw(&value, sizeof value); }
    void text(const std::string& value) {
        const size_t length = std::min(value.size(), kMaxText);
        u32(static_cast<uint32_t>(length));
        raw(value.data(), length);
    }
    void vec3(const Vec3& v) { floats(&v.x, 3); }
    void floats(const float* values, size_t count) { raw(values, count * sizeof(float)); }
    template <class T>
    void list(const std::vector<T>& values) {
        u32(static_cast<uint32_t>(values.size()));
        raw(values.data(), values.size() * sizeof(T));
    }
    std::string bytes;

private:
    void raw(const void* data, size_t size) {
        if (size > 0) {
            bytes.append(static_cast<const char*>(data), size);
        }
    }
};

// Reads what a Writer wrote; every count is checked against what is left
// and against the limit given for it before anything is made of it.
class Reader {
public:
    // Reads the bytes from `from` on; they must outlive the reader.
    Reader(const std::string& bytes, size_t from) : _at(bytes.data() + from), _end(bytes.data() + bytes.size()) {}
    bool raw(void* out, size_t size) {
        if (!_ok || static_cast<size_t>(_end - _at) < size) {
            return _ok = false;
        }
        if (size == 0) {
            return true;
        }
        std::memcpy(out, _at, size);
        _at += size;
        return true;
    }
    uint32_t u32() {
        uint32_t value = 0;
        raw(&value, sizeof value);
        return value;
    }
    int32_t i32() {
        int32_t value = 0;
        raw(&value, sizeof value);
        return value;
    }
    float f32() {
        float value = 0.0f;
        raw(&value, sizeof value);
        return std::isfinite(value) ? value : 0.0f;
    }
    std::string text() {
        const uint32_t length = u32();
        if (length > kMaxText || !fits(length, 1)) {
            _ok = false;
            return std::string();
        }
        std::string value(_at, length);
        _at += length;
        return value;
    }
    Vec3 vec3() {
        Vec3 v;
        v.x = f32();
        v.y = f32();
        v.z = f32();
        return v;
    }
    // A count of items of `size` bytes, at most `limit`.
    size_t count(size_t size, size_t limit) {
        const uint32_t n = u32();
        if (n > limit || !fits(n, size)) {
            _ok = false;
            return 0;
        }
        return n;
    }
    template <class T>
    bool list(std::vector<T>* values, size_t limit) {
        const size_t n = count(sizeof(T), limit);
        values->resize(n);
        return raw(values->data(), n * sizeof(T));
    }
    bool ok() const { return _ok; }
    bool atEnd() const { return _at == _end; }

private:
    bool fits(size_t n, size_t size) const { return size == 0 || n <= static_cast<size_t>(_end - _at) / size; }
    const char* _at;
    const char* _end;
    bool _ok = true;
};

void encodeCurve(Writer& out, const Animation3DCurveData& curve) {
    out.text(curve.boneName);
    out.list(curve.translationTimes);
    out.list(curve.translations);
    out.list(curve.rotationTimes);
    out.list(curve.rotations);
    out.list(curve.scaleTimes);
    out.list(curve.scales);
}

void encodeMesh(Writer& out, const ModelMeshData& mesh) {
    out.text(mesh.name);
    out.list(mesh.attribs);
    out.i32(mesh.vertexSizeInFloats);
    out.list(mesh.vertices);
    out.list(mesh.indices);
    out.vec3(mesh.min);
    out.vec3(mesh.max);
    out.text(mesh.diffuseTexture);
    out.floats(&mesh.diffuseColor.r, 4);
    out.list(mesh.skinBones);
    out.list(mesh.inverseBindPoses);
}

// Whether the mesh holds together: its layout fills its vertex width, its
// vertices are whole, its indices and blend slots inside what it has.
bool meshHolds(const ModelMeshData& mesh, size_t bones) {
    int width = 0;
    int blendAt = -1;
    for (const MeshVertexAttrib& attrib : mesh.attribs) {
        if (attrib.size < 1 || attrib.size > 4 || attrib.attribSizeBytes != attrib.size * 4 ||
            attrib.vertexAttrib < 0 || attrib.vertexAttrib > 15) {
            return false;
        }
        blendAt = attrib.vertexAttrib == GLProgram::VERTEX_ATTRIB_BLEND_INDEX ? width : blendAt;
        width += attrib.size;
    }
    if (width != mesh.vertexSizeInFloats || width < 3 || mesh.vertices.size() % size_t(width) != 0 ||
        mesh.indices.size() % 3 != 0 || mesh.skinBones.size() != mesh.inverseBindPoses.size()) {
        return false;
    }
    const size_t count = mesh.vertices.size() / size_t(width);
    for (unsigned int index : mesh.indices) {
        if (index >= count) {
            return false;
        }
    }
    for (int bone : mesh.skinBones) {
        if (bone < 0 || size_t(bone) >= bones) {
            return false;
        }
    }
    if (!mesh.skinBones.empty() && blendAt < 4) {
        return false;
    }
    // The four weights stand just before the four slots.
    for (size_t at = size_t(blendAt < 0 ? 0 : blendAt); blendAt >= 4 && at < mesh.vertices.size(); at += size_t(width)) {
        for (size_t k = 0; k < 4; ++k) {
            const float weight = mesh.vertices[at - 4 + k];
            const float slot = mesh.vertices[at + k];
            if (!(weight >= 0.0f && weight <= 1.0001f) ||
                !(slot >= 0.0f && slot < static_cast<float>(mesh.skinBones.size()))) {
                return false;
            }
        }
    }
    return true;
}

// A mesh drawn as it stands gets the box of its vertices, whatever the
// answer said.
void boxUnskinned(ModelMeshData* mesh) {
    if (!mesh->skinBones.empty()) {
        return;
    }
    const size_t stride = size_t(mesh->vertexSizeInFloats);
    for (size_t at = 0; at < mesh->vertices.size(); at += stride) {
        const Vec3 p(mesh->vertices[at], mesh->vertices[at + 1], mesh->vertices[at + 2]);
        if (at == 0) {
            mesh->min = mesh->max = p;
        }
        mesh->min.set(std::min(mesh->min.x, p.x), std::min(mesh->min.y, p.y), std::min(mesh->min.z, p.z));
        mesh->max.set(std::max(mesh->max.x, p.x), std::max(mesh->max.y, p.y), std::max(mesh->max.z, p.z));
    }
}

bool decodeMesh(Reader& in, const ModelLimits& limits, size_t* vertexTotal, size_t* indexTotal,
                ModelMeshData* mesh) {
    mesh->name = in.text();
    in.list(&mesh->attribs, 16);
    mesh->vertexSizeInFloats = in.i32();
    in.list(&mesh->vertices, (limits.maxVertices - *vertexTotal) * 16);
    in.list(&mesh->indices, limits.maxIndices - *indexTotal);
    mesh->min = in.vec3();
    mesh->max = in.vec3();
    mesh->diffuseTexture = in.text();
    mesh->diffuseColor = Color4F(in.f32(), in.f32(), in.f32(), in.f32());
    in.list(&mesh->skinBones, limits.maxBones);
    in.list(&mesh->inverseBindPoses, limits.maxBones);
    if (!in.ok() || mesh->vertexSizeInFloats < 3) {
        return false;
    }
    *vertexTotal += mesh->vertices.size() / size_t(mesh->vertexSizeInFloats);
    *indexTotal += mesh->indices.size();
    return *vertexTotal <= limits.maxVertices;
}

template <class Value>
bool keysHold(const std::vector<float>& times, const std::vector<Value>& values, float duration) {
    if (times.size() != values.size()) {
        return false;
    }
    for (size_t i = 0; i < times.size(); ++i) {
        if (!(times[i] >= 0.0f && times[i] <= duration) || (i > 0 && times[i] < times[i - 1])) {
            return false;
        }
    }
    return true;
}

bool decodeAnimation(Reader& in, size_t* keysLeft, Animation3DData* animation) {
    animation->name = in.text();
    animation->duration = in.f32();
    const size_t curves = in.count(4, *keysLeft + 1024);
    for (size_t c = 0; c < curves && in.ok(); ++c) {
        Animation3DCurveData curve;
        curve.boneName = in.text();
        in.list(&curve.translationTimes, *keysLeft);
        in.list(&curve.translations, *keysLeft);
        in.list(&curve.rotationTimes, *keysLeft);
        in.list(&curve.rotations, *keysLeft);
        in.list(&curve.scaleTimes, *keysLeft);
        in.list(&curve.scales, *keysLeft);
        const size_t keys = curve.translationTimes.size() + curve.rotationTimes.size() + curve.scaleTimes.size();
        if (!in.ok() || keys > *keysLeft || !keysHold(curve.translationTimes, curve.translations, animation->duration) ||
            !keysHold(curve.rotationTimes, curve.rotations, animation->duration) ||
            !keysHold(curve.scaleTimes, curve.scales, animation->duration)) {
            return false;
        }
        *keysLeft -= keys;
        animation->curves.push_back(std::move(curve));
    }
    return in.ok() && animation->duration >= 0.0f;
}

// The whole of what a descriptor gives until it closes, at most `limit`
// bytes, until `deadline`; false when it runs past either.
bool readAll(int fd, size_t limit, std::chrono::steady_clock::time_point deadline, std::string* out) {
    char chunk[65536];
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            return false;
        }
        pollfd wait{fd, POLLIN, 0};
        const int ready = ::poll(&wait, 1, static_cast<int>(std::min<long long>(left.count(), 1000)));
        if (ready < 0 && errno != EINTR) {
            return false;
        }
        if (ready <= 0) {
            continue;
        }
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) {
            continue;
        }
        if (got <= 0) {
            return got == 0;
        }
        if (out->size() + static_cast<size_t>(got) > limit) {
            return false;
        }
        out->append(chunk, static_cast<size_t>(got));
    }
}

void writeAll(int fd, const std::string& bytes) {
    size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (put < 0 && errno == EINTR) {
            continue;
        }
        if (put <= 0) {
            return;
        }
        done += static_cast<size_t>(put);
    }
}

// The most a child may send for a model within the limits.
size_t answerBound(const ModelLimits& limits) {
    return (size_t(1) << 20) + limits.maxVertices * 16 * sizeof(float) + limits.maxIndices * (4 + 12) +
           limits.maxBones * (kMaxText + 160) + limits.maxAnimationKeys * 20;
}

ModelImportResult failed(const std::string& why) {
    ModelImportResult result;
    result.error = why;
    return result;
}

}  // namespace

std::string encodeModelImport(const ModelImportResult& result) {
    Writer out;
    out.bytes.append(kMagic, sizeof kMagic);
    out.u32(result.ok ? 1 : 0);
    out.text(result.error);
    out.u32(static_cast<uint32_t>(result.notes.size()));
    for (const std::string& note : result.notes) {
        out.text(note);
    }
    const ModelData& model = result.model;
    out.u32(static_cast<uint32_t>(model.meshes.size()));
    for (const ModelMeshData& mesh : model.meshes) {
        encodeMesh(out, mesh);
    }
    out.list(model.triangles);
    out.u32(static_cast<uint32_t>(model.bones.size()));
    for (const ModelBoneData& bone : model.bones) {
        out.text(bone.name);
        out.i32(bone.parent);
        out.vec3(bone.translation);
        out.floats(&bone.rotation.x, 4);
        out.vec3(bone.scale);
        out.floats(bone.rootParent.m, 16);
    }
    out.u32(static_cast<uint32_t>(model.animations.size()));
    for (const Animation3DData& animation : model.animations) {
        out.text(animation.name);
        out.f32(animation.duration);
        out.u32(static_cast<uint32_t>(animation.curves.size()));
        for (const Animation3DCurveData& curve : animation.curves) {
            encodeCurve(out, curve);
        }
    }
    return std::move(out.bytes);
}

bool decodeModelImport(const std::string& bytes, const ModelLimits& limits, ModelImportResult* result) {
    if (bytes.size() < sizeof kMagic || std::memcmp(bytes.data(), kMagic, sizeof kMagic) != 0) {
        return false;
    }
    Reader in(bytes, sizeof kMagic);
    ModelImportResult decoded;
    decoded.ok = in.u32() == 1;
    decoded.error = in.text();
    const size_t notes = in.count(4, 4096);
    for (size_t i = 0; i < notes && in.ok(); ++i) {
        decoded.notes.push_back(in.text());
    }
    ModelData& model = decoded.model;
    size_t vertexTotal = 0;
    size_t indexTotal = 0;
    const size_t meshes = in.count(4, limits.maxIndices / 3 + 1);
    for (size_t i = 0; i < meshes && in.ok(); ++i) {
        ModelMeshData mesh;
        if (!decodeMesh(in, limits, &vertexTotal, &indexTotal, &mesh)) {
            return false;
        }
        model.meshes.push_back(std::move(mesh));
    }
    in.list(&model.triangles, indexTotal);
    const size_t bones = in.count(4, limits.maxBones);
    for (size_t i = 0; i < bones && in.ok(); ++i) {
        ModelBoneData bone;
        bone.name = in.text();
        bone.parent = in.i32();
        bone.translation = in.vec3();
        in.raw(&bone.rotation.x, sizeof(float) * 4);
        bone.scale = in.vec3();
        in.raw(bone.rootParent.m, sizeof bone.rootParent.m);
        if (bone.parent >= static_cast<int>(i) || bone.parent < -1) {
            return false;
        }
        model.bones.push_back(std::move(bone));
    }
    size_t keysLeft = limits.maxAnimationKeys;
    const size_t animations = in.count(4, limits.maxAnimationKeys + 1024);
    for (size_t i = 0; i < animations && in.ok(); ++i) {
        Animation3DData animation;
        if (!decodeAnimation(in, &keysLeft, &animation)) {
            return false;
        }
        model.animations.push_back(std::move(animation));
    }
    if (!in.ok() || !in.atEnd() || model.triangles.size() != indexTotal) {
        return false;
    }
    for (ModelMeshData& mesh : model.meshes) {
        if (!meshHolds(mesh, model.bones.size())) {
            return false;
        }
        boxUnskinned(&mesh);
    }
    *result = std::move(decoded);
    return true;
}

ModelImportResult importModelApart(const ModelImportRequest& request, double seconds) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        return failed(std::string("no pipe to the importer: ") + std::strerror(errno));
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(fds[0]);
        ::close(fds[1]);
        return failed(std::string("no process for the importer: ") + std::strerror(errno));
    }
    if (child == 0) {
        // The child: import, answer, and leave without running anything of
        // the parent's (no exit handlers, no buffered output). It opens the
        // Assimp module itself: the caller never maps Assimp.
        ::close(fds[0]);
        ModelImportResult result;
        try {
            result = importModel(request);
        } catch (const std::bad_alloc&) {
            result = failed("the importer ran out of memory");
        } catch (...) {
            result = failed("the importer failed on the file");
        }
        writeAll(fds[1], encodeModelImport(result));
        ::_exit(0);
    }
    ::close(fds[1]);
    const auto deadline = std::chrono::steady_clock::now() +
                          std::chrono::milliseconds(static_cast<long long>(std::max(0.0, seconds) * 1000.0));
    std::string answer;
    const bool whole = readAll(fds[0], answerBound(request.limits), deadline, &answer);
    ::close(fds[0]);
    if (!whole) {
        ::kill(child, SIGKILL);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (!whole && std::chrono::steady_clock::now() >= deadline) {
        return failed("the importer took longer than " + std::to_string(static_cast<int>(seconds)) + " seconds");
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !whole) {
        return failed(WIFSIGNALED(status) ? "the importer crashed on the file (signal " +
                                                std::to_string(WTERMSIG(status)) + ")"
                                          : std::string("the importer failed on the file"));
    }
    ModelImportResult result;
    if (!decodeModelImport(answer, request.limits, &result)) {
        return failed("the importer's answer does not read");
    }
    return result;
}

}  // namespace duroz2d
