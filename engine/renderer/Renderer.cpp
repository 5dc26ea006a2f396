#include "engine/renderer/Renderer.h"

#include <GL/glew.h>

#include <algorithm>
#include <cstddef>
#include <limits>

#include "engine/base/Ref.h"
#include "engine/base/Log.h"
#include "engine/renderer/DrawContext.h"
#include "engine/math/Vec4.h"
#include "engine/renderer/CustomCommand.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GroupCommand.h"
#include "engine/platform/OpenGL.h"
#include "engine/renderer/TrianglesCommand.h"

namespace duroz2d {

// ---- RenderQueue ----

void RenderQueue::push_back(RenderCommand* command) {
    const float z = command->getGlobalOrder();
    if (z < 0) {
        _negative.push_back(command);
    } else if (z > 0) {
        _positive.push_back(command);
    } else if (command->is3D()) {
        (command->isTransparent() ? _transparent3D : _opaque3D).push_back(command);
    } else {
        _zero.push_back(command);
    }
}

size_t RenderQueue::size() const {
    return _negative.size() + _opaque3D.size() + _transparent3D.size() + _zero.size() + _positive.size();
}

void RenderQueue::sort() {
    auto byGlobalOrder = [](const RenderCommand* a, const RenderCommand* b) {
        return a->getGlobalOrder() < b->getGlobalOrder();
    };
    std::stable_sort(_negative.begin(), _negative.end(), byGlobalOrder);
    std::stable_sort(_positive.begin(), _positive.end(), byGlobalOrder);
    // Farther first, so nearer transparent surfaces blend over them.
    std::stable_sort(_transparent3D.begin(), _transparent3D.end(),
                     [](const RenderCommand* a, const RenderCommand* b) { return a->getDepth() < b->getDepth(); });
}

void RenderQueue::clear() {
    _negative.clear();
    _opaque3D.clear();
    _transparent3D.clear();
    _zero.clear();
    _positive.clear();
}

std::vector<RenderCommand*> RenderQueue::commands() const {
    std::vector<RenderCommand*> all;
    all.reserve(size());
    for (const auto* part : {&_negative, &_opaque3D, &_transparent3D, &_zero, &_positive}) {
        all.insert(all.end(), part->begin(), part->end());
    }
    return all;
}

// ---- Renderer ----

// The batch arrays grow with the first frames that fill them (and keep
// their size from then on): a program that draws little never holds a
// whole batch's worth.
Renderer::Renderer() : _renderGroups(1) { _commandGroupStack.push(0); }

Renderer::~Renderer() { clean(); }

void Renderer::initGLView() {
    GL::blendFunc(BlendFunc::ALPHA_PREMULTIPLIED.src, BlendFunc::ALPHA_PREMULTIPLIED.dst);
    setDepthTest(_depthTest);
}

RenderQueue& Renderer::queue(int renderQueueID) {
    if (renderQueueID < 0) {
        renderQueueID = 0;
    }
    if (static_cast<size_t>(renderQueueID) >= _renderGroups.size()) {
        _renderGroups.resize(static_cast<size_t>(renderQueueID) + 1);
    }
    return _renderGroups[static_cast<size_t>(renderQueueID)];
}

void Renderer::addCommand(RenderCommand* command) { addCommand(command, _commandGroupStack.top()); }

void Renderer::addCommand(RenderCommand* command, int renderQueueID) {
    if (!command) {
        log("Renderer: a null command is not added");
        return;
    }
    if (_isRendering) {
        log("Renderer: a command added while the frame is drawn is dropped with the queue");
    }
    queue(renderQueueID).push_back(command);
}

void Renderer::retainUntilRendered(Ref* owner) {
    if (owner) {
        owner->retain();
        _retainedOwners.push_back(owner);
    }
}

void Renderer::pushGroup(int renderQueueID) {
    queue(renderQueueID);
    _commandGroupStack.push(renderQueueID);
}

void Renderer::popGroup() {
    if (_commandGroupStack.size() <= 1) {
        log("Renderer: the main queue is not popped");
        return;
    }
    _commandGroupStack.pop();
}

void Renderer::prepare() {
    if (_prepared) {
        return;
    }
    _prepared = true;
    for (RenderQueue& renderQueue : _renderGroups) {
        renderQueue.sort();
    }
    // A copy: a custom command may add commands, which wait for the next frame.
    _mainCommands = _renderGroups[0].commands();
    _preparedCommands = 0;
    for (RenderCommand* command : _mainCommands) {
        const RenderCommand::Type type = command->getType();
        const bool triangles =
            type == RenderCommand::Type::TRIANGLES_COMMAND || type == RenderCommand::Type::QUAD_COMMAND;
        if (!triangles || !fitsInBatch(*static_cast<TrianglesCommand*>(command))) {
            break;
        }
        queueTriangles(static_cast<TrianglesCommand*>(command));
        ++_preparedCommands;
    }
}

void Renderer::render() {
    prepare();
    _isRendering = true;
    for (size_t i = _preparedCommands; i < _mainCommands.size(); ++i) {
        processRenderCommand(_mainCommands[i]);
    }
    flush();
    _isRendering = false;
    clean();
}

void Renderer::clean() {
    for (RenderQueue& renderQueue : _renderGroups) {
        renderQueue.clear();
    }
    _queuedTriangleCommands.clear();
    _verts.clear();
    _indices.clear();
    _mainCommands.clear();
    _preparedCommands = 0;
    _prepared = false;
    ++_emptiedCount;
    // Last: a release may end an owner, whose commands are out of the queues by now.
    std::vector<Ref*> owners;
    owners.swap(_retainedOwners);
    for (Ref* owner : owners) {
        owner->release();
    }
}

void Renderer::clear() {
    // The depth buffer clears only where it may be written.
    GL::depthMask(true);
    GL::clearColor(_clearColor.r, _clearColor.g, _clearColor.b, _clearColor.a);
    GL::clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GL::depthMask(_depthTest);
}

void Renderer::setDepthTest(bool enable) {
    _depthTest = enable;
    if (enable) {
        GL::clearDepth(1.0);
        GL::enable(GL_DEPTH_TEST);
        GL::depthFunc(GL_LEQUAL);
    } else {
        GL::disable(GL_DEPTH_TEST);
    }
    GL::depthMask(enable);
}

void Renderer::visitRenderQueue(RenderQueue& renderQueue) {
    // A copy: a custom command may add commands, which wait for the next frame.
    for (RenderCommand* command : renderQueue.commands()) {
        processRenderCommand(command);
    }
}

void Renderer::processRenderCommand(RenderCommand* command) {
    switch (command->getType()) {
        case RenderCommand::Type::TRIANGLES_COMMAND:
        case RenderCommand::Type::QUAD_COMMAND:
            queueTriangles(static_cast<TrianglesCommand*>(command));
            break;
        case RenderCommand::Type::CUSTOM_COMMAND:
            flush();
            static_cast<CustomCommand*>(command)->execute();
            break;
        case RenderCommand::Type::GROUP_COMMAND: {
            flush();
            const int id = static_cast<GroupCommand*>(command)->getRenderQueueID();
            if (id != 0) {
                visitRenderQueue(queue(id));
            }
            break;
        }
        default:
            log("Renderer: a command of type %d is not drawn in 2D", static_cast<int>(command->getType()));
            break;
    }
}

namespace {

// Whether the command's triangles are the quads of QuadCommand: four
// vertices a quad and the shared quad indices.
bool isQuads(const TrianglesCommand& command) {
    return command.getType() == RenderCommand::Type::QUAD_COMMAND &&
           command.getIndices() == QuadCommand::sharedIndices() && command.getVertexCount() % 4 == 0 &&
           command.getIndexCount() == command.getVertexCount() / 4 * 6;
}

// The vertices moved into world space by the model-view matrix.
void appendTransformed(const Mat4& mv, const V3F_C4B_T2F* vertices, size_t count, std::vector<V3F_C4B_T2F>* out) {
    const float* m = mv.m;
    for (const V3F_C4B_T2F* vertex = vertices; vertex != vertices + count; ++vertex) {
        const Vec3& p = vertex->vertices;
        out->push_back(*vertex);
        out->back().vertices = Vec3(p.x * m[0] + p.y * m[4] + p.z * m[8] + m[12],
                                    p.x * m[1] + p.y * m[5] + p.z * m[9] + m[13],
                                    p.x * m[2] + p.y * m[6] + p.z * m[10] + m[14]);
    }
}

}  // namespace

// Whether the command goes into the batch being gathered without drawing
// it first (a command that is never drawn does).
bool Renderer::fitsInBatch(const TrianglesCommand& command) const {
    const bool quads = isQuads(command);
    // Quads start at a multiple of four: up to three unused vertices before them.
    const size_t padding = quads ? (4 - _verts.size() % 4) % 4 : 0;
    return _verts.size() + padding + command.getVertexCount() <= static_cast<size_t>(kMaxBatchVertices) &&
           _indices.size() + (quads ? 0 : command.getIndexCount()) <= static_cast<size_t>(kMaxBatchIndices);
}

void Renderer::queueTriangles(TrianglesCommand* command) {
    const size_t vertexCount = command->getVertexCount();
    const size_t indexCount = command->getIndexCount();
    if (vertexCount == 0 || indexCount == 0 || !command->getVertices() || !command->getIndices()) {
        return;
    }
    if (vertexCount > static_cast<size_t>(kMaxBatchVertices) || indexCount > static_cast<size_t>(kMaxBatchIndices)) {
        log("Renderer: a command of %zu vertices and %zu indices is more than a batch holds; it is not drawn",
            vertexCount, indexCount);
        return;
    }
    const bool quads = isQuads(*command);
    if (!fitsInBatch(*command)) {
        drawBatchedTriangles();
    }
    _verts.resize(_verts.size() + (quads ? (4 - _verts.size() % 4) % 4 : 0));
    // Into world space here, so that commands of different transforms share a draw.
    const size_t firstVertex = _verts.size();
    appendTransformed(command->getModelView(), command->getVertices(), vertexCount, &_verts);
    const size_t firstIndex = _indices.size();
    if (!quads) {
        const auto base = static_cast<unsigned short>(firstVertex);
        const unsigned short* indices = command->getIndices();
        for (const unsigned short* index = indices; index != indices + indexCount; ++index) {
            _indices.push_back(static_cast<unsigned short>(base + *index));
        }
    }
    _queuedTriangleCommands.push_back(
        {command, static_cast<uint32_t>(firstVertex), static_cast<uint32_t>(firstIndex), quads});
}

// The indices of the queued commands [first, end), one batch: the shared
// quad indices where the batch is quads alone (they follow each other in
// the vertex array), else the batch's indices gathered.
const unsigned short* Renderer::batchIndices(size_t first, size_t end) {
    bool allQuads = true;
    for (size_t i = first; i < end && allQuads; ++i) {
        allQuads = _queuedTriangleCommands[i].quads;
    }
    if (allQuads) {
        return QuadCommand::sharedIndices() + _queuedTriangleCommands[first].firstVertex / 4 * 6;
    }
    _mixedIndices.clear();
    for (size_t i = first; i < end; ++i) {
        const QueuedTriangles& queued = _queuedTriangleCommands[i];
        const size_t count = queued.command->getIndexCount();
        if (!queued.quads) {
            const unsigned short* indices = _indices.data() + queued.firstIndex;
            _mixedIndices.insert(_mixedIndices.end(), indices, indices + count);
            continue;
        }
        const unsigned short* shared = QuadCommand::sharedIndices() + queued.firstVertex / 4 * 6;
        _mixedIndices.insert(_mixedIndices.end(), shared, shared + count);
    }
    return _mixedIndices.data();
}

void Renderer::drawBatch(size_t first, size_t end) {
    size_t indexCount = 0;
    for (size_t i = first; i < end; ++i) {
        indexCount += _queuedTriangleCommands[i].command->getIndexCount();
    }
    const QueuedTriangles& last = _queuedTriangleCommands[end - 1];
    const GLuint firstVertex = _queuedTriangleCommands[first].firstVertex;
    const GLuint lastVertex = last.firstVertex + static_cast<GLuint>(last.command->getVertexCount()) - 1;
    _queuedTriangleCommands[first].command->useMaterial();
    // The material may have pointed attributes of its own: the batch's
    // arrays are pointed after it.
    GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const unsigned short* indices = batchIndices(first, end);
    // In parts, each handed on at once: the GL may draw the first while it
    // is given the rest.
    for (size_t drawn = 0; drawn < indexCount; drawn += kDrawPartIndices) {
        const size_t count = std::min(kDrawPartIndices, indexCount - drawn);
        GL::pointInterleavedVertices(_verts.data(), sizeof(V3F_C4B_T2F), 3, offsetof(V3F_C4B_T2F, colors),
                                     offsetof(V3F_C4B_T2F, texCoords));
        GL::drawRangeElements(GL_TRIANGLES, firstVertex, lastVertex, static_cast<GLsizei>(count), GL_UNSIGNED_SHORT,
                              indices + drawn);
        if (drawn + count < indexCount) {
            GL::flush();
        }
        ++_drawnBatches;
    }
    _drawnVertices += static_cast<ptrdiff_t>(indexCount);
}

void Renderer::drawBatchedTriangles() {
    size_t first = 0;
    while (first < _queuedTriangleCommands.size()) {
        const TrianglesCommand& material = *_queuedTriangleCommands[first].command;
        size_t end = first + 1;
        while (end < _queuedTriangleCommands.size() && material.isBatchableWith(*_queuedTriangleCommands[end].command)) {
            ++end;
        }
        drawBatch(first, end);
        first = end;
    }
    _queuedTriangleCommands.clear();
    _verts.clear();
    _indices.clear();
}

void Renderer::flush() { drawBatchedTriangles(); }

bool Renderer::checkVisibility(const Mat4& transform, const Size& size) {
    // The corners (x, y, 0, 1) need columns 0, 1 and 3 of projection *
    // transform alone; each corner then adds them up in the order a full
    // product of the matrix and the corner would.
    const Mat4& projection = DrawContext::getProjection();
    auto clipColumn = [&](int column) {
        const float* m = &transform.m[column * 4];
        Vec4 clip;
        projection.transformVector(Vec4(m[0], m[1], m[2], m[3]), &clip);
        return clip;
    };
    const Vec4 across = clipColumn(0) * size.width;
    const Vec4 up = clipColumn(1) * size.height;
    const Vec4 origin = clipColumn(3);
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    for (const Vec4& point : {origin, across + origin, up + origin, (across + up) + origin}) {
        if (point.w <= 0.0f) {
            // Behind the eye: left to the clipping of GL.
            return true;
        }
        minX = std::min(minX, point.x / point.w);
        maxX = std::max(maxX, point.x / point.w);
        minY = std::min(minY, point.y / point.w);
        maxY = std::max(maxY, point.y / point.w);
    }
    return maxX >= -1.0f && minX <= 1.0f && maxY >= -1.0f && minY <= 1.0f;
}

}  // namespace duroz2d
