#pragma once
#include <string>

#include "engine/renderer/Material.h"

namespace duroz2d {

class GLProgramState;

// The materials a 3D sprite draws with: the engine's own (unlit with a
// texture or a colour, diffuse lit by the scene's lights with a texture or
// a colour), or one from a program state or a material file.
class Sprite3DMaterial : public Material {
public:
    enum class MaterialType {
        UNLIT = 0,
        UNLIT_NOTEX,
        VERTEX_LIT,
        DIFFUSE,
        DIFFUSE_NOTEX,
        BUMPED_DIFFUSE,
        CUSTOM,
    };

    // A copy of the built-in material of the type (made on first use);
    // skinned meshes draw as plain ones here.
    static Sprite3DMaterial* createBuiltInMaterial(MaterialType type, bool skinned);
    // Makes the built-in materials ahead of their first use.
    static void createBuiltInMaterial();
    static void releaseBuiltInMaterial();
    // A copy of the file's material, read once and kept by path; null
    // (logged) for a file that does not read.
    static Sprite3DMaterial* createWithFilename(const std::string& path);
    static Sprite3DMaterial* createWithGLStateProgram(GLProgramState* programState);
    // Forgets the materials kept by path.
    static void releaseCachedMaterial();

    MaterialType getMaterialType() const { return _type; }
    // Whether the engine's mesh programs draw it (and which of them).
    bool isBuiltIn() const;
    bool isLit() const { return _type == MaterialType::DIFFUSE || _type == MaterialType::DIFFUSE_NOTEX ||
                                _type == MaterialType::VERTEX_LIT || _type == MaterialType::BUMPED_DIFFUSE; }
    bool isTextured() const { return _type != MaterialType::UNLIT_NOTEX && _type != MaterialType::DIFFUSE_NOTEX; }

    Sprite3DMaterial* clone() const override;

protected:
    Sprite3DMaterial() = default;
    ~Sprite3DMaterial() override = default;

private:
    MaterialType _type = MaterialType::CUSTOM;
};
DUROZ_REF_AT_OFFSET_ZERO(Sprite3DMaterial);

}  // namespace duroz2d
