/*
 * Resolves a class reference to a built class: Class'/Game/A.A_C' is cut to /Game/A.A_C, then
 * looked up as /Game/A, with /Game/A.A_C as the second try.
 */
#include "ConstructorHelpers.h"

UClass* ConstructorHelpers::FindClassByReference(const FString& Reference)
{
    FString Path = Reference;
    // Class'<path>' -> <path>
    const int32 Quote = Path.Find("'");
    if (Quote >= 0 && Path.EndsWith("'"))
        Path = Path.Mid(Quote + 1, Path.Len() - Quote - 2);
    // <package>.<asset>_C -> <package>
    const int32 Dot = Path.Find(".");
    const FString Package = Dot >= 0 ? Path.Left(Dot) : Path;
    if (UClass* Found = UE::Reflection::FindClassByPath(Package))
        return Found;
    return UE::Reflection::FindClassByPath(Path);
}
