#include "JsonObject.h"
#include <charconv>
#include <cmath>
#include <cstdlib>

bool FJsonValueString::TryGetNumber(double& Out) const
{
    const std::string& S = Value.ToStdString();
    if (S.empty())
        return false;
    const char* End = S.data() + S.size();
    double Parsed = 0;
    const auto [Ptr, Ec] = std::from_chars(S.data(), End, Parsed);
    if (Ec != std::errc() || Ptr != End)
        return false;
    Out = Parsed;
    return true;
}

bool FJsonValueString::TryGetBool(bool& Out) const
{
    if (Value.Equals("true"))
        Out = true;
    else if (Value.Equals("false"))
        Out = false;
    else
        return false;
    return true;
}

bool FJsonValueNumber::TryGetString(FString& Out) const
{
    char Buffer[32];
    const auto [Ptr, Ec] = std::to_chars(Buffer, Buffer + sizeof(Buffer), Value);
    if (Ec != std::errc())
        return false;
    Out = FString(std::string_view(Buffer, static_cast<size_t>(Ptr - Buffer)));
    return true;
}

namespace
{
constexpr int32 ScanLimit = 8;
}

int32 FJsonObject::IndexOf(const FString& Name) const
{
    if (Fields.Num() <= ScanLimit)
    {
        for (int32 I = 0; I < Fields.Num(); ++I)
            if (Fields[I].first.Equals(Name))
                return I;
        return INDEX_NONE;
    }
    const auto It = IndexByName.find(Name.ToLower().ToStdString());
    return It == IndexByName.end() ? INDEX_NONE : It->second;
}

void FJsonObject::RebuildIndex()
{
    IndexByName.clear();
    if (Fields.Num() > ScanLimit)
        for (int32 I = 0; I < Fields.Num(); ++I)
            IndexByName.emplace(Fields[I].first.ToLower().ToStdString(), I);
}

FJsonValuePtr FJsonObject::TryGetField(const FString& Name) const
{
    const int32 I = IndexOf(Name);
    return I == INDEX_NONE ? nullptr : Fields[I].second;
}

void FJsonObject::SetField(const FString& Name, FJsonValuePtr Value)
{
    if (const int32 I = IndexOf(Name); I != INDEX_NONE)
        Fields[I] = {Name, std::move(Value)};
    else
    {
        const int32 Added = Fields.Add({Name, std::move(Value)});
        if (Fields.Num() == ScanLimit + 1)
            RebuildIndex();
        else if (Fields.Num() > ScanLimit)
            IndexByName.emplace(Name.ToLower().ToStdString(), Added);
    }
}

void FJsonObject::RemoveField(const FString& Name)
{
    const int32 I = IndexOf(Name);
    if (I == INDEX_NONE)
        return;
    Fields.RemoveAt(I);
    RebuildIndex();
}

bool FJsonObject::TryGetStringField(const FString& Name, FString& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetString(Out);
}

bool FJsonObject::TryGetNumberField(const FString& Name, double& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetNumber(Out);
}

bool FJsonObject::TryGetBoolField(const FString& Name, bool& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetBool(Out);
}

bool FJsonObject::TryGetArrayField(const FString& Name, const TArray<FJsonValuePtr>*& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetArray(Out);
}

bool FJsonObject::TryGetObjectField(const FString& Name, const FJsonObjectPtr*& Out) const
{
    const FJsonValuePtr V = TryGetField(Name);
    return V && V->TryGetObject(Out);
}
