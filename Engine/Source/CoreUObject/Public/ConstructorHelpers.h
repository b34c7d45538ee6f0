#pragma once
#include "Class.h"

// Constructor-time lookup of a class asset by reference, such as
// "Class'/Game/Blueprints/FooBP.FooBP_C'": the content class registered at "/Game/Blueprints/FooBP".
namespace ConstructorHelpers
{
UClass* FindClassByReference(const FString& Reference);

template<typename T>
struct FClassFinder
{
    explicit FClassFinder(const TCHAR* Reference) : Class(FindClassByReference(FString(Reference))) {}
    bool Succeeded() const { return Class.Get() != nullptr; }
    TSubclassOf<T> Class;
};
} // namespace ConstructorHelpers
