#include "engine/3d/Sprite3D.h"

#include <limits>

#include "engine/3d/MeshSkin.h"
#include "engine/3d/ModelReader.h"
#include "engine/3d/Skeleton3D.h"
#include "engine/3d/Sprite3DMaterial.h"
#include "engine/2d/Light.h"
#include "engine/2d/Scene.h"
#include "engine/3d/Sprite3DCache.h"
#include "engine/base/AsyncTaskPool.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

namespace {

std::shared_ptr<const ModelData> modelFor(const std::string& modelPath) {
    return Sprite3DCache::getInstance()->getOrLoadSpriteData(modelPath, "Sprite3D");
}

Sprite3D* spriteFrom(const std::shared_ptr<const ModelData>& data, const std::string& texturePath) {
    if (!data) {
        return nullptr;
    }
    auto* sprite = new Sprite3D();
    if (!sprite->initFrom(data)) {
        delete sprite;
        return nullptr;
    }
    if (!texturePath.empty()) {
        sprite->setTexture(texturePath);
    }
    sprite->autorelease();
    return sprite;
}

}  // namespace

Sprite3D* Sprite3D::create() {
    auto* sprite = new Sprite3D();
    sprite->init();
    sprite->autorelease();
    return sprite;
}

Sprite3D* Sprite3D::create(const std::string& modelPath) { return spriteFrom(modelFor(modelPath), std::string()); }

Sprite3D* Sprite3D::create(const std::string& modelPath, const std::string& texturePath) {
    return spriteFrom(modelFor(modelPath), texturePath);
}

void Sprite3D::createAsync(const std::string& modelPath, const std::function<void(Sprite3D*, void*)>& callback,
                           void* callbackParam) {
    createAsync(modelPath, std::string(), callback, callbackParam);
}

void Sprite3D::createAsync(const std::string& modelPath, const std::string& texturePath,
                           const std::function<void(Sprite3D*, void*)>& callback, void* callbackParam) {
    const std::string fullPath = FileUtils::getInstance()->fullPathForFilename(modelPath);
    if (auto cached = fullPath.empty() ? nullptr : Sprite3DCache::getInstance()->getSpriteData(fullPath)) {
        Sprite3D* sprite = spriteFrom(cached, texturePath);
        if (callback) {
            callback(sprite, callbackParam);
        }
        return;
    }
    // The worker parses into its own record; the main thread caches it,
    // makes the sprite, its textures and GL state, and calls back.
    auto parsed = std::make_shared<ModelData>();
    auto error = std::make_shared<std::string>();
    auto ok = std::make_shared<bool>(false);
    auto task = [parsed, error, ok, fullPath]() {
        *ok = !fullPath.empty() && loadModel(fullPath, parsed.get(), error.get());
    };
    auto done = [parsed, error, ok, modelPath, texturePath, callback](void* param) {
        std::shared_ptr<const ModelData> data;
        if (*ok) {
            data = Sprite3DCache::getInstance()->getSpriteData(parsed->fullPath);
            if (!data) {
                data = parsed;
                Sprite3DCache::getInstance()->addSprite3DData(parsed->fullPath, data);
            }
        } else {
            log("Sprite3D: \"%s\" is refused: %s", modelPath.c_str(),
                error->empty() ? "the file is missing" : error->c_str());
        }
        Sprite3D* sprite = spriteFrom(data, texturePath);
        if (callback) {
            callback(sprite, param);
        }
    };
    AsyncTaskPool::getInstance()->enqueue(AsyncTaskPool::TaskType::TASK_IO, done, callbackParam, task);
}

Sprite3D::Sprite3D() = default;

Sprite3D::~Sprite3D() {
    for (auto& entry : _attachments) {
        entry.second->release();
    }
    if (_skeleton) {
        _skeleton->release();
    }
}

bool Sprite3D::init() {
    if (!Node::init()) {
        return false;
    }
    if (!_skeleton) {
        _skeleton = Skeleton3D::create();
        _skeleton->retain();
    }
    return true;
}

bool Sprite3D::initWithFile(const std::string& path) {
    auto data = modelFor(path);
    return data && initFrom(data);
}

bool Sprite3D::initFrom(const std::shared_ptr<const ModelData>& data) {
    if (!data || !init()) {
        return false;
    }
    _meshes.clear();
    removeAllAttachNode();
    assignRetained(_skeleton, Skeleton3D::create(data->bones));
    TextureCache* textures = Director::getInstance()->getTextureCache();
    for (const ModelMeshData& meshData : data->meshes) {
        Mesh* mesh = Mesh::create(meshData);
        if (!meshData.diffuseTexture.empty()) {
            mesh->setTexture(textures->addImage(meshData.diffuseTexture));
        }
        if (!meshData.skinBones.empty()) {
            mesh->setSkin(MeshSkin::create(_skeleton, meshData.skinBones, meshData.inverseBindPoses));
        }
        _meshes.pushBack(mesh);
    }
    generateMaterials(false);
    return true;
}

void Sprite3D::generateMaterials(bool useLight) {
    using Type = Sprite3DMaterial::MaterialType;
    for (Mesh* mesh : _meshes) {
        const bool textured = mesh->getTexture() && mesh->hasVertexAttrib(GLProgram::VERTEX_ATTRIB_TEX_COORD);
        const Type type = useLight ? (textured ? Type::DIFFUSE : Type::DIFFUSE_NOTEX)
                                   : (textured ? Type::UNLIT : Type::UNLIT_NOTEX);
        mesh->setMaterial(Sprite3DMaterial::createBuiltInMaterial(type, false));
    }
    _materialLit = useLight;
}

