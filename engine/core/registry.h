#pragma once
// The component registry: each component type registers once, next to its
// class, with its scene name, factory, editor fields and message handlers.
// The loader, template copies, inspection and message dispatch all read it.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/field_traits.h"
#include "engine/core/message.h"
#include "engine/core/value.h"

namespace engine {

class Component;
class GameObject;

struct FieldInfo {
    std::string name;
    // Reads the field from scene data; false with `error` set when the data is wrong.
    std::function<bool(Component&, const nlohmann::json&, LoadContext&, std::string& error)> load;
    std::function<nlohmann::json(const Component&)> save;
};

struct HandlerInfo {
    MessageId id = -1;
    std::string name;
    ValueKind param = ValueKind::None;  // None: the handler takes no value
    bool inherited = false;
    // Calls the method; false when the value does not fit its parameter.
    bool (*call)(const HandlerInfo&, Component&, const Value&) = nullptr;
    alignas(std::max_align_t) unsigned char fn[2 * sizeof(void*)]{};
};

struct TypeInfo {
    std::string name;
    std::function<std::unique_ptr<Component>()> factory;
    std::vector<FieldInfo> fields;
    std::vector<HandlerInfo> handlers;
    // Message id -> index into handlers + 1 (0: none), so dispatch is one load.
    std::vector<std::uint16_t> handler_by_id;
    bool has_update = false;
    bool has_late_update = false;
    bool has_fixed_update = false;
    bool registered = false;

    // Base classes named by inherit, and where in this type's own fields each
    // one's fields go. Static registrations run in no set order across files,
    // so a base may register after the types built on it: the fields and
    // handlers above are worked out again from these whenever a base registers.
    struct Base {
        TypeInfo* type;
        std::size_t field_at;
    };
    std::vector<Base> bases;
    std::vector<FieldInfo> own_fields;
    std::vector<HandlerInfo> own_handlers;

    const HandlerInfo* find_handler(MessageId id) const {
        auto i = static_cast<std::size_t>(id);  // -1 wraps past the end
        if (i >= handler_by_id.size() || handler_by_id[i] == 0) return nullptr;
        return &handlers[handler_by_id[i] - 1u];
    }
    const FieldInfo* find_field(std::string_view n) const {
        for (auto& f : fields)
            if (f.name == n) return &f;
        return nullptr;
    }
};

// Registered types by scene name.
const TypeInfo* find_type(std::string_view name);
std::vector<const TypeInfo*> registered_types();

namespace detail {

void register_type(TypeInfo& info);
// Stops the program when a type inherits from one that never registered.
void check_bases_registered();

template <class T>
TypeInfo& type_info_for() {
    static TypeInfo info = [] {
        TypeInfo t;
        // A method the class does not override is found in Component itself.
        t.has_update = !std::is_same_v<decltype(&T::update), void (Component::*)()>;
        t.has_late_update = !std::is_same_v<decltype(&T::late_update), void (Component::*)()>;
        t.has_fixed_update = !std::is_same_v<decltype(&T::fixed_update), void (Component::*)()>;
        return t;
    }();
    return info;
}

template <class A>
constexpr ValueKind param_kind() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ValueKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ValueKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ValueKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ValueKind::String;
    else if constexpr (std::is_same_v<D, vec3>) return ValueKind::Vec3;
    else if constexpr (std::is_same_v<D, Ref<GameObject>>) return ValueKind::Object;
    else if constexpr (std::is_same_v<D, Ref<Component>>) return ValueKind::Component;
    else static_assert(sizeof(D) == 0, "unsupported message parameter type");
}

}  // namespace detail

