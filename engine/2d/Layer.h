#pragma once
#include "engine/2d/Node.h"
#include "engine/base/Vector.h"

namespace duroz2d {

// A node that scripts give touch, keypad and accelerometer handlers.
class Layer : public Node {
public:
    static Layer* create();

protected:
    Layer() = default;
};
DUROZ_REF_AT_OFFSET_ZERO(Layer);

}  // namespace duroz2d

namespace duroz2d {

// Layers of which one shows at a time.
class LayerMultiplex : public Layer {
public:
    static LayerMultiplex* createWithArray(const Vector<Layer*>& layers);
    bool initWithArray(const Vector<Layer*>& layers);

    // An index past the last layer changes nothing.
    void switchTo(int n);
    int getEnabledLayer() const { return _enabledLayer; }
    const Vector<Layer*>& getLayers() const { return _layers; }

protected:
    LayerMultiplex() = default;

    int _enabledLayer = 0;
    Vector<Layer*> _layers;
};
DUROZ_REF_AT_OFFSET_ZERO(LayerMultiplex);

}  // namespace duroz2d