void Sprite3D::genMaterial(bool useLight) {
    generateMaterials(useLight);
    _autoMaterial = false;
}

void Sprite3D::setMaterial(Material* material) {
    for (Mesh* mesh : _meshes) {
        mesh->setMaterial(material);
    }
    _autoMaterial = false;
}

void Sprite3D::setMaterial(Material* material, int meshIndex) {
    if (Mesh* mesh = _meshes.at(meshIndex)) {
        mesh->setMaterial(material);
        _autoMaterial = false;
    }
}

Material* Sprite3D::getMaterial(int meshIndex) const {
    Mesh* mesh = _meshes.at(meshIndex);
    return mesh ? mesh->getMaterial() : nullptr;
}

bool Sprite3D::sceneLightsReach() const {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) {
        return false;
    }
    for (BaseLight* light : scene->getLights()) {
        if (light->isEnabled() && (static_cast<unsigned int>(light->getLightFlag()) & _lightMask) != 0) {
            return true;
        }
    }
    return false;
}

const AABB& Sprite3D::getAABB() const {
    Vec3 min;
    Vec3 max;
    getWorldBox(&min, &max);
    if (_meshes.empty()) {
        _aabb.reset();
    } else {
        _aabb.set(min, max);
    }
    return _aabb;
}

void Sprite3D::setTexture(const std::string& texFile) {
    setTexture(Director::getInstance()->getTextureCache()->addImage(texFile));
}

void Sprite3D::setTexture(Texture2D* texture) {
    for (Mesh* mesh : _meshes) {
        mesh->setTexture(texture);
    }
    if (_autoMaterial) {
        generateMaterials(_materialLit);
    }
}

Mesh* Sprite3D::getMeshByName(const std::string& name) const {
    for (Mesh* mesh : _meshes) {
        if (mesh->getName() == name) {
            return mesh;
        }
    }
    return nullptr;
}

AttachNode* Sprite3D::getAttachNode(const std::string& boneName) {
    const auto found = _attachments.find(boneName);
    if (found != _attachments.end()) {
        return found->second;
    }
    Bone3D* bone = _skeleton ? _skeleton->getBoneByName(boneName) : nullptr;
    if (!bone) {
        return nullptr;
    }
    AttachNode* node = AttachNode::create(bone);
    node->retain();
    _attachments.emplace(boneName, node);
    addChild(node);
    return node;
}

void Sprite3D::removeAttachNode(const std::string& boneName) {
    const auto found = _attachments.find(boneName);
    if (found == _attachments.end()) {
        return;
    }
    AttachNode* node = found->second;
    _attachments.erase(found);
    node->removeFromParent();
    node->release();
}

void Sprite3D::removeAllAttachNode() {
    auto attachments = std::move(_attachments);
    _attachments.clear();
    for (auto& entry : attachments) {
        entry.second->removeFromParent();
        entry.second->release();
    }
}

void Sprite3D::setBlendFunc(const BlendFunc& blendFunc) {
    _blend = blendFunc;
    for (Mesh* mesh : _meshes) {
        mesh->setBlendFunc(blendFunc);
    }
}

void Sprite3D::setCullFace(GLenum cullFace) {
    for (Mesh* mesh : _meshes) {
        mesh->setCullFace(cullFace);
    }
}

void Sprite3D::setCullFaceEnabled(bool enable) {
    for (Mesh* mesh : _meshes) {
        mesh->setCullFaceEnabled(enable);
    }
}

void Sprite3D::setForce2DQueue(bool force2D) {
    for (Mesh* mesh : _meshes) {
        mesh->setForce2DQueue(force2D);
    }
}

void Sprite3D::getWorldBox(Vec3* min, Vec3* max) const {
    *min = *max = Vec3::ZERO;
    const Mat4 world = getNodeToWorldTransform();
    bool first = true;
    for (Mesh* mesh : _meshes) {
        const Vec3& a = mesh->getBoxMin();
        const Vec3& b = mesh->getBoxMax();
        for (int corner = 0; corner < 8; ++corner) {
            Vec3 p((corner & 1) ? b.x : a.x, (corner & 2) ? b.y : a.y, (corner & 4) ? b.z : a.z);
            world.transformPoint(&p);
            if (first) {
                *min = *max = p;
                first = false;
                continue;
            }
            min->set(std::min(min->x, p.x), std::min(min->y, p.y), std::min(min->z, p.z));
            max->set(std::max(max->x, p.x), std::max(max->y, p.y), std::max(max->z, p.z));
        }
    }
}

void Sprite3D::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    // The bones move before the meshes and the nodes on them are placed.
    if (_skeleton && _skeleton->isDirty()) {
        _skeleton->updateBoneMatrix();
    }
    Node::visit(renderer, parentTransform, parentFlags);
}

void Sprite3D::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (_autoMaterial) {
        const bool lit = sceneLightsReach();
        if (lit != _materialLit) {
            generateMaterials(lit);
        }
    }
    const Color3B& color = getDisplayedColor();
    const Vec4 tint(color.r / 255.0f, color.g / 255.0f, color.b / 255.0f, getDisplayedOpacity() / 255.0f);
    for (Mesh* mesh : _meshes) {
        mesh->draw(renderer, getGlobalZOrder(), transform, flags, _lightMask, tint, _forceDepthWrite);
    }
}

}  // namespace duroz2d
