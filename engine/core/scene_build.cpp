// Building live objects from scene and template data, loading scenes.
#include <deque>

#include "engine/core/assets.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

// Paths resolve inside one scene (from its root objects) or one template copy
// (from the copy's root).
struct World::BuildContext : LoadContext {
    std::string file;
    GameObject* root = nullptr;                 // template copy
    const Template* source = nullptr;           // the template of a copy
    const std::vector<GameObject*>* roots = nullptr;  // scene

    // Context paths resolve only once the objects exist. A copy uses its one root, where "" and
    // "." mean the root itself. A scene matches the first segment against its root names and
    // searches below that root for the rest, so "a/b/c" looks for "b/c" under "a". An empty path
    // in a scene gives null.
    GameObject* resolve(std::string_view path) override {
        if (root) {
            if (path.empty() || path == ".") return root;
            return root->transform().find(path);
        }
        if (!roots || path.empty()) return nullptr;
        auto slash = path.find('/');
        std::string_view first = path.substr(0, slash);
        for (auto* r : *roots) {
            // Roots may share a name. With two roots "a", a path "a/b" moves on to the second when
            // the first has no "b", while the bare path "a" gives the first.
            if (r->name() != first) continue;
            if (slash == std::string_view::npos) return r;
            if (auto* f = r->transform().find(path.substr(slash + 1))) return f;
        }
        return nullptr;
    }
    std::shared_ptr<const Template> find_template(std::string_view name, std::string& error) override {
        return Assets::instance().get_template(name, error);
    }
    // Null for contexts that have no source template, such as a scene's own.
    ParsedFields* parsed_fields() override { return source ? &source->parsed : nullptr; }
};

struct World::BuildJob {
    // A deque, because emplace_back leaves pointers to earlier elements valid. Apply entries and
    // running build_desc calls hold such pointers while nested templates push more contexts.
    std::deque<BuildContext> contexts;
    std::vector<GameObject*> roots;
    struct Apply {
        Component* component;
        // Points into the description's JSON, not a copy, so the description must outlive the job.
        const nlohmann::json* fields;
        BuildContext* ctx;
        std::string path;
    };
    // Field values wait here until the whole tree stands, so a path may name an object built
    // later. Entries run in order, and a later one overwrites an earlier one for the same field.
    std::vector<Apply> applies;
    std::string error;

    BuildContext* push(std::string file) {
        contexts.emplace_back();
        contexts.back().file = std::move(file);
        return &contexts.back();
    }
};

