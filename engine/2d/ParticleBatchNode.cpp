#include "engine/2d/ParticleBatchNode.h"

#include <algorithm>

#include "engine/2d/ParticleSystem.h"
#include "engine/2d/ParticleSystemQuad.h"
#include "engine/2d/Director.h"
#include "engine/base/Log.h"
#include "engine/renderer/GLProgram.h"
#include "engine/renderer/GLProgramState.h"
#include "engine/renderer/Renderer.h"
#include "engine/renderer/Texture2D.h"
#include "engine/renderer/TextureAtlas.h"
#include "engine/renderer/TextureCache.h"

namespace duroz2d {

ParticleBatchNode* ParticleBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    return initAndAutorelease(new ParticleBatchNode(),
                              [&](ParticleBatchNode* b) { return b->initWithTexture(texture, capacity); });
}

ParticleBatchNode* ParticleBatchNode::create(const std::string& fileImage, int capacity) {
    return initAndAutorelease(new ParticleBatchNode(),
                              [&](ParticleBatchNode* b) { return b->initWithFile(fileImage, capacity); });
}

ParticleBatchNode::~ParticleBatchNode() {
    for (ParticleSystem* system : _systems) {
        system->setBatchNode(nullptr);
    }
    DUROZ_SAFE_RELEASE(_textureAtlas);
}

bool ParticleBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!texture || !Node::init()) {
        return false;
    }
    TextureAtlas* atlas = TextureAtlas::createWithTexture(texture, capacity > 0 ? capacity : DEFAULT_CAPACITY);
    if (!atlas) {
        return false;
    }
    setTextureAtlas(atlas);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture));
    _blendFunc = texture->hasPremultipliedAlpha() ? BlendFunc::ALPHA_PREMULTIPLIED : BlendFunc::ALPHA_NON_PREMULTIPLIED;
    return true;
}

bool ParticleBatchNode::initWithFile(const std::string& fileImage, int capacity) {
    TextureCache* cache = Director::getInstance()->getTextureCache();
    Texture2D* texture = cache ? cache->addImage(fileImage) : nullptr;
    return initWithTexture(texture, capacity);
}

ParticleSystem* ParticleBatchNode::adoptable(Node* child) const {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system) {
        log("ParticleBatchNode: only particle systems are children of a particle batch node");
        return nullptr;
    }
    // Without a GL context every texture name is 0: the objects are compared.
    if (system->getTexture() != getTexture()) {
        log("ParticleBatchNode: a particle system of another texture is refused");
        return nullptr;
    }
    if (std::find(_systems.begin(), _systems.end(), system) != _systems.end()) {
        log("ParticleBatchNode: the particle system is a child already");
        return nullptr;
    }
    return system;
}

size_t ParticleBatchNode::placeFor(int zOrder) const {
    size_t place = 0;
    while (place < _systems.size() && _systems[place]->getLocalZOrder() <= zOrder) {
        ++place;
    }
    return place;
}

void ParticleBatchNode::join(ParticleSystem* system, size_t place) {
    if (_systems.empty()) {
        // The first system's blending becomes the batch's.
        _blendFunc = system->getBlendFunc();
    }
    _systems.insert(_systems.begin() + static_cast<ptrdiff_t>(place), system);
    system->setBatchNode(this);
    updateAllAtlasIndexes();
}

void ParticleBatchNode::addChild(Node* child, int zOrder, int tag) {
    if (ParticleSystem* system = adoptable(child)) {
        Node::addChild(child, zOrder, tag);
        join(system, placeFor(zOrder));
    }
}

void ParticleBatchNode::addChild(Node* child, int zOrder, const std::string& name) {
    if (ParticleSystem* system = adoptable(child)) {
        Node::addChild(child, zOrder, name);
        join(system, placeFor(zOrder));
    }
}

void ParticleBatchNode::insertChild(ParticleSystem* system, int index) {
    if (index < 0 || static_cast<size_t>(index) > _systems.size()) {
        log("ParticleBatchNode: insertChild at %d is outside the %zu systems", index, _systems.size());
        return;
    }
    if (!system || !adoptable(system)) {
        return;
    }
    Node::addChild(system, system->getLocalZOrder(), system->getTag());
    join(system, static_cast<size_t>(index));
}

void ParticleBatchNode::forget(ParticleSystem* system) {
    auto found = std::find(_systems.begin(), _systems.end(), system);
    if (found == _systems.end()) {
        return;
    }
    _systems.erase(found);
    system->setBatchNode(nullptr);
}

