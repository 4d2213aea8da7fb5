/*
 * Turns JSON text into scene and template descriptions and caches the templates. parse_scene()
 * reads a file and passes its text to parse_scene_text(), which runs parse_object() on each root.
 * parse_object() calls itself for children and get_template() for an embedded template, which on a
 * cache miss leads through parse_template() back into parse_object(). The first failure ends the
 * whole parse, with `error` saying where it happened. The cache and its two name sets share one
 * mutex, while nesting depth is counted per thread.
 */
#include "engine/core/assets.h"

#include <algorithm>

#include "engine/core/content.h"
#include "engine/core/registry.h"

namespace engine {
namespace {

std::filesystem::path& dir_ref() {
    // The programs set it from where they find their content (app/content_location.cpp).
    static std::filesystem::path d = "content";
    return d;
}

// On failure `out` may already hold the first numbers, so parse_object() reads into a local and
// copies it only on success.
bool read_vec3(const nlohmann::json& j, vec3& out) {
    if (!j.is_array() || j.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!j[static_cast<std::size_t>(i)].is_number()) return false;
        std::string err;
        if (!detail::read_float(j[static_cast<std::size_t>(i)], out[i], err)) return false;
    }
    return true;
}

std::string where(const std::string& file, const std::string& path) {
    return file + ": object '" + path + "'";
}

}  // namespace

const std::filesystem::path& content_dir() { return dir_ref(); }
// Replaces the path in place, so a reference obtained earlier from content_dir() sees the new
// folder.
void set_content_dir(std::filesystem::path dir) { dir_ref() = std::move(dir); }

bool is_content_name(std::string_view name) {
    if (name.empty() || name.size() > 200) return false;
    std::size_t start = 0;
    // The <= lets a trailing slash be caught: for "a/" the second round starts at 2, the size,
    // finds an empty part and refuses the name. "/a" and "a//b" fail on an empty part too.
    while (start <= name.size()) {
        std::size_t slash = name.find('/', start);
        std::string_view part = name.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part.empty() || part == "." || part == "..") return false;
        for (char c : part) {
            // Backslash and colon are not in the set, so Windows separators and drive letters are
            // refused as well.
            bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
                      c == '-' || c == '.';
            if (!ok) return false;
        }
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}

Assets& Assets::instance() {
    static Assets a;
    return a;
}

// Drops only the cache's references; a template someone still holds lives on. parsing_ is left
// alone because it belongs to parses under way.
void Assets::clear() {
    std::lock_guard lock(mutex_);
    templates_.clear();
    from_text_.clear();
}

int Assets::release_unused() {
    std::lock_guard lock(mutex_);
    // A template holds the templates it embeds: freeing one can free others.
    int released = 0;
    // Repeats until a pass frees nothing. If "b" embeds "a", the first pass meets "a" while "b"
    // still holds it and frees only "b"; the second pass then frees "a".
    for (bool again = true; again;) {
        again = false;
        for (auto it = templates_.begin(); it != templates_.end();) {
            // A count of 1 means that only the cache holds it. Templates added from text stay,
            // since there is no file to parse them from again.
            if (it->second.use_count() == 1 && !from_text_.count(it->first)) {
                it = templates_.erase(it);
                ++released;
                again = true;
            } else {
                ++it;
            }
        }
    }
    return released;
}

bool Assets::scene_exists(std::string_view name) const {
    return is_content_name(name) && content_exists("scenes/" + std::string(name) + ".json");
}

namespace {
// Parse nesting of the current thread, embedded templates included, so deep data
// is refused before it can exhaust the stack.
thread_local int t_parse_depth = 0;
// The destructor runs on each return path of parse_object(), so an error deep in a tree still
// brings the count back to where it was.
struct DepthGuard {
    DepthGuard() { ++t_parse_depth; }
    ~DepthGuard() { --t_parse_depth; }
};

// Checks the size of the finished description. The parse depth alone is not enough: a template
// taken from the cache is not parsed again, so its levels show up only in these totals.
std::string limits_error(const ObjectDesc& d) {
    if (d.depth > kMaxObjectDepth)
        return "objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels";
    if (d.objects > kMaxObjectsPerLoad)
        return "builds more than " + std::to_string(kMaxObjectsPerLoad) + " objects";
    return {};
}
}  // namespace

