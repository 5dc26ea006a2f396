#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/2d/Node.h"
#include "engine/math/AABB.h"
#include "engine/3d/Mesh.h"
#include "engine/base/Protocols.h"
#include "engine/base/Vector.h"

namespace duroz2d {

class AttachNode;
class Material;
class Skeleton3D;
class Texture2D;
struct ModelData;

// A node that draws a model: one mesh per mesh of the file, each with its
// material's diffuse map and colour, depth tested through the visiting
// camera. A model with a skeleton gets it (empty otherwise); its skinned
// meshes follow their bones, which animations (Animate3D) move, and a node
// attached to a bone follows it.
class Sprite3D : public Node, public BlendProtocol {
public:
    static Sprite3D* create();
    // Null, with a line, for a missing or bad file and for other formats.
    static Sprite3D* create(const std::string& modelPath);
    static Sprite3D* create(const std::string& modelPath, const std::string& texturePath);
    // Parses on a worker thread and builds the sprite on the main thread,
    // where the callback gets it (null for a bad file).
    static void createAsync(const std::string& modelPath, const std::function<void(Sprite3D*, void*)>& callback,
                            void* callbackParam);
    static void createAsync(const std::string& modelPath, const std::string& texturePath,
                            const std::function<void(Sprite3D*, void*)>& callback, void* callbackParam);

    Sprite3D();
    ~Sprite3D() override;
    bool init() override;
    bool initWithFile(const std::string& path);
    bool initFrom(const std::shared_ptr<const ModelData>& data);

    void setTexture(const std::string& texFile);
    void setTexture(Texture2D* texture);
    Mesh* getMeshByIndex(int index) const { return _meshes.at(index); }
    Mesh* getMeshByName(const std::string& name) const;
    Mesh* getMesh() const { return _meshes.at(0); }
    ssize_t getMeshCount() const { return _meshes.size(); }
    const Vector<Mesh*>& getMeshes() const { return _meshes; }
    Skeleton3D* getSkeleton() const { return _skeleton; }

    // The node on the bone of that name, made and added as a child on the
    // first call; null for a name that is no bone.
    AttachNode* getAttachNode(const std::string& boneName);
    // Takes the node of the bone off the sprite.
    void removeAttachNode(const std::string& boneName);
    void removeAllAttachNode();

    void setBlendFunc(const BlendFunc& blendFunc) override;
    const BlendFunc& getBlendFunc() const override { return _blend; }
    void setCullFace(GLenum cullFace);
    void setCullFaceEnabled(bool enable);
    void setLightMask(unsigned int mask) { _lightMask = mask; }
    unsigned int getLightMask() const { return _lightMask; }
    void setForceDepthWrite(bool value) { _forceDepthWrite = value; }
    bool isForceDepthWrite() const { return _forceDepthWrite; }
    void setForce2DQueue(bool force2D);

    // The meshes' box through the world transform.
    void getWorldBox(Vec3* min, Vec3* max) const;
    // The same, as the sprite's own box: valid while the sprite lives, and
    // worked out again by every call.
    const AABB& getAABB() const;

    // Every mesh's material, or one mesh's (an index outside the meshes
    // changes nothing); retained by the meshes.
    void setMaterial(Material* material);
    void setMaterial(Material* material, int meshIndex);
    // Null outside the meshes.
    Material* getMaterial(int meshIndex) const;
    // Gives every mesh the built-in material its layout wants: diffuse lit
    // with useLight, else unlit; textured where the mesh has a texture.
    void genMaterial(bool useLight = false);

    using Node::visit;
    void visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) override;
    void draw(Renderer* renderer, const Mat4& transform, uint32_t flags) override;

private:
    Vector<Mesh*> _meshes;
    Skeleton3D* _skeleton = nullptr;
    std::map<std::string, AttachNode*> _attachments;
    BlendFunc _blend = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    unsigned int _lightMask = 0xffffffffu;
    bool _forceDepthWrite = false;
    mutable AABB _aabb;
    // The built-in materials follow the scene's lights until a script sets
    // a material of its own.
    bool _autoMaterial = true;
    bool _materialLit = false;
    void generateMaterials(bool useLight);
    bool sceneLightsReach() const;
};
DUROZ_REF_AT_OFFSET_ZERO(Sprite3D);

}  // namespace duroz2d
