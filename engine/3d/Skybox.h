#pragma once
#include <string>

#include "engine/2d/Node.h"
#include "engine/renderer/CustomCommand.h"

namespace duroz2d {

class TextureCube;

// A cube texture drawn around the camera that visits it, at its far
// plane: behind everything else the camera draws.
class Skybox : public Node {
public:
    static Skybox* create();
    // Null (logged) when the six faces do not make a cube texture.
    static Skybox* create(const std::string& positive_x, const std::string& negative_x,
                          const std::string& positive_y, const std::string& negative_y,
                          const std::string& positive_z, const std::string& negative_z);

    Skybox() = default;
    ~Skybox() override;

    bool init() override;
    bool init(const std::string& positive_x, const std::string& negative_x, const std::string& positive_y,
              const std::string& negative_y, const std::string& positive_z, const std::string& negative_z);
    // Retained; null draws nothing.
    void setTexture(TextureCube* texture);
    TextureCube* getTexture() const { return _texture; }
    // Reads the texture's faces again (a new GL context).
    void reload();

    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    void execute(const Mat4& eyeTransform);

    TextureCube* _texture = nullptr;
    CustomCommand _command;
};
DUROZ_REF_AT_OFFSET_ZERO(Skybox);

}  // namespace duroz2d
