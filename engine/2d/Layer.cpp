#include "engine/2d/Layer.h"

namespace duroz2d {

Layer* Layer::create() { return initAndAutorelease(new Layer()); }

}  // namespace duroz2d

namespace duroz2d {

LayerMultiplex* LayerMultiplex::createWithArray(const Vector<Layer*>& layers) {
    return initAndAutorelease(new LayerMultiplex(),
                              [&layers](LayerMultiplex* multiplex) { return multiplex->initWithArray(layers); });
}

bool LayerMultiplex::initWithArray(const Vector<Layer*>& layers) {
    if (!Layer::init()) {
        return false;
    }
    _layers = layers;
    _enabledLayer = 0;
    if (!_layers.empty()) {
        addChild(_layers.at(0));
    }
    return true;
}

void LayerMultiplex::switchTo(int n) {
    if (n < 0 || n >= _layers.size()) {
        return;
    }
    if (_enabledLayer < _layers.size()) {
        removeChild(_layers.at(_enabledLayer), true);
    }
    _enabledLayer = n;
    addChild(_layers.at(n));
}

}  // namespace duroz2d
