#pragma once
// A method pointer bound to its object, the way the component model's events
// are: two closures are equal when they name the same method of the same
// object, so listener lists can hold each at most once and guards can put an
// event back exactly as they found it.

#include <cstddef>
#include <cstring>
#include <utility>

template <class Signature>
class TClosure;

template <class R, class... Args>
class TClosure<R(Args...)> {
public:
    TClosure() = default;
    TClosure(std::nullptr_t) {}

    template <class Obj, class Cls>
    TClosure(Obj* object, R (Cls::*method)(Args...))
    {
        bind(static_cast<Cls*>(object), method);
    }

    template <class Obj, class Cls>
    TClosure(const Obj* object, R (Cls::*method)(Args...) const)
    {
        bind(static_cast<const Cls*>(object), method);
    }

    explicit operator bool() const { return invoke_ != nullptr; }

    R operator()(Args... args) const { return invoke_(object_, method_, std::forward<Args>(args)...); }

    bool operator==(const TClosure& other) const
    {
        return object_ == other.object_ && invoke_ == other.invoke_
            && std::memcmp(method_, other.method_, sizeof method_) == 0;
    }

    // The object the method is called on (the closure's "Data").
    void* Object() const { return const_cast<void*>(object_); }

private:
    using Invoker = R (*)(const void*, const unsigned char*, Args...);

    template <class Cls, class Method>
    void bind(const Cls* object, Method method)
    {
        static_assert(sizeof(Method) <= sizeof method_, "member pointer too large");
        object_ = object;
        std::memcpy(method_, &method, sizeof(Method));
        invoke_ = [](const void* obj, const unsigned char* bits, Args... args) -> R {
            Method m;
            std::memcpy(&m, bits, sizeof m);
            return (const_cast<Cls*>(static_cast<const Cls*>(obj))->*m)(std::forward<Args>(args)...);
        };
    }

    const void* object_ = nullptr;
    alignas(void*) unsigned char method_[2 * sizeof(void*)] = {};
    Invoker invoke_ = nullptr;
};