// Creates objects depth first, so each parent comes before its children in `created`. On false,
// job.error says why and the objects made so far stay in `created` for the caller to discard.
bool World::build_desc(const ObjectDesc& desc, GameObject* parent, BuildJob& job, std::vector<GameObject*>& created,
                       const std::string& path, BuildContext* ctx) {
    GameObject* o = nullptr;
    if (desc.from_template) {
        // An embedded template: its own paths resolve inside the copy.
        const Template& t = *desc.from_template;
        BuildContext* tctx = job.push(t.file);
        tctx->source = &t;
        // The nested call appends the copy's root before its descendants, so the root will be at
        // this index, even when that template's root is itself built from another template.
        std::size_t first = created.size();
        if (!build_desc(t.root, parent, job, created, path, tctx)) return false;
        o = created[first];
        // Set only now, when the root exists. That is early enough, since the queued fields that
        // use tctx load after building.
        tctx->root = o;
        // An empty name keeps the one the template gave.
        if (!desc.name.empty()) o->name_ = desc.name;
        // Overrides are queued after the template's own fields, so their values win. They carry
        // the outer `ctx`, so a path in an override resolves where the template was placed, not
        // inside the copy.
        if (desc.overrides.is_object()) {
            for (auto& [type, fields] : desc.overrides.items()) {
                Component* c = o->get_component(type);
                if (!c) {
                    job.error = ctx->file + ": object '" + path + "': field 'set': the template has no component '" +
                                type + "'";
                    return false;
                }
                if (!fields.is_object()) {
                    job.error = ctx->file + ": object '" + path + "': field 'set': '" + type + "' needs {field: value}";
                    return false;
                }
                for (auto& [fname, fv] : fields.items()) {
                    if (!c->type().find_field(fname)) {
                        job.error = ctx->file + ": object '" + path + "': component '" + type + "': unknown field '" +
                                    fname + "'";
                        return false;
                    }
                }
                job.applies.push_back({c, &fields, ctx, path});
            }
        }
    } else {
        o = new_object(desc.name, parent);
        created.push_back(o);
    }
    // From here on only values present in the description are written. For an embedded template,
    // absent ones keep what the template set.
    if (desc.tag) o->set_tag(*desc.tag);
    // The shared counter moves only when the layer really differs.
    if (desc.layer && *desc.layer != o->layer_) {
        o->layer_ = *desc.layer;
        ++GameObject::layer_changes_;
    }
    // Local values are written directly, and one touch() follows for whichever of the three were
    // given.
    if (desc.position) o->transform_.local_position_ = *desc.position;
    if (desc.rotation) o->transform_.local_rotation_ = euler(*desc.rotation);
    if (desc.scale) o->transform_.local_scale_ = *desc.scale;
    if (desc.position || desc.rotation || desc.scale) o->transform_.touch();
    if (desc.active) o->active_self_ = *desc.active;
    // The object's own components (on an embedded template: added to its root).
    for (auto& cd : desc.components) {
        // The type and enabled flag are filled in before the object takes ownership. `raw` stays
        // valid after the move, which hands over the pointer and leaves the component where it is.
        auto c = cd.type->factory();
        Component* raw = c.get();
        raw->type_ = cd.type;
        raw->enabled_ = cd.enabled;
        o->attach_component(std::move(c));
        if (!cd.fields.empty()) job.applies.push_back({raw, &cd.fields, ctx, path});
    }
    for (auto& child : desc.children)
        if (!build_desc(child, o, job, created, path + "/" + child.name, ctx)) return false;
    return true;
}

void World::discard_built(std::vector<GameObject*>& created) {
    // Nothing has been called on these objects yet: drop them silently.
    for (auto* o : created) {
        // All flags go up before any unlinking, because the steps below use them to tell discarded
        // objects and components from those that stay.
        o->destroying_ = true;
        for (auto& c : o->components_) c->destroying_ = true;
    }
    sync_tag_index(created);
    for (auto* o : created) {
        // Only a parent that survives needs its child list mended. Links between two discarded
        // objects can stay, as both go.
        if (auto* p = o->transform_.parent_; p && !p->destroying_) {
            auto& ch = p->transform_.children_;
            ch.erase(std::remove(ch.begin(), ch.end(), o), ch.end());
        }
    }
    // The queue holds plain pointers, so the discarded components must leave it before compact()
    // runs.
    pending_start_.erase(std::remove_if(pending_start_.begin(), pending_start_.end(),
                                        [](Component* c) { return c->destroying_; }),
                         pending_start_.end());
    compact_needed_ = true;
    compact();
}

namespace {
// Stops at the first bad field, with earlier ones already written. The callers then discard the
// whole build, so no half-loaded component stays in use.
bool apply_fields(Component& c, const nlohmann::json& fields, LoadContext& ctx, const std::string& file,
                  const std::string& path, std::string& error) {
    for (auto& [name, v] : fields.items()) {
        const FieldInfo* f = c.type().find_field(name);
        std::string err;
        if (!f) {
            error = file + ": object '" + path + "': component '" + c.type().name + "': unknown field '" + name + "'";
            return false;
        }
        // The loader's `err` gives only the reason; file, object path, component and field are put
        // in front of it here.
        if (!f->load(c, v, ctx, err)) {
            error = file + ": object '" + path + "': component '" + c.type().name + "': field '" + name + "': " + err;
            return false;
        }
    }
    return true;
}
}  // namespace

