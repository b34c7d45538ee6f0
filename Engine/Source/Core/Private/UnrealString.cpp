#include "UnrealString.h"
#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <vector>

namespace
{
char Lower(char C) { return static_cast<char>(std::tolower(static_cast<unsigned char>(C))); }
bool SameChar(char A, char B, bool bCaseSensitive) { return bCaseSensitive ? A == B : Lower(A) == Lower(B); }
} // namespace

bool FString::Equals(const FString& O, bool bCaseSensitive) const
{
    return Data.size() == O.Data.size() && StartsWith(O, bCaseSensitive);
}

bool FString::StartsWith(const FString& Prefix, bool bCaseSensitive) const
{
    if (Prefix.Data.size() > Data.size())
        return false;
    return std::equal(Prefix.Data.begin(), Prefix.Data.end(), Data.begin(),
                      [&](char A, char B) { return SameChar(A, B, bCaseSensitive); });
}

bool FString::EndsWith(const FString& Suffix, bool bCaseSensitive) const
{
    if (Suffix.Data.size() > Data.size())
        return false;
    return std::equal(Suffix.Data.begin(), Suffix.Data.end(), Data.end() - static_cast<long>(Suffix.Data.size()),
                      [&](char A, char B) { return SameChar(A, B, bCaseSensitive); });
}

int32 FString::Find(const FString& Sub, bool bCaseSensitive, int32 StartIndex) const
{
    if (StartIndex < 0 || static_cast<size_t>(StartIndex) > Data.size())
        return INDEX_NONE;
    auto It = std::search(Data.begin() + StartIndex, Data.end(), Sub.Data.begin(), Sub.Data.end(),
                          [&](char A, char B) { return SameChar(A, B, bCaseSensitive); });
    return It == Data.end() && !Sub.Data.empty() ? INDEX_NONE : static_cast<int32>(It - Data.begin());
}

FString FString::Left(int32 Count) const { return Mid(0, Count); }

FString FString::Mid(int32 Start, int32 Count) const
{
    const int64 Size = static_cast<int64>(Data.size());
    int64 From = std::clamp<int64>(Start, 0, Size);
    int64 To = std::clamp<int64>(int64(Start) + Count, From, Size);
    return FString(Data.substr(static_cast<size_t>(From), static_cast<size_t>(To - From)));
}

FString FString::Right(int32 Count) const
{
    int32 N = std::clamp(Count, 0, Len());
    return Mid(Len() - N, N);
}

FString FString::ToLower() const
{
    std::string S = Data;
    std::transform(S.begin(), S.end(), S.begin(), Lower);
    return FString(std::move(S));
}

FString FString::ToUpper() const
{
    std::string S = Data;
    std::transform(S.begin(), S.end(), S.begin(),
                   [](char C) { return static_cast<char>(std::toupper(static_cast<unsigned char>(C))); });
    return FString(std::move(S));
}

FString FString::TrimStartAndEnd() const
{
    size_t B = Data.find_first_not_of(" \t\r\n");
    if (B == std::string::npos)
        return FString();
    size_t E = Data.find_last_not_of(" \t\r\n");
    return FString(Data.substr(B, E - B + 1));
}

FString FString::SanitizeFloat(double Value)
{
    FString S = Printf("%f", Value);
    std::string& D = S.Data;
    while (D.size() > 1 && D.back() == '0' && D[D.size() - 2] != '.')
        D.pop_back();
    return S;
}

FString FString::VPrintf(const TCHAR* Format, va_list Args)
{
    va_list Copy;
    va_copy(Copy, Args);
    int N = std::vsnprintf(nullptr, 0, Format, Copy);
    va_end(Copy);
    if (N <= 0)
        return FString();
    std::string Out(static_cast<size_t>(N), '\0');
    std::vsnprintf(Out.data(), Out.size() + 1, Format, Args);
    return FString(std::move(Out));
}

FString FString::Printf(const TCHAR* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    FString S = VPrintf(Format, Args);
    va_end(Args);
    return S;
}
