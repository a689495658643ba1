#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace base {

// The one root of the objects that hand out references to themselves:
// framework objects, responders, views and screens, models, services.
//
// std::shared_ptr fills in the self-reference only when it finds exactly one
// std::enable_shared_from_this base; with two it says nothing and every weak
// reference the object gives out is empty. So this is the only class that
// names std::enable_shared_from_this, and the helpers below refuse to compile
// for a class that reaches it along two paths.
//
// Objects give themselves out through sharedFrom() / weakFrom(), typed as
// the class they are asked for, never by casting the root's pointer. Until a
// std::shared_ptr owns the object, weakFrom() is empty, so classes that hand
// out weak callbacks are made by a static create().
class SharedRoot : public std::enable_shared_from_this<SharedRoot> {
protected:
    SharedRoot() = default;
    SharedRoot(const SharedRoot&) = default;
    SharedRoot& operator=(const SharedRoot&) = default;
    ~SharedRoot() = default;
};

// Whether T reaches SharedRoot exactly once, through public bases.
template <class T> inline constexpr bool hasOneRoot = std::is_convertible_v<std::remove_cv_t<T>*, SharedRoot*>;

// The owning pointer of `object`; an object no std::shared_ptr owns throws
// std::bad_weak_ptr, as shared_from_this() does.
template <class T> std::shared_ptr<T> sharedFrom(T& object) {
    static_assert(hasOneRoot<T>, "the class must derive from base::SharedRoot exactly once: two roots leave "
                                 "every weak reference it hands out empty");
    return std::static_pointer_cast<T>(object.SharedRoot::shared_from_this());
}

// A weak reference to `object`; empty while no std::shared_ptr owns it, before
// the first owner and from the moment the last one let go.
template <class T> std::weak_ptr<T> weakFrom(T& object) {
    static_assert(hasOneRoot<T>, "the class must derive from base::SharedRoot exactly once: two roots leave "
                                 "every weak reference it hands out empty");
    return std::static_pointer_cast<T>(object.SharedRoot::weak_from_this().lock());
}

// A callable that runs `method` on `object` while something else still owns
// the object, and does nothing once it is gone.
template <class T, class... Args> auto bindWeak(T& object, void (T::*method)(Args...)) {
    return [weak = weakFrom(object), method](Args... arguments) {
        if (auto self = weak.lock())
            ((*self).*method)(std::forward<Args>(arguments)...);
    };
}

} // namespace base