// Fills `out` from one JSON object and, through recursion, its children. On failure `out` is left
// partly filled, and the callers drop it. `parent` is the path of names above this object, used
// only for error texts.
bool Assets::parse_object(const nlohmann::json& j, ObjectDesc& out, const std::string& file, const std::string& parent,
                          std::string& error) {
    if (!j.is_object()) {
        error = file + ": an object under '" + parent + "' is not a JSON object";
        return false;
    }
    // Read ahead of the loop because the path is needed for errors in keys that come before
    // "name". A name of the wrong type counts as empty here and is refused in the loop.
    std::string name = j.contains("name") && j["name"].is_string() ? j["name"].get<std::string>() : "";
    // "gun" under "tank" becomes "tank/gun"; a root's path is its name alone.
    std::string path = parent.empty() ? name : parent + "/" + name;
    DepthGuard guard;
    // A root outside any template counts as depth 1. This stops the recursion on the way down,
    // before the children are parsed.
    if (t_parse_depth > kMaxObjectDepth) {
        error = where(file, path) + ": objects nest deeper than " + std::to_string(kMaxObjectDepth) + " levels";
        return false;
    }
    for (auto& [key, v] : j.items()) {
        if (key == "name") {
            if (!v.is_string()) { error = where(file, path) + ": field 'name': expected a text"; return false; }
            out.name = v.get<std::string>();
        } else if (key == "tag") {
            if (!v.is_string()) { error = where(file, path) + ": field 'tag': expected a text"; return false; }
            out.tag = v.get<std::string>();
        } else if (key == "layer") {
            // Compared as the full number: 4294967296 must not wrap to layer 0.
            if (!v.is_number_integer() || (v.is_number_unsigned() ? v.get<unsigned long long>() > 31
                                                                  : (v.get<long long>() < 0 || v.get<long long>() > 31))) {
                error = where(file, path) + ": field 'layer': expected an integer from 0 to 31";
                return false;
            }
            out.layer = static_cast<int>(v.get<long long>());
        } else if (key == "active") {
            if (!v.is_boolean()) { error = where(file, path) + ": field 'active': expected a boolean"; return false; }
            out.active = v.get<bool>();
        } else if (key == "position" || key == "rotation" || key == "scale") {
            vec3 x{0.f};
            if (!read_vec3(v, x)) {
                error = where(file, path) + ": field '" + key + "': expected a list of 3 finite numbers";
                return false;
            }
            (key == "position" ? out.position : key == "rotation" ? out.rotation : out.scale) = x;
        } else if (key == "components") {
            if (!v.is_array()) { error = where(file, path) + ": field 'components': expected a list"; return false; }
            for (auto& cj : v) {
                if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
                    error = where(file, path) + ": field 'components': each component needs a \"type\" text";
                    return false;
                }
                ComponentDesc cd;
                auto tname = cj["type"].get<std::string>();
                cd.type = find_type(tname);
                if (!cd.type) {
                    error = where(file, path) + ": unknown component type '" + tname + "'";
                    return false;
                }
                for (auto& [fk, fv] : cj.items()) {
                    if (fk == "type") continue;
                    if (fk == "enabled") {
                        if (!fv.is_boolean()) {
                            error = where(file, path) + ": component '" + tname + "': field 'enabled': expected a boolean";
                            return false;
                        }
                        cd.enabled = fv.get<bool>();
                        continue;
                    }
                    // Only the field's name is checked here. Its value is kept as raw JSON, so a
                    // value of the wrong type is not noticed in this function.
                    if (!cd.type->find_field(fk)) {
                        error = where(file, path) + ": component '" + tname + "': unknown field '" + fk + "'";
                        return false;
                    }
                    cd.fields[fk] = fv;
                }
                out.components.push_back(std::move(cd));
            }
        } else if (key == "children") {
            if (!v.is_array()) { error = where(file, path) + ": field 'children': expected a list"; return false; }
            for (auto& cj : v) {
                ObjectDesc child;
                // A bad child fails its parent too, and `error` already carries the child's full
                // path.
                if (!parse_object(cj, child, file, path, error)) return false;
                out.children.push_back(std::move(child));
            }
        } else if (key == "template") {
            if (!v.is_string()) { error = where(file, path) + ": field 'template': expected a template name"; return false; }
            std::string terr;
            // Uses a separate error text so that this object's place can be put in front of the
            // template's own message.
            out.from_template = get_template(v.get<std::string>(), terr);
            if (!out.from_template) {
                error = where(file, path) + ": field 'template': " + terr;
                return false;
            }
        } else if (key == "set") {
            if (!v.is_object()) { error = where(file, path) + ": field 'set': expected {component: {field: value}}"; return false; }
            // Stored as it stands; the component and field names inside are not checked here.
            out.overrides = v;
        } else {
            error = where(file, path) + ": unknown field '" + key + "'";
            return false;
        }
    }
    // Tested after the loop because "set" can be visited before "template".
    if (!out.overrides.is_null() && !out.from_template) {
        error = where(file, path) + ": field 'set' needs a 'template'";
        return false;
    }
    // An embedded template builds its own tree in place of this one's root.
    out.objects = out.from_template ? out.from_template->root.objects : 1;
    out.depth = out.from_template ? out.from_template->root.depth : 1;
    // Adds the children to the object's own totals. A template of 5 objects, 3 levels deep, with
    // one plain child gives 6 objects and a depth of 3, the larger of 3 and 1 + 1.
    for (auto& c : out.children) {
        out.objects += c.objects;
        out.depth = std::max(out.depth, c.depth + 1);
    }
    if (auto e = limits_error(out); !e.empty()) {
        error = where(file, path) + ": " + e;
        return false;
    }
    return true;
}

