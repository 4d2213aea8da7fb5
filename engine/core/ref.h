#pragma once
// Weak handles to objects and components: a handle to a destroyed object reads
// as empty. Slots carry a generation so a reused slot never revives a handle.
#include <cstdint>
#include <type_traits>
#include <vector>

namespace engine {

class GameObject;
class Component;

namespace detail {

struct Slot {
    void* ptr = nullptr;
    std::uint32_t gen = 1;
};

class SlotTable {
public:
    // Returns the slot index; the handle's generation is slot(index).gen.
    std::uint32_t alloc(void* ptr);
    void release(std::uint32_t index);
    void* get(std::uint32_t index, std::uint32_t gen) const {
        if (index >= slots_.size()) return nullptr;
        const Slot& s = slots_[index];
        return s.gen == gen ? s.ptr : nullptr;
    }
    std::uint32_t gen(std::uint32_t index) const { return slots_[index].gen; }

private:
    std::vector<Slot> slots_;
    std::vector<std::uint32_t> free_;
};

SlotTable& object_slots();
SlotTable& component_slots();

struct HandleId {
    std::uint32_t index = 0;
    std::uint32_t gen = 0;  // 0 = empty
};

}  // namespace detail

template <class T>
class Ref {
    static constexpr bool kIsObject = std::is_same_v<std::remove_const_t<T>, GameObject>;

public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From a live pointer (or null).
    Ref(T* p) {
        if (p) id_ = p->handle_id();
    }
    // Derived-to-base; the first checks keep incomplete types out of is_base_of.
    template <class U>
        requires(!kIsObject && !std::is_same_v<std::remove_const_t<U>, GameObject> && !std::is_same_v<T, U> &&
                 std::is_base_of_v<T, U>)
    Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const {
        if (id_.gen == 0) return nullptr;
        void* p = (kIsObject ? detail::object_slots() : detail::component_slots()).get(id_.index, id_.gen);
        if constexpr (kIsObject) {
            return static_cast<T*>(p);
        } else {
            return static_cast<T*>(static_cast<Component*>(p));
        }
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return id_.index == o.id_.index && id_.gen == o.id_.gen; }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { id_ = {}; }
    detail::HandleId id() const { return id_; }

private:
    detail::HandleId id_;
};

}  // namespace engine
