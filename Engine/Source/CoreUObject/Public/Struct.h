/*
 * Describes C++ records to the reflection system, so that their fields can be looked up by name
 * and reached through untyped pointers. IMPLEMENT_STRUCT specialises StaticStruct for a record:
 * its first call builds one UScriptStruct, runs the field list and only then registers the result,
 * and a static initialiser in the same source file makes that call at start-up. Each Field call
 * turns a member pointer into an FProperty and passes it to Add.
 */
#pragma once
#include "Class.h"

// A reflected record: its name without the F prefix and its reflected fields.
class UScriptStruct
{
public:
    UScriptStruct(FString InNativeName, const char* InModule, std::type_index InType = typeid(void));
    FString GetName() const { return Name; }
    const FString& GetNativeName() const { return NativeName; }
    FString GetPackageName() const { return FString("/Script/") + ModuleName; }
    const TArray<const FProperty*>& GetFields() const { return Fields; }
    const FProperty* FindField(FName FieldName) const;
    std::type_index GetType() const { return Type; }
    // The fields whose type can hold an object, for the collector.
    const TArray<const FProperty*>& GetReferenceFields() const { return ReferenceFields; }

    // The member is a template argument, so the accessor built from it needs no captures.
    // Returning the struct lets calls be chained, as in
    // S.Field<&FHmdData::position>("position").Field<...>(...).
    template<auto Member>
    UScriptStruct& Field(const char* FieldName, EPropertyFlags Flags = CPF_BlueprintReadWrite | CPF_EditAnywhere);

private:
    FString NativeName;
    FString Name;
    // Kept as a bare pointer that GetPackageName reads on each call, so the text must live as long
    // as the struct, as a string literal does.
    const char* ModuleName;
    std::type_index Type;
    TArray<const FProperty*> Fields;
    TArray<const FProperty*> ReferenceFields;
    // A raw pointer to a property stays valid when this array grows, because only the unique_ptr
    // moves.
    TArray<std::unique_ptr<FProperty>> Owned;
    void Add(std::unique_ptr<FProperty> P);
};

namespace UE::Reflection
{
void RegisterStruct(UScriptStruct* Struct);
UScriptStruct* FindStruct(const FString& Name);
UScriptStruct* FindStructByType(std::type_index Type);
FString TypeNameOf(std::type_index Type);
} // namespace UE::Reflection

// Only declared here: a record gets a body through IMPLEMENT_STRUCT, and using a record without
// one fails at link time.
template<typename S>
UScriptStruct* StaticStruct();

template<auto Member>
UScriptStruct& UScriptStruct::Field(const char* FieldName, EPropertyFlags Flags)
{
    auto P = std::make_unique<FProperty>();
    P->Name = FName(FieldName);
    P->PropertyFlags = Flags;
    // Called at once with Member, just to deduce the record type O and the field type V from the
    // member pointer.
    [&]<typename O, typename V>(V O::*) {
        P->ValueType = typeid(V);
        P->TypeName = UE::Reflection::TypeNameOf(typeid(V));
        // Struct fields are addressed from the record itself, passed in place of an object.
        P->AddressOf = [](UObject* Record) -> void* { return &(reinterpret_cast<O*>(Record)->*Member); };
        P->VisitReferences = UE::GC::VisitorOf<V>();
    }(Member);
    // Ownership leaves P here, so everything set on the property has to be set before this line.
    Add(std::move(P));
    return *this;
}

// IMPLEMENT_STRUCT(FHmdData, { S.Field<&FHmdData::position>("position"); });
#define IMPLEMENT_STRUCT(StructType, ...)                                                                              \
    template<>                                                                                                         \
    UScriptStruct* StaticStruct<StructType>()                                                                          \
    {                                                                                                                  \
        static UScriptStruct* Struct = [] {                                                                            \
            auto* NewStruct = new UScriptStruct(#StructType, UE_MODULE_NAME, typeid(StructType));                      \
            [[maybe_unused]] UScriptStruct& S = *NewStruct;                                                            \
            __VA_ARGS__                                                                                                \
            ::UE::Reflection::RegisterStruct(NewStruct);                                                               \
            return NewStruct;                                                                                          \
        }();                                                                                                           \
        return Struct;                                                                                                 \
    }                                                                                                                  \
    static UScriptStruct* const StructType##_Registered = StaticStruct<StructType>()
