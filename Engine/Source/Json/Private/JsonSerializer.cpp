#include "JsonSerializer.h"
#include <charconv>
#include <cmath>
#include <simdjson.h>

namespace
{
FJsonValuePtr Convert(simdjson::dom::element E);

FJsonObjectPtr ConvertObject(simdjson::dom::object O)
{
    auto Object = std::make_shared<FJsonObject>();
    for (auto Field : O)
        Object->SetField(FString(Field.key), Convert(Field.value));
    return Object;
}

FJsonValuePtr Convert(simdjson::dom::element E)
{
    using simdjson::dom::element_type;
    switch (E.type())
    {
    case element_type::OBJECT:
    {
        simdjson::dom::object O;
        if (E.get(O) != simdjson::SUCCESS)
            break;
        return std::make_shared<FJsonValueObject>(ConvertObject(O));
    }
    case element_type::ARRAY:
    {
        simdjson::dom::array A;
        if (E.get(A) != simdjson::SUCCESS)
            break;
        TArray<FJsonValuePtr> Items;
        for (simdjson::dom::element Item : A)
            Items.Add(Convert(Item));
        return std::make_shared<FJsonValueArray>(std::move(Items));
    }
    case element_type::STRING: return std::make_shared<FJsonValueString>(FString(E.get_string().value_unsafe()));
    case element_type::INT64:
        return std::make_shared<FJsonValueNumber>(static_cast<double>(E.get_int64().value_unsafe()));
    case element_type::UINT64:
        return std::make_shared<FJsonValueNumber>(static_cast<double>(E.get_uint64().value_unsafe()));
    case element_type::DOUBLE: return std::make_shared<FJsonValueNumber>(E.get_double().value_unsafe());
    case element_type::BOOL: return std::make_shared<FJsonValueBoolean>(E.get_bool().value_unsafe());
    case element_type::NULL_VALUE: break;
    }
    return std::make_shared<FJsonValueNull>();
}

// One parser per thread keeps its buffers between calls; what it returns is converted
// before the next parse.
bool Parse(const FString& Text, simdjson::dom::element& Out)
{
    thread_local simdjson::dom::parser Parser;
    const std::string& S = Text.ToStdString();
    return !Parser.parse(S.data(), S.size(), true).get(Out);
}

bool IsShortValue(const FJsonValuePtr& V) { return !V || (V->Type != EJson::Array && V->Type != EJson::Object); }

void WriteLine(std::string& Out, int32 Indent)
{
    Out += "\r\n";
    Out.append(static_cast<size_t>(Indent), '\t');
}

void WriteValue(std::string& Out, const FJsonValuePtr& V, int32 Indent);

void WriteObject(std::string& Out, const FJsonObject& O, int32 Indent)
{
    Out += '{';
    bool bFirst = true;
    for (const auto& [Name, Value] : O.GetFields())
    {
        if (!bFirst)
            Out += ',';
        bFirst = false;
        WriteLine(Out, Indent + 1);
        Out += FJsonSerializer::EscapeString(Name).ToStdString();
        Out += ": ";
        WriteValue(Out, Value, Indent + 1);
    }
    WriteLine(Out, Indent);
    Out += '}';
}

void WriteArray(std::string& Out, const TArray<FJsonValuePtr>& Items, int32 Indent)
{
    Out += '[';
    bool bLastShort = true; // the opening bracket counts as short
    for (int32 I = 0; I < Items.Num(); ++I)
    {
        if (I > 0)
            Out += ',';
        if (IsShortValue(Items[I]) && bLastShort)
            Out += ' ';
        else
            WriteLine(Out, Indent + 1);
        WriteValue(Out, Items[I], Indent + 1);
        bLastShort = IsShortValue(Items[I]);
    }
    if (bLastShort)
        Out += ' ';
    else
        WriteLine(Out, Indent);
    Out += ']';
}

void WriteValue(std::string& Out, const FJsonValuePtr& V, int32 Indent)
{
    if (!V)
    {
        Out += "null";
        return;
    }
    switch (V->Type)
    {
    case EJson::String:
        Out += FJsonSerializer::EscapeString(static_cast<const FJsonValueString&>(*V).Value).ToStdString();
        return;
    case EJson::Number:
    {
        const double D = static_cast<const FJsonValueNumber&>(*V).Value;
        if (!std::isfinite(D))
        {
            Out += "null"; // JSON has no text for these
            return;
        }
        char Buffer[32];
        const auto Result = std::to_chars(Buffer, Buffer + sizeof(Buffer), D);
        Out.append(Buffer, Result.ptr);
        return;
    }
    case EJson::Boolean: Out += static_cast<const FJsonValueBoolean&>(*V).Value ? "true" : "false"; return;
    case EJson::Array: WriteArray(Out, static_cast<const FJsonValueArray&>(*V).Value, Indent); return;
    case EJson::Object:
        if (const auto& O = static_cast<const FJsonValueObject&>(*V).Value)
            WriteObject(Out, *O, Indent);
        else
            Out += "null";
        return;
    case EJson::None:
    case EJson::Null: Out += "null"; return;
    }
}
} // namespace

bool FJsonSerializer::Deserialize(const FString& Text, FJsonObjectPtr& Out)
{
    simdjson::dom::element Root;
    simdjson::dom::object O;
    if (!Parse(Text, Root) || Root.get(O) != simdjson::SUCCESS)
        return false;
    Out = ConvertObject(O);
    return true;
}

bool FJsonSerializer::Deserialize(const FString& Text, FJsonValuePtr& Out)
{
    simdjson::dom::element Root;
    if (!Parse(Text, Root))
        return false;
    Out = Convert(Root);
    return true;
}

bool FJsonSerializer::Serialize(const FJsonObjectPtr& Object, FString& Out)
{
    if (!Object)
        return false;
    std::string Text;
    WriteObject(Text, *Object, 0);
    Out = FString(std::move(Text));
    return true;
}

FString FJsonSerializer::EscapeString(const FString& Text)
{
    std::string Out = "\"";
    for (const char C : Text.ToStdString())
    {
        switch (C)
        {
        case '"': Out += "\\\""; break;
        case '\\': Out += "\\\\"; break;
        case '\n': Out += "\\n"; break;
        case '\t': Out += "\\t"; break;
        case '\r': Out += "\\r"; break;
        case '\b': Out += "\\b"; break;
        case '\f': Out += "\\f"; break;
        default:
            if (static_cast<unsigned char>(C) < 0x20)
            {
                char Buffer[8];
                std::snprintf(Buffer, sizeof(Buffer), "\\u%04x", static_cast<unsigned>(C));
                Out += Buffer;
            }
            else
                Out += C;
        }
    }
    Out += '"';
    return FString(std::move(Out));
}
