#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/3d/Animation3D.h"
#include "engine/math/Vec3.h"

namespace duroz2d {

struct ModelData;

// The bundle's own description forms of a model, which no Lua form reaches:
// the model's parts are read whole into its ModelData instead.
struct SkinData {};
struct MaterialDatas {};
struct NodeDatas {};

// Reads a model file (the formats of loadModel; others are refused with a
// line). Not reference counted.
class Bundle3D {
public:
    static Bundle3D* createBundle();
    static void destroyBundle(Bundle3D* bundle);
    // Every triangle's three positions in file order; empty for a bad file.
    static std::vector<Vec3> getTrianglesList(const std::string& path);

    Bundle3D();
    virtual ~Bundle3D();

    virtual void clear();
    // False, with a line, for a missing or bad file.
    virtual bool load(const std::string& path);
    virtual bool loadSkinData(const std::string& id, SkinData* skindata);
    virtual bool loadMaterials(MaterialDatas& materialdatas);
    virtual bool loadNodes(NodeDatas& nodedatas);
    virtual bool loadAnimationData(const std::string& id, Animation3DData* animationdata);

    // The model of the last successful load; null before one.
    const ModelData* getModel() const { return _model.get(); }
    const std::string& getPath() const { return _path; }

private:
    std::string _path;
    std::unique_ptr<ModelData> _model;
};

}  // namespace duroz2d
