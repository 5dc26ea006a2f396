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

Renderer::Renderer() : _renderGroups(1) {
    _commandGroupStack.push(0);
    _verts.reserve(kMaxBatchVertices);
    _indices.reserve(kMaxBatchIndices);
}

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

void Renderer::render() {
    _isRendering = true;
    for (RenderQueue& renderQueue : _renderGroups) {
        renderQueue.sort();
    }
    visitRenderQueue(_renderGroups[0]);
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
    if (_verts.size() + vertexCount > static_cast<size_t>(kMaxBatchVertices) ||
        _indices.size() + indexCount > static_cast<size_t>(kMaxBatchIndices)) {
        drawBatchedTriangles();
    }
    // Into world space here, so that commands of different transforms share a draw.
    const size_t firstVertex = _verts.size();
    const auto base = static_cast<unsigned short>(firstVertex);
    const Mat4& mv = command->getModelView();
    const V3F_C4B_T2F* vertices = command->getVertices();
    _verts.insert(_verts.end(), vertices, vertices + vertexCount);
    for (auto vertex = _verts.begin() + static_cast<ptrdiff_t>(firstVertex); vertex != _verts.end(); ++vertex) {
        mv.transformPoint(&vertex->vertices);
    }
    const size_t firstIndex = _indices.size();
    const unsigned short* indices = command->getIndices();
    _indices.insert(_indices.end(), indices, indices + indexCount);
    for (auto index = _indices.begin() + static_cast<ptrdiff_t>(firstIndex); index != _indices.end(); ++index) {
        *index = static_cast<unsigned short>(base + *index);
    }
    _queuedTriangleCommands.push_back(command);
}

void Renderer::drawBatchedTriangles() {
    if (_queuedTriangleCommands.empty()) {
        return;
    }
    size_t indexOffset = 0;
    size_t commandIndex = 0;
    while (commandIndex < _queuedTriangleCommands.size()) {
        TrianglesCommand* first = _queuedTriangleCommands[commandIndex];
        size_t batchIndices = first->getIndexCount();
        size_t next = commandIndex + 1;
        while (next < _queuedTriangleCommands.size() && first->isBatchableWith(*_queuedTriangleCommands[next])) {
            batchIndices += _queuedTriangleCommands[next]->getIndexCount();
            ++next;
        }
        first->useMaterial();
        // The material may have pointed attributes of its own: the batch's
        // arrays are pointed after it.
        GL::bindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
        GL::pointInterleavedVertices(_verts.data(), sizeof(V3F_C4B_T2F), 3, offsetof(V3F_C4B_T2F, colors),
                                     offsetof(V3F_C4B_T2F, texCoords));
        GL::drawElements(GL_TRIANGLES, static_cast<GLsizei>(batchIndices), GL_UNSIGNED_SHORT,
                         _indices.data() + indexOffset);
        ++_drawnBatches;
        _drawnVertices += static_cast<ptrdiff_t>(batchIndices);
        indexOffset += batchIndices;
        commandIndex = next;
    }
    _queuedTriangleCommands.clear();
    _verts.clear();
    _indices.clear();
}

void Renderer::flush() { drawBatchedTriangles(); }

bool Renderer::checkVisibility(const Mat4& transform, const Size& size) {
    const Mat4 clip = DrawContext::getProjection() * transform;
    float minX = std::numeric_limits<float>::max();
    float maxX = std::numeric_limits<float>::lowest();
    float minY = minX;
    float maxY = maxX;
    for (const Vec2& corner : {Vec2(0, 0), Vec2(size.width, 0), Vec2(0, size.height), Vec2(size.width, size.height)}) {
        Vec4 point;
        clip.transformVector(Vec4(corner.x, corner.y, 0.0f, 1.0f), &point);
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
