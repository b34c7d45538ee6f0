/*
 * Copies property values between two objects by matching property names. Both entry points first
 * check the pair with CanCopy, then look each name up in the class of either object and pass the
 * two descriptors to CopyValue, which has the last word on whether a value is written. Nothing is
 * reported back: a refused pair or a skipped property simply leaves the destination as it was.
 */
#include "PropertyFunctionLibrary.h"

IMPLEMENT_CLASS(UPropertyFunctionLibrary);

void UPropertyFunctionLibrary::Register(TClassBuilder<UPropertyFunctionLibrary>& B)
{
    B.Function<&UPropertyFunctionLibrary::CopyObjectProperties>("CopyObjectProperties",
                                                                {"SourceObject", "DestObject", "PropertyNames"})
        .Function<&UPropertyFunctionLibrary::CopyAllObjectProperties>("CopyAllObjectProperties",
                                                                      {"SourceObject", "DestObject"});
}

namespace
{
bool CanCopy(UObject* Source, UObject* Dest)
{
    // The direction matters: a destination of the source's class or of a class derived from it is
    // accepted, while a derived source with a base destination copies nothing.
    return Source && Dest && Dest->GetClass()->IsChildOf(Source->GetClass());
}

void CopyValue(const FProperty* From, UObject* Source, const FProperty* To, UObject* Dest)
{
    // Same-named properties of another type are left alone rather than overwritten.
    if (!From->CopyValue || From->ValueType != To->ValueType)
        return;
    // Each address comes from the object's own descriptor, since the two classes may hold the
    // property in different places.
    void* DestValue = To->AddressOf(Dest);
    const void* SourceValue = From->AddressOf(Source);
    // The addresses are equal when source and destination are the same object, and copying a value
    // onto itself is skipped.
    if (DestValue != SourceValue)
        From->CopyValue(DestValue, SourceValue);
}
} // namespace

void UPropertyFunctionLibrary::CopyObjectProperties(UObject* SourceObject, UObject* DestObject,
                                                    const TArray<FString>& PropertyNames)
{
    if (!CanCopy(SourceObject, DestObject))
        return;
    for (const FString& Name : PropertyNames)
    {
        const FName PropertyName(Name);
        const FProperty* From = SourceObject->GetClass()->FindPropertyByName(PropertyName);
        const FProperty* To = DestObject->GetClass()->FindPropertyByName(PropertyName);
        // A name unknown to either class is passed over, and the remaining names are still copied.
        if (From && To)
            CopyValue(From, SourceObject, To, DestObject);
    }
}

void UPropertyFunctionLibrary::CopyAllObjectProperties(UObject* SourceObject, UObject* DestObject)
{
    if (!CanCopy(SourceObject, DestObject))
        return;
    for (const FProperty* From : SourceObject->GetClass()->GetProperties())
        if (const FProperty* To = DestObject->GetClass()->FindPropertyByName(From->Name))
            CopyValue(From, SourceObject, To, DestObject);
}
