#include "WebApiTextMap.h"
#include <cerrno>
#include <cstdlib>
#include <limits>

void FWebApiTextMap::Set(const FString& Key, const FString& Value)
{
    for (FPair& Pair : Pairs)
        if (Pair.first.Equals(Key))
        {
            Pair = {Key, Value};
            return;
        }
    Pairs.Add({Key, Value});
}

const FString* FWebApiTextMap::Find(const FString& Key) const
{
    for (const FPair& Pair : Pairs)
        if (Pair.first.Equals(Key))
            return &Pair.second;
    return nullptr;
}

FString WebApiText::FromFloat(float Value)
{
    std::string Text = FString::Printf("%f", static_cast<double>(Value)).ToStdString();
    if (const size_t Point = Text.find('.'); Point != std::string::npos)
        while (Text.size() > Point + 2 && Text.back() == '0')
            Text.pop_back();
    if (Text == "-0.0")
        Text = "0.0";
    return FString(std::move(Text));
}

float WebApiText::ToFloat(const FString& Text) { return static_cast<float>(std::atof(*Text)); }

int32 WebApiText::ToInt(const FString& Text)
{
    // strtol instead of atoi, whose result on overflow is undefined.
    errno = 0;
    const long long Value = std::strtoll(*Text, nullptr, 10);
    if (Value > std::numeric_limits<int32>::max())
        return std::numeric_limits<int32>::max();
    if (Value < std::numeric_limits<int32>::min())
        return std::numeric_limits<int32>::min();
    return static_cast<int32>(Value);
}
