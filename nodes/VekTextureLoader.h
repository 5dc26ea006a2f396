#pragma once
#include <functional>
#include <string>

namespace duroz2d {
class Node;
namespace brinmar {

// Loads a sprite's image in the background: the game's resource loader,
// which lives above the nodes and is installed into them by the bindings
// (tests install a fake). Without one, a background load never completes.
class VekTextureLoader {
public:
    using Callback = std::function<void(bool ok, const std::string& path)>;
    virtual ~VekTextureLoader() = default;
    // The callback runs on the main thread once the image is in the
    // engine's texture cache (with the path it is cached under), or failed.
    virtual void addTask(Node* target, const std::string& image, const Callback& callback) = 0;
    // No callback of the target's pending tasks runs afterwards.
    virtual void removeTask(Node* target) = 0;
};

// Not owned; null uninstalls.
void setVekTextureLoader(VekTextureLoader* loader);
VekTextureLoader* getVekTextureLoader();

}  // namespace brinmar
}  // namespace duroz2d