void World::finish_build(BuildJob&, std::vector<GameObject*>& created) {
    // Relies on parents preceding children in `created`: the parent's flag is already worked out
    // when a child reads it. Under an inactive root, a child with active_self_ true still ends up
    // inactive.
    for (auto* o : created) {
        bool parent_active = !o->transform_.parent_ || o->transform_.parent_->active_in_hierarchy_;
        o->active_in_hierarchy_ = parent_active && o->active_self_;
    }
    sync_tag_index(created);
    // Every object is marked before the first callback, which may reach any of them. The loop
    // below checks each object's flags just before its turn, since an earlier callback may have
    // deactivated or destroyed it.
    for (auto* o : created) o->constructed_ = true;
    // Scene order: awake, then on_enable, component by component.
    for (auto* o : created)
        if (o->active_in_hierarchy_ && !o->destroying_) run_awake_enable(*o);
}

// Shared path of build_object and the instantiate overloads. Null position, rotation, error or
// source means not given. On failure it logs, discards everything and returns null.
GameObject* World::build_tree(const ObjectDesc& desc, const std::string& file, GameObject* parent,
                              const vec3* position, const quat* rotation, std::string* error,
                              const Template* source) {
    BuildJob job;
    BuildContext* ctx = job.push(file);
    ctx->source = source;
    std::vector<GameObject*> created;
    bool ok = build_desc(desc, parent, job, created, desc.name, ctx);
    if (ok) {
        // Place the root before any callback runs, as if it had been built there.
        ctx->root = created.front();
        if (position) created.front()->transform_.set_position(*position);
        if (rotation) created.front()->transform_.set_rotation(*rotation);
    }
    // Runs after ctx->root is set, which paths in these fields need in order to resolve.
    for (auto& a : job.applies) {
        if (!ok) break;
        ok = apply_fields(*a.component, *a.fields, *a.ctx, a.ctx->file, a.path, job.error);
    }
    if (!ok) {
        log_error(job.error);
        if (error) *error = job.error;
        discard_built(created);
        return nullptr;
    }
    // Emitted before finish_build, so it precedes anything awake emits and reports the position
    // from before callbacks can change it. Templates embedded deeper in the tree get no event of
    // their own.
    if (source) emit_spawn(source->name, *created.front());
    finish_build(job, created);
    return created.front();
}

void World::emit_spawn(const std::string& template_name, GameObject& root) {
    // The serial tells apart copies of one template in later events about them.
    emit_with("spawn", [&]() -> nlohmann::json {
        auto p = root.transform_.position();
        return {{"template", template_name}, {"name", root.name_}, {"tag", root.tag_}, {"position", {p.x, p.y, p.z}},
                {"serial", root.serial_}};
    });
}

GameObject* World::build_object(const ObjectDesc& desc, GameObject* parent, std::string* error) {
    return build_tree(desc, "object", parent, nullptr, nullptr, error, nullptr);
}

GameObject* World::instantiate(const Template& t, GameObject* parent) {
    return build_tree(t.root, t.file, parent, nullptr, nullptr, nullptr, &t);
}

GameObject* World::instantiate(const Template& t, const vec3& position, const quat& rotation, GameObject* parent) {
    return build_tree(t.root, t.file, parent, &position, &rotation, nullptr, &t);
}

GameObject* World::instantiate(const TemplateRef& t, const vec3& position, const quat& rotation, GameObject* parent) {
    // An empty reference yields null without a log entry.
    if (!t) return nullptr;
    return instantiate(*t.ptr, position, rotation, parent);
}

// Builds the new scene beside the current one and unloads the old only after every object and
// field has succeeded. A failed load therefore leaves the old scene in place and puts scene_id_
// back, for example from 5 to 4.
bool World::load_scene_desc(const SceneDesc& desc, std::string* error) {
    int previous_scene = scene_id_;
    scene_id_ = previous_scene + 1;
    BuildJob job;
    BuildContext* ctx = job.push(desc.file);
    std::vector<GameObject*> created;
    // The list is still empty here and fills as roots are built. It is complete before the first
    // field resolves a path through it.
    ctx->roots = &job.roots;
    bool ok = true;
    for (auto& r : desc.roots) {
        std::size_t first = created.size();
        if (!build_desc(r, nullptr, job, created, r.name, ctx)) {
            ok = false;
            break;
        }
        job.roots.push_back(created[first]);
    }
    for (auto& a : job.applies) {
        if (!ok) break;
        ok = apply_fields(*a.component, *a.fields, *a.ctx, a.ctx->file, a.path, job.error);
    }
    if (!ok) {
        log_error("scene '" + desc.name + "' not loaded: " + job.error);
        if (error) *error = job.error;
        discard_built(created);
        scene_id_ = previous_scene;
        return false;
    }
    // Nothing below can fail the load. The old objects are unloaded and the new name is set before
    // finish_build, so awake callbacks already see the new scene as active.
    unload_scene_objects();
    active_scene_ = desc.name;
    emit("scene", {{"name", desc.name}});
    finish_build(job, created);
    return true;
}

