#pragma once
// Places a model's node tree (engine/render/model_data.h has the content format)
// as child objects: each node an object with the node's pose, mesh nodes with a
// MeshRenderer, skinned ones with a SkinnedMeshRenderer whose bones are the node
// objects, and the model's animations as clips of this object's Animation.
#include <string>

#include "engine/core/object.h"

namespace engine {

class Model : public Component {
public:
    std::string model;  // content/models/NAME.glb (".glb" may be left off)
    std::string node;   // "": every top node of the model; else the tree below this node
    // Give the model's animations to the Animation here: added when missing, and
    // the poses of a clip it names without keys.
    bool clips = true;

    void awake() override;
};

}  // namespace engine