template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // An editor field: loaded from scene data, copied with templates, inspected.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member) {
        FieldInfo f;
        f.name = std::move(name);
        f.load = [member](Component& c, const nlohmann::json& j, LoadContext& ctx, std::string& err) {
            return FieldTraits<M>::from_json(j, static_cast<T&>(c).*member, ctx, err);
        };
        f.save = [member](const Component& c) { return FieldTraits<M>::to_json(static_cast<const T&>(c).*member); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // An editor field whose numbers (each entry, for a list) must lie in [lo, hi]:
    // counts and table values the game does arithmetic on.
    template <class M>
    TypeBuilder& field(std::string name, M T::*member, double lo, double hi) {
        field(std::move(name), member);
        auto load = std::move(info_.fields.back().load);
        info_.fields.back().load = [load, member, lo, hi](Component& c, const nlohmann::json& j, LoadContext& ctx,
                                                          std::string& err) {
            if (!load(c, j, ctx, err)) return false;
            const M& v = static_cast<T&>(c).*member;
            if constexpr (std::is_arithmetic_v<M>) {
                return !detail::out_of_range(static_cast<double>(v), lo, hi, err);
            } else {
                for (std::size_t i = 0; i < v.size(); ++i)
                    if (detail::out_of_range(static_cast<double>(v[i]), lo, hi, err)) {
                        err = "entry " + std::to_string(i) + ": " + err;
                        return false;
                    }
                return true;
            }
        };
        return *this;
    }

    // A message handler (also the target of invoke and button bindings).
    template <class R>
    TypeBuilder& handler(std::string name, R (T::*fn)()) {
        HandlerInfo h = make(name, ValueKind::None);
        std::memcpy(h.fn, &fn, sizeof(fn));
        h.call = [](const HandlerInfo& hi, Component& c, const Value&) {
            R (T::*f)();
            std::memcpy(&f, hi.fn, sizeof(f));
            (static_cast<T&>(c).*f)();
            return true;
        };
        add(std::move(h));
        return *this;
    }

    template <class R, class A>
    TypeBuilder& handler(std::string name, R (T::*fn)(A)) {
        static_assert(sizeof(fn) <= sizeof(HandlerInfo::fn));
        HandlerInfo h = make(name, detail::param_kind<A>());
        std::memcpy(h.fn, &fn, sizeof(fn));
        h.call = [](const HandlerInfo& hi, Component& c, const Value& v) {
            std::remove_cvref_t<A> arg{};
            if (!v.get(arg)) return false;
            R (T::*f)(A);
            std::memcpy(&f, hi.fn, sizeof(f));
            (static_cast<T&>(c).*f)(arg);
            return true;
        };
        add(std::move(h));
        return *this;
    }

    // Takes over the fields (here, among this type's own) and the handlers of a
    // registered base class, whether the base registers before or after this type.
    template <class Base>
    TypeBuilder& inherit() {
        static_assert(std::is_base_of_v<Base, T> && !std::is_same_v<Base, T>);
        info_.bases.push_back({&detail::type_info_for<Base>(), info_.fields.size()});
        return *this;
    }

private:
    HandlerInfo make(const std::string& name, ValueKind kind) {
        HandlerInfo h;
        h.id = intern_message(name);
        h.name = name;
        h.param = kind;
        return h;
    }
    void add(HandlerInfo h);
    TypeInfo& info_;
};

void fail_registration(const std::string& type, const std::string& what);

namespace detail {
// Adds a handler, or replaces one of the same message taken from a base.
void add_handler(TypeInfo& info, HandlerInfo h);
}  // namespace detail

template <class T>
void TypeBuilder<T>::add(HandlerInfo h) {
    detail::add_handler(info_, std::move(h));
}

template <class T>
bool register_component(const char* name, void (*describe)(TypeBuilder<T>&)) {
    TypeInfo& info = detail::type_info_for<T>();
    info.name = name;
    info.factory = [] { return std::unique_ptr<Component>(new T()); };
    TypeBuilder<T> builder(info);
    describe(builder);
    detail::register_type(info);
    return true;
}

}  // namespace engine

// Registers a component type under its own class name:
//   VARNOK_REGISTER(enemy_spawner) { reg.field("number_of_waves", &enemy_spawner::number_of_waves); }
#define VARNOK_REGISTER_AS(Type, Name)                                                                  \
    static void varnok_describe_##Name(::engine::TypeBuilder<Type>& reg);                               \
    [[maybe_unused]] static const bool varnok_registered_##Name =                                       \
        ::engine::register_component<Type>(#Name, &varnok_describe_##Name);                             \
    static void varnok_describe_##Name([[maybe_unused]] ::engine::TypeBuilder<Type>& reg)
#define VARNOK_REGISTER(Type) VARNOK_REGISTER_AS(Type, Type)
