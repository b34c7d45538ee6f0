// The engine's JSON reader on arbitrary text, as the plug-in reads an HTTP answer. Besides
// surviving any input (nesting past the limit included), what it reads the writer must write, the
// written text must read again, and from then on reading and writing must be stable; every field
// is found by its name in another letter case.
#include "JsonSerializer.h"

#include <cstdlib>
#include <string>

namespace
{
FString Upper(const FString& Name)
{
    std::string Text = Name.ToStdString();
    for (char& C : Text)
        if (C >= 'a' && C <= 'z')
            C = static_cast<char>(C - 'a' + 'A');
    return FString(std::move(Text));
}

// The text read and written again; what the reader took, the writer must write.
FString Rewrite(const FString& Text)
{
    FJsonObjectPtr Object;
    FString Out;
    if (!FJsonSerializer::Deserialize(Text, Object) || !FJsonSerializer::Serialize(Object, Out))
        std::abort();
    return Out;
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FLog::SetSink([](const FString&, ELogVerbosity, const FString&) {}); // refusals are expected here
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* Data, std::size_t Size)
{
    const FString Text(std::string(reinterpret_cast<const char*>(Data), Size));
    FJsonValuePtr Value;
    const bool bValue = FJsonSerializer::Deserialize(Text, Value);
    FJsonObjectPtr Object;
    if (!FJsonSerializer::Deserialize(Text, Object))
        return 0;
    if (!bValue || Value->Type != EJson::Object)
        std::abort();
    for (const FJsonObject::FField& Field : Object->GetFields())
        if (!Object->HasField(Upper(Field.first)))
            std::abort();
    // One round may change the text (the spelling of numbers, for one); a second must not.
    const FString Once = Rewrite(Text);
    const FString Twice = Rewrite(Once);
    if (Rewrite(Twice) != Twice)
        std::abort();
    return 0;
}