bool World::load_scene(std::string_view name, std::string* error) {
    if (in_frame_) {
        // Never replace objects in the middle of a frame's iteration.
        request_load_scene(name);
        // True means only that the request was stored; `error` is untouched, and a bad scene name
        // is not noticed here.
        return true;
    }
    std::string err;
    auto desc = Assets::instance().parse_scene(name, err);
    if (!desc) {
        log_error(err);
        if (error) *error = err;
        return false;
    }
    return load_scene_desc(*desc, error);
}

// Holds a single name, so a second request made before the first is taken replaces it.
void World::request_load_scene(std::string_view name) { requested_scene_ = std::string(name); }

std::shared_ptr<AsyncLoad> World::load_scene_async(std::string_view name) {
    auto op = std::make_shared<AsyncLoad>();
    op->scene_ = std::string(name);
    // One load at a time. A second request gets an operation that is already done and failed, and
    // the running one goes on undisturbed.
    if (async_ && !async_->is_done()) {
        op->error_ = "scene '" + std::string(name) + "' not loaded: '" + async_->scene_ + "' is still loading";
        log_error(op->error_);
        op->failed_ = true;
        op->done_ = true;
        return op;
    }
    // Destroying a std::thread that is still joinable ends the program, so the old worker is
    // joined before async_ lets go of it.
    if (async_ && async_->worker_.joinable()) async_->worker_.join();
    async_ = op;
    // The worker gets a plain pointer and async_ keeps the operation alive. A shared pointer in
    // the worker could make it the last owner, destroying its own thread object.
    AsyncLoad* raw = op.get();
    auto parse = [raw] {
        raw->progress_ = 0.1f;
        std::string err;
        auto desc = Assets::instance().parse_scene(raw->scene_, err);
        if (!desc) {
            raw->error_ = err;
            raw->failed_ = true;
        } else {
            raw->desc_ = std::move(desc);
        }
        raw->progress_ = 0.9f;
        // Set last, after error_ or desc_ is filled in; activate_async touches neither until it
        // sees this flag.
        raw->parsed_ = true;
    };
    // The worker only parses; objects are created on the game thread.
    if (background_loading_) op->worker_ = std::thread(parse);
    else parse();
    // Even when parsing ran right here, the operation is not done yet: activate_async still has to
    // build the scene.
    return op;
}

void World::activate_async() {
    if (!async_ || async_->done_ || !async_->parsed_) return;
    // A parse failure is reported without waiting for allow_activation.
    if (async_->failed_) {
        if (async_->worker_.joinable()) async_->worker_.join();
        log_error(async_->error_);
        async_->done_ = true;
        return;
    }
    // Until activation is allowed, the parsed scene waits and progress stays at 0.9.
    if (!async_->allow_activation) return;
    if (async_->worker_.joinable()) async_->worker_.join();
    auto op = async_;
    bool was = in_frame_;
    in_frame_ = false;
    std::string err;
    bool ok = load_scene_desc(*op->desc_, &err);
    in_frame_ = was;
    // Released only now, because the build's queued fields pointed into this description.
    op->desc_.reset();
    if (!ok) {
        op->error_ = err;
        op->failed_ = true;
    }
    op->progress_ = 1.f;
    // Set last, on failure too, so error_, failed_ and progress_ are final by the time the
    // operation counts as done.
    op->done_ = true;
}

}  // namespace engine
