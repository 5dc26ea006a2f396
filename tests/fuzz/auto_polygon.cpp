// The outline tracer on a small image. Bytes 0-1 are the width and height
// (1 to 32), 2 the epsilon, 3 the threshold, 4-7 a rectangle to trace
// within (all zero: the whole image); the rest are the pixels' alpha,
// repeated to fill the image. The mesh indexes only its own vertices and
// stays inside the traced rectangle.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/2d/AutoPolygon.h"
#include "engine/platform/Image.h"
#include "tests/fuzz/FuzzSupport.h"

using namespace duroz2d;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string path = (fuzz::quietEngineLog(), fuzz::scratchDirectory() + "trace.png");
    if (size < 9) {
        return 0;
    }
    const int width = 1 + data[0] % 32;
    const int height = 1 + data[1] % 32;
    const float epsilon = static_cast<float>(data[2]) / 8.0f;
    const float threshold = static_cast<float>(data[3]) / 255.0f;
    const Rect rect(data[4] % 40, data[5] % 40, data[6] % 40, data[7] % 40);
    const uint8_t* alpha = data + 8;
    const size_t alphaCount = size - 8;
    std::vector<unsigned char> pixels(size_t(width) * height * 4);
    for (size_t i = 0; i < size_t(width) * height; ++i) {
        pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 0x80;
        pixels[i * 4 + 3] = alpha[i % alphaCount];
    }
    auto* image = new Image();
    const bool saved = image->initWithRawData(pixels.data(), static_cast<ssize_t>(pixels.size()), width, height, 8) &&
                       image->saveToFile(path, false);
    image->release();
    if (!saved) {
        fuzz::fail("cannot write a %dx%d image to trace", width, height);
    }
    AutoPolygon tracer(path);
    const PolygonInfo mesh = tracer.generateTriangles(rect, epsilon, threshold);
    const PolygonInfo::Triangles& triangles = mesh.getTriangles();
    if (triangles.indexCount % 3 != 0 || triangles.vertCount < 0) {
        fuzz::fail("a mesh of %d vertices and %d indices", triangles.vertCount, triangles.indexCount);
    }
    const Rect& bounds = mesh.getRect();
    for (int i = 0; i < triangles.indexCount; ++i) {
        if (triangles.indices[i] >= triangles.vertCount) {
            fuzz::fail("index %d of the mesh is %u, past its %d vertices", i, triangles.indices[i], triangles.vertCount);
        }
    }
    for (int i = 0; i < triangles.vertCount; ++i) {
        const auto& vertex = triangles.verts[i];
        if (!std::isfinite(vertex.vertices.x) || !std::isfinite(vertex.vertices.y) || vertex.vertices.x < -0.01f ||
            vertex.vertices.y < -0.01f || vertex.vertices.x > bounds.size.width + 0.01f ||
            vertex.vertices.y > bounds.size.height + 0.01f) {
            fuzz::fail("vertex %d (%g, %g) lies outside the %gx%g rectangle traced", i,
                       static_cast<double>(vertex.vertices.x), static_cast<double>(vertex.vertices.y),
                       static_cast<double>(bounds.size.width), static_cast<double>(bounds.size.height));
        }
    }
    (void)tracer.getOpaqueRect(rect, threshold);
    return 0;
}
