#include "WebApiTextMap.h"
#include <cctype>
#include <cerrno>
#include <charconv>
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

float WebApiText::ToFloat(const FString& Text)
{
    // As atof, but only the decimal and exponent forms: atof would also read "0x10", "inf"
    // and "nan". Parsed without the C locale's decimal point.
    const std::string& S = Text.ToStdString();
    size_t I = 0;
    while (I < S.size() && std::isspace(static_cast<unsigned char>(S[I])))
        ++I;
    bool bNegative = false;
    if (I < S.size() && (S[I] == '+' || S[I] == '-'))
        bNegative = S[I++] == '-';
    const size_t Start = I;
    auto SkipDigits = [&](size_t From) {
        while (From < S.size() && std::isdigit(static_cast<unsigned char>(S[From])))
            ++From;
        return From;
    };
    const size_t IntegerEnd = SkipDigits(Start);
    size_t End = IntegerEnd;
    if (End < S.size() && S[End] == '.')
        End = SkipDigits(End + 1);
    const size_t Digits = (IntegerEnd - Start) + (End > IntegerEnd ? End - IntegerEnd - 1 : 0);
    if (Digits == 0) // "", ".", "x"
        return 0.f;
    if (End < S.size() && (S[End] == 'e' || S[End] == 'E'))
    {
        size_t Exponent = End + 1;
        if (Exponent < S.size() && (S[Exponent] == '+' || S[Exponent] == '-'))
            ++Exponent;
        if (const size_t ExponentEnd = SkipDigits(Exponent); ExponentEnd > Exponent)
            End = ExponentEnd;
    }

    double Value = 0;
    const auto [Ptr, Error] = std::from_chars(S.data() + Start, S.data() + End, Value, std::chars_format::general);
    if (Error == std::errc::result_out_of_range)
    {
        // Too large or too small for a double: infinity or zero, as atof gives. The power of
        // ten of the first significant digit tells which.
        const size_t FirstSignificant = S.find_first_not_of("0.", Start);
        const bool bInInteger = FirstSignificant < IntegerEnd;
        long long Power = bInInteger ? static_cast<long long>(IntegerEnd - FirstSignificant) - 1
                                     : -static_cast<long long>(FirstSignificant - IntegerEnd);
        const size_t ExponentMark = S.find_first_of("eE", Start);
        if (ExponentMark < End)
            Power += std::strtoll(S.c_str() + ExponentMark + 1, nullptr, 10); // saturates
        Value = Power > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (Value > std::numeric_limits<float>::max())
        Value = std::numeric_limits<double>::infinity();
    return static_cast<float>(bNegative ? -Value : Value);
}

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
