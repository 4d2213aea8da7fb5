/*
 * Builds a loaded model's nodes as child objects when the component awakes. awake picks the nodes
 * to start from, and place walks down from each, creating or reusing one object per node. The
 * animations then go to the Animation on the same object. Clips address nodes by the names of the
 * objects on the way down, so placing and clips_below must start from the same root.
 */
#include "engine/render/model.h"

#include <algorithm>

#include "engine/anim/animation.h"
#include "engine/core/log.h"
#include "engine/core/registry.h"
#include "engine/core/world.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/model_data.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {

namespace {

GameObject* child_named(GameObject& parent, const std::string& name) {
    for (GameObject* c : parent.transform().children())
        if (c->name() == name) return c;
    return nullptr;
}

// An object of that name already under the parent is reused: it takes the node's pose but keeps a
// renderer it has. The recursion ends because the model reader refuses cycles.
void place(const ModelData& data, int index, GameObject& parent, GameObject& top, const std::string& model_name) {
    const ModelNode& n = data.nodes[static_cast<std::size_t>(index)];
    GameObject* obj = child_named(parent, n.name);
    if (!obj) obj = parent.world().create_object(n.name, &parent);
    Transform& t = obj->transform();
    t.set_local_position(n.position);
    t.set_local_rotation(n.rotation);
    t.set_local_scale(n.scale);
    if (n.mesh && !obj->get_component<Renderer>()) {
        std::string mesh = model_name + "#" + n.name;
        if (!n.mesh->skin.empty()) {
            auto* r = obj->add_component<SkinnedMeshRenderer>();
            r->root = &top;
            r->mesh = mesh;
        } else {
            obj->add_component<MeshRenderer>()->mesh = mesh;
        }
    }
    for (int c : n.children) place(data, c, *obj, top, model_name);
}

}  // namespace

void Model::awake() {
    if (model.empty()) return;
    auto data = get_model(model);
    if (!data) return;  // logged by get_model
    std::string file = model.ends_with(".glb") ? model : model + ".glb";
    int root = -1;
    if (!node.empty()) {
        root = data->find(node);
        if (root < 0) {
            log_error("Model on '" + name() + "': '" + file + "' has no node '" + node + "'");
            return;
        }
    }
    // With a start node its children are placed here and the node itself is not; this object
    // stands in for it.
    const auto& top_nodes = root < 0 ? data->roots : data->nodes[static_cast<std::size_t>(root)].children;
    for (int n : top_nodes) place(*data, n, game_object(), game_object(), file);
    if (!clips || data->animations.empty()) return;
    auto* anim = get_component<Animation>();
    if (!anim) anim = game_object().add_component<Animation>();
    // A clip the content already names without keys takes the model's poses and
    // keeps its own length and looping (glTF has no loop flag); one it names with
    // keys stays as it is.
    for (auto& clip : data->clips_below(root)) {
        auto named = std::find_if(anim->clips.begin(), anim->clips.end(),
                                  [&](const AnimationClip& c) { return c.name == clip.name; });
        if (named == anim->clips.end()) anim->add_clip(std::move(clip));
        else if (named->keys.empty()) anim->set_keys(clip.name, std::move(clip.keys));
    }
}

VARNOK_REGISTER(Model) {
    reg.field("model", &Model::model).field("node", &Model::node).field("clips", &Model::clips);
}

}  // namespace engine
