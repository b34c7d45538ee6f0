#pragma once
#include "InputCoreTypes.h"
#include "UObjectGlobals.h"
#include <functional>
#include <memory>
#include <type_traits>

// A native handler bound to an object: it is skipped once the object is gone. Copies share the
// bound function, so a copy made for each dispatch costs no allocation.
template<typename... A>
struct TInputHandler
{
    TWeakObjectPtr<UObject> Object;
    std::shared_ptr<const std::function<void(A...)>> Function;

    template<typename UserClass>
    void Bind(UserClass* InObject, void (UserClass::*Func)(A...))
    {
        Object = InObject;
        Function = std::make_shared<const std::function<void(A...)>>(
            [InObject, Func](A... Args) { (InObject->*Func)(Args...); });
    }
    bool IsBound() const { return Object.IsValid() && Function && *Function; }
    void ExecuteIfBound(A... Args) const
    {
        if (IsBound())
            (*Function)(Args...);
    }
};

struct FInputActionBinding
{
    FName ActionName;
    EInputEvent KeyEvent = IE_Pressed;
    bool bConsumeInput = true; // the keys of the action do not reach components lower on the stack
    TInputHandler<> ActionDelegate;
};

struct FInputAxisBinding
{
    FName AxisName;
    bool bConsumeInput = true;
    TInputHandler<float> AxisDelegate;
};

// The input bindings of one actor. A player controller runs them while the component is on
// its input stack: actions on the frame their key event arrives, axes on every frame (0 at rest).
class UInputComponent : public UObject
{
    UCLASS_BODY(UInputComponent, UObject)

public:
    // Object's class decides UserClass, so inherited handlers bind too. The returned binding
    // stays valid until the next binding is made.
    template<typename UserClass>
    FInputActionBinding& BindAction(FName ActionName, EInputEvent KeyEvent, UserClass* Object,
                                    std::type_identity_t<void (UserClass::*)()> Func)
    {
        FInputActionBinding& B = ActionBindings.emplace_back();
        B.ActionName = ActionName;
        B.KeyEvent = KeyEvent;
        B.ActionDelegate.Bind(Object, Func);
        return B;
    }
    template<typename UserClass>
    FInputAxisBinding& BindAxis(FName AxisName, UserClass* Object,
                                std::type_identity_t<void (UserClass::*)(float)> Func)
    {
        FInputAxisBinding& B = AxisBindings.emplace_back();
        B.AxisName = AxisName;
        B.AxisDelegate.Bind(Object, Func);
        return B;
    }

    int32 GetNumActionBindings() const { return ActionBindings.Num(); }
    FInputActionBinding& GetActionBinding(int32 BindingIndex)
    {
        return ActionBindings[static_cast<size_t>(BindingIndex)];
    }

    TArray<FInputAxisBinding> AxisBindings;

private:
    TArray<FInputActionBinding> ActionBindings;
};