void ParticleBatchNode::removeChild(Node* child, bool cleanup) {
    auto* system = dynamic_cast<ParticleSystem*>(child);
    if (!system || std::find(_systems.begin(), _systems.end(), system) == _systems.end()) {
        Node::removeChild(child, cleanup);
        return;
    }
    // The node may go with its last reference: it leaves the systems first.
    forget(system);
    updateAllAtlasIndexes();
    Node::removeChild(child, cleanup);
}

void ParticleBatchNode::removeChildAtIndex(int index, bool doCleanup) {
    if (index < 0 || static_cast<size_t>(index) >= _systems.size()) {
        log("ParticleBatchNode: removeChildAtIndex %d is outside the %zu systems", index, _systems.size());
        return;
    }
    removeChild(_systems[static_cast<size_t>(index)], doCleanup);
}

void ParticleBatchNode::removeAllChildrenWithCleanup(bool doCleanup) {
    for (ParticleSystem* system : _systems) {
        system->setBatchNode(nullptr);
    }
    _systems.clear();
    Node::removeAllChildrenWithCleanup(doCleanup);
    if (_textureAtlas) {
        _textureAtlas->removeAllQuads();
    }
}

void ParticleBatchNode::reorderChild(Node* child, int zOrder) {
    Node::reorderChild(child, zOrder);
    auto* system = dynamic_cast<ParticleSystem*>(child);
    auto found = std::find(_systems.begin(), _systems.end(), system);
    if (found == _systems.end()) {
        return;
    }
    _systems.erase(found);
    _systems.insert(_systems.begin() + static_cast<ptrdiff_t>(placeFor(zOrder)), system);
    updateAllAtlasIndexes();
}

void ParticleBatchNode::disableParticle(int particleIndex) {
    if (!_textureAtlas || particleIndex < 0 || particleIndex >= _textureAtlas->getTotalQuads()) {
        log("ParticleBatchNode: disableParticle %d is outside the atlas", particleIndex);
        return;
    }
    _textureAtlas->getQuads()[particleIndex] = V3F_C4B_T2F_Quad();
}

void ParticleBatchNode::updateAllAtlasIndexes() {
    if (!_textureAtlas) {
        return;
    }
    ptrdiff_t total = 0;
    for (ParticleSystem* system : _systems) {
        total += system->getTotalParticles();
    }
    _textureAtlas->removeAllQuads();
    if (total > _textureAtlas->getCapacity()) {
        _textureAtlas->resizeCapacity(total);
    }
    _textureAtlas->increaseTotalQuadsWith(total);
    _textureAtlas->fillWithEmptyQuadsFromIndex(0, total);
    int index = 0;
    for (ParticleSystem* system : _systems) {
        system->setBatchNode(this);
        system->setAtlasIndex(index);
        index += system->getTotalParticles();
        system->updateParticleQuads();
    }
}

void ParticleBatchNode::setTextureAtlas(TextureAtlas* atlas) {
    if (!atlas) {
        log("ParticleBatchNode: a null texture atlas is refused");
        return;
    }
    DUROZ_SAFE_RETAIN(atlas);
    DUROZ_SAFE_RELEASE(_textureAtlas);
    _textureAtlas = atlas;
    updateAllAtlasIndexes();
}

Texture2D* ParticleBatchNode::getTexture() const { return _textureAtlas ? _textureAtlas->getTexture() : nullptr; }

void ParticleBatchNode::setTexture(Texture2D* texture) {
    if (!_textureAtlas) {
        return;
    }
    _textureAtlas->setTexture(texture);
    setGLProgramState(
        GLProgramState::getOrCreateWithGLProgramName(GLProgram::SHADER_NAME_POSITION_TEXTURE_COLOR, texture));
    if (texture && !texture->hasPremultipliedAlpha() && _blendFunc == BlendFunc::ALPHA_PREMULTIPLIED) {
        _blendFunc = BlendFunc::ALPHA_NON_PREMULTIPLIED;
    }
}

void ParticleBatchNode::visit(Renderer* renderer, const Mat4& parentTransform, uint32_t parentFlags) {
    if (!isVisible()) {
        return;
    }
    _modelViewTransform = parentTransform * getNodeToParentTransform();
    draw(renderer, _modelViewTransform, parentFlags);
}

void ParticleBatchNode::draw(Renderer* renderer, const Mat4& transform, uint32_t flags) {
    if (!renderer || !_textureAtlas || _textureAtlas->getTotalQuads() == 0 || !getTexture()) {
        return;
    }
    _customCommand.init(getGlobalZOrder(), transform, flags);
    _customCommand.func = [this, renderer, transform] {
        ParticleSystemQuad::drawQuads(renderer, _textureAtlas->getQuads(),
                                      static_cast<size_t>(_textureAtlas->getTotalQuads()), getTexture(),
                                      getGLProgramState(), _blendFunc, transform);
    };
    renderer->addCommand(&_customCommand);
}

}  // namespace duroz2d
