#pragma once
#include <cstdint>
#include <type_traits>

namespace duroz2d {

class Ref;

// Objects that may be copied through a virtual clone.
class Clonable {
public:
    virtual Clonable* clone() const = 0;
    virtual ~Clonable() = default;
};

// The base of every reference-counted object. It must stay the first base,
// at offset 0, of every class derived from it (see DUROZ_REF_AT_OFFSET_ZERO):
// the script bridge and the engine's containers treat a Ref* and the
// object's own address as one.
class Ref {
public:
    void retain();
    void release();
    Ref* autorelease();
    unsigned int getReferenceCount() const { return _referenceCount; }

    virtual ~Ref();

    // Key of the object's Lua proxy: distinct for every live object.
    int32_t _ID;
    // 0 until the object is first pushed to Lua, then equal to _ID.
    int32_t _luaID;

protected:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

private:
    unsigned int _referenceCount;
};

namespace detail {
#if defined(__clang__)
// The probe is declared and never defined on purpose: only its address is
// taken, inside a constant expression.
#pragma clang diagnostic push
#pragma clang diagnostic ignored "-Wundefined-var-template"
#endif
template <class T>
struct RefProbe {
    static const T object;  // never defined: only its address is taken
};
}  // namespace detail

// True when the Ref base of T sits at the start of T.
template <class T>
constexpr bool refIsAtOffsetZero() {
    static_assert(std::is_base_of<Ref, T>::value, "not a Ref");
    return static_cast<const void*>(static_cast<const Ref*>(&detail::RefProbe<T>::object)) ==
           static_cast<const void*>(&detail::RefProbe<T>::object);
}
#if defined(__clang__)
#pragma clang diagnostic pop
#endif

}  // namespace duroz2d

#define DUROZ_REF_AT_OFFSET_ZERO(T) \
    static_assert(::duroz2d::refIsAtOffsetZero<T>(), #T ": Ref must be the first base")

// Retain/release helpers in the engine's customary shape.
#define DUROZ_SAFE_RETAIN(p) do { if (p) { (p)->retain(); } } while (0)
#define DUROZ_SAFE_RELEASE(p) do { if (p) { (p)->release(); } } while (0)
#define DUROZ_SAFE_RELEASE_NULL(p) do { if (p) { (p)->release(); (p) = nullptr; } } while (0)

namespace duroz2d {

// Makes `held` the object given: the new one retained, the one before
// released; the same object again changes nothing. Only `held` fixes T, so
// a null or a derived object converts.
template <class T>
void assignRetained(T*& held, typename std::remove_reference<T>::type* object) {
    if (object == held) {
        return;
    }
    DUROZ_SAFE_RETAIN(object);
    DUROZ_SAFE_RELEASE(held);
    held = object;
}

}  // namespace duroz2d
