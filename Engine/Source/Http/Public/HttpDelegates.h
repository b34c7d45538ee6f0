#pragma once
#include "Object.h"
#include <functional>

// A native single-cast delegate. BindUObject holds the object weakly: once it is gone, the
// delegate does nothing.
template<typename... A>
class THttpDelegate
{
public:
    template<typename T>
    void BindUObject(T* Object, void (T::*Method)(A...))
    {
        TWeakObjectPtr<T> Weak(Object);
        Function = [Weak, Method](A... Args) {
            if (T* Self = Weak.Get())
                (Self->*Method)(Args...);
        };
    }
    void Unbind() { Function = nullptr; }
    bool IsBound() const { return static_cast<bool>(Function); }
    void ExecuteIfBound(A... Args) const
    {
        if (Function)
            Function(Args...);
    }

private:
    std::function<void(A...)> Function;
};