std::optional<SceneDesc> Assets::parse_scene_text(std::string_view name, std::string_view text, std::string& error) {
    std::string file = "scenes/" + std::string(name) + ".json";
    // With exceptions turned off, bad text gives a discarded value, which the next test catches.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": not valid JSON";
        return std::nullopt;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        error = file + ": a scene is {\"objects\": [...]}";
        return std::nullopt;
    }
    SceneDesc d;
    d.name = std::string(name);
    d.file = file;
    std::size_t objects = 0;
    for (auto& oj : j["objects"]) {
        ObjectDesc o;
        if (!parse_object(oj, o, file, "", error)) return std::nullopt;
        // parse_object() limits each root by itself, so the scene needs its own sum: two roots can
        // each be within the limit and still exceed it together. Checking after each root stops
        // early.
        objects += o.objects;
        if (objects > kMaxObjectsPerLoad) {
            error = file + ": builds more than " + std::to_string(kMaxObjectsPerLoad) + " objects";
            return std::nullopt;
        }
        d.roots.push_back(std::move(o));
    }
    return d;
}

std::optional<SceneDesc> Assets::parse_scene(std::string_view name, std::string& error) {
    // Checked before the name becomes part of a path, so a refused name never reaches the disk.
    if (!is_content_name(name)) {
        error = "scene '" + std::string(name) + "' refused: a scene name stays inside the content folder";
        return std::nullopt;
    }
    std::string file = "scenes/" + std::string(name) + ".json", text;
    if (read_content(file, text) != ContentRead::ok) {
        error = "scene '" + std::string(name) + "' not found (" + content_path(file) + ")";
        return std::nullopt;
    }
    return parse_scene_text(name, text, error);
}

std::shared_ptr<const Template> Assets::parse_template(const std::string& name, const std::string& file,
                                                       std::string_view text, std::string& error) {
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_discarded()) {
        error = file + ": not valid JSON";
        return nullptr;
    }
    auto t = std::make_shared<Template>();
    t->name = name;
    t->file = file;
    // Marks the template as being parsed, so that if "a" embeds "b" and "b" embeds "a", the inner
    // get_template() sees the loop. The mark comes off after a failure too; otherwise the next
    // attempt would be reported as containing itself.
    parsing_.insert(name);
    bool ok = parse_object(j, t->root, file, "", error);
    parsing_.erase(name);
    if (!ok) return nullptr;
    // The root takes the full template name, folder part included: "enemies/tank" stays
    // "enemies/tank".
    if (t->root.name.empty()) t->root.name = name;
    return t;
}

std::shared_ptr<const Template> Assets::get_template(std::string_view name, std::string& error) {
    // The mutex is recursive because a template that embeds another comes back here on the same
    // thread with the lock held. Holding it for the whole parse also means that a name found in
    // parsing_ belongs to this thread, so another thread's work is not mistaken for a loop.
    std::lock_guard lock(mutex_);
    // Comes before the name check, so a template added from text is found under whatever name it
    // was given.
    if (auto it = templates_.find(name); it != templates_.end()) return it->second;
    if (!is_content_name(name)) {
        error = "template '" + std::string(name) + "' refused: a template name stays inside the content folder";
        return nullptr;
    }
    if (parsing_.count(name)) {
        error = "template '" + std::string(name) + "' contains itself";
        return nullptr;
    }
    // The templates folder wins over levels. The first file that can be read decides: if its parse
    // fails, the other folder is not tried, and since the failure is not cached, the next request
    // reads the file again.
    for (const char* sub : {"templates", "levels"}) {
        std::string file = std::string(sub) + "/" + std::string(name) + ".json", text;
        if (read_content(file, text) != ContentRead::ok) continue;
        auto t = parse_template(std::string(name), file, text, error);
        if (t) templates_.emplace(std::string(name), t);
        return t;
    }
    error = "unknown template '" + std::string(name) + "'";
    return nullptr;
}

std::shared_ptr<const Template> Assets::add_template_text(std::string_view name, std::string_view text,
                                                          std::string& error) {
    std::lock_guard lock(mutex_);
    auto t = parse_template(std::string(name), "templates/" + std::string(name) + ".json", text, error);
    if (t) {
        // Replaces an entry of the same name, where get_template() only adds. Descriptions that
        // already embed the old template keep it through their own pointer.
        templates_[std::string(name)] = t;
        from_text_.insert(std::string(name));
    }
    return t;
}

}  // namespace engine
