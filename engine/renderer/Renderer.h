#pragma once
#include <cstddef>
#include <cstdint>
#include <stack>
#include <vector>

#include "engine/base/Types.h"
#include "engine/math/Geometry.h"
#include "engine/math/Mat4.h"

namespace duroz2d {

class Ref;
class RenderCommand;
class TrianglesCommand;

// The commands of one queue, in drawing order once sorted: global z below
// 0, then the 3D commands of global z 0 (the opaque ones in arrival order,
// then the transparent ones back to front), then the other commands of 0 in
// arrival order, then above 0; equal orders keep arrival.
class RenderQueue {
public:
    void push_back(RenderCommand* command);
    size_t size() const;
    void sort();
    void clear();
    // Every command in drawing order.
    std::vector<RenderCommand*> commands() const;

private:
    std::vector<RenderCommand*> _negative;
    std::vector<RenderCommand*> _opaque3D;
    std::vector<RenderCommand*> _transparent3D;
    std::vector<RenderCommand*> _zero;
    std::vector<RenderCommand*> _positive;
};

// Collects a frame's render commands while the scene is visited and draws
// them in render(). Consecutive triangle and quad commands of one material
// (program, texture, blend function) are drawn with one draw call; custom
// and group commands end a batch. Without a GL context everything but the
// GL calls runs: commands are ordered and batched, custom functions are
// called, and the counters count.
class Renderer {
public:
    // Vertices and indices one batch holds at most: a batch's indices are
    // 16 bits wide, so they reach 65536 vertices, six indices for each quad
    // of four.
    static constexpr int kMaxBatchVertices = 65536;
    static constexpr int kMaxBatchIndices = kMaxBatchVertices * 6 / 4;
    // A batch larger than this many indices (1,024 quads) is drawn in parts
    // of it, each flushed as soon as it is drawn so that the GL can draw it
    // while the next part is given; every part counts as a draw call.
    static constexpr size_t kDrawPartIndices = 1024 * 6;

    Renderer();
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Sets the GL state the renderer draws with (blending of premultiplied
    // alpha, no depth test).
    void initGLView();

    // Into the queue of the group pushed last, or the main queue.
    void addCommand(RenderCommand* command);
    void addCommand(RenderCommand* command, int renderQueueID);
    // Keeps the owner of a queued command alive until the queues are
    // emptied (drawn or cleaned), so that a command whose owner something
    // drawn before it removed still runs on a live object.
    void retainUntilRendered(Ref* owner);
    void pushGroup(int renderQueueID);
    void popGroup();
    // The id of the queue commands are added to now.
    int getCurrentRenderQueueID() const { return _commandGroupStack.top(); }

    // Gets the frame ready to draw without drawing (no GL call): sorts the
    // queues and moves into world space the triangles of the main queue's
    // leading commands, up to the first one that runs code of its own (a
    // custom or group command) or would fill the batch. The director calls
    // it while the GL may still be busy with the previous frame.
    void prepare();
    // Draws every queued command (prepared or not), then empties the queues.
    void render();
    // Empties the queues without drawing.
    void clean();
    // Clears the colour and depth buffers with the clear colour.
    void clear();
    void setClearColor(const Color4F& clearColor) { _clearColor = clearColor; }
    const Color4F& getClearColor() const { return _clearColor; }
    void setDepthTest(bool enable);
    bool getDepthTest() const { return _depthTest; }

    // Draw calls and vertices (indices drawn) since clearDrawStats; custom
    // draws add their own.
    ptrdiff_t getDrawnBatches() const { return _drawnBatches; }
    void addDrawnBatches(ptrdiff_t number) { _drawnBatches += number; }
    ptrdiff_t getDrawnVertices() const { return _drawnVertices; }
    void addDrawnVertices(ptrdiff_t number) { _drawnVertices += number; }
    void clearDrawStats() { _drawnBatches = _drawnVertices = 0; }

    // Whether a node's content rectangle, under the transform and the
    // director's projection, reaches into the view.
    bool checkVisibility(const Mat4& transform, const Size& size);

    bool isRendering() const { return _isRendering; }
    // How often the queues were emptied (drawn or cleaned): commands queued
    // before a change of it have been let go.
    uint64_t getEmptiedCount() const { return _emptiedCount; }

private:
    RenderQueue& queue(int renderQueueID);
    void visitRenderQueue(RenderQueue& queue);
    void processRenderCommand(RenderCommand* command);
    // A command whose vertices wait in _verts. Quads keep no indices of
    // their own: their first vertex is a multiple of four, so the shared
    // quad indices from that vertex on are theirs.
    struct QueuedTriangles {
        TrianglesCommand* command;
        uint32_t firstVertex;
        uint32_t firstIndex;  // into _indices; quads have none there
        bool quads;
    };

    bool fitsInBatch(const TrianglesCommand& command) const;
    void queueTriangles(TrianglesCommand* command);
    void drawBatchedTriangles();
    void drawBatch(size_t first, size_t end);
    const unsigned short* batchIndices(size_t first, size_t end);
    void flush();

    std::vector<RenderQueue> _renderGroups;
    std::vector<Ref*> _retainedOwners;
    std::stack<int> _commandGroupStack;

    // The main queue's commands in drawing order once prepared, and how
    // many of them prepare() queued.
    std::vector<RenderCommand*> _mainCommands;
    size_t _preparedCommands = 0;
    bool _prepared = false;

    std::vector<QueuedTriangles> _queuedTriangleCommands;
    std::vector<V3F_C4B_T2F> _verts;
    // The indices of the queued commands other than quads, from the first
    // vertex of the batch array; and those of a batch that mixes both.
    std::vector<unsigned short> _indices;
    std::vector<unsigned short> _mixedIndices;

    ptrdiff_t _drawnBatches = 0;
    ptrdiff_t _drawnVertices = 0;
    bool _isRendering = false;
    uint64_t _emptiedCount = 0;
    bool _depthTest = false;
    Color4F _clearColor{0, 0, 0, 0};
};

}  // namespace duroz2d
