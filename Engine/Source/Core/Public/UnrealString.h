/*
 * Wraps a std::string in the engine's string interface. Storage, copying and hashing come from the
 * standard string, while searching, slicing, case changes and formatting are declared here and
 * leave the original untouched. The operators compare exact bytes, whereas the named functions
 * ignore ASCII case by default, so the two can disagree: "Foo" == "foo" is false but Equals gives
 * true.
 */
#pragma once
#include "CoreTypes.h"
#include <cstdarg>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>

// Engine text: a UTF-8 byte string. Lengths and indices count bytes.
class FString
{
public:
    FString() = default;
    // A null pointer becomes the empty string, since std::string must not be built from null.
    FString(const TCHAR* S) : Data(S ? S : "") {}
    FString(std::string S) : Data(std::move(S)) {}
    FString(std::string_view S) : Data(S) {}
    // Copies exactly Count bytes, so S needs no terminator but must hold that many, and Count must
    // not be negative.
    FString(int32 Count, const TCHAR* S) : Data(S, static_cast<size_t>(Count)) {}

    // The pointer stays valid only until this string is changed or destroyed. In a call such as
    // Printf("%s", *(A + B)) the temporary lives until the call ends, but the pointer must not be
    // kept.
    const TCHAR* operator*() const { return Data.c_str(); }
    const std::string& ToStdString() const { return Data; }
    std::string& GetStdString() { return Data; }

    int32 Len() const { return static_cast<int32>(Data.size()); }
    bool IsEmpty() const { return Data.empty(); }
    void Empty() { Data.clear(); }
    // The index is not range-checked; Index == Len() reads the terminating zero.
    TCHAR operator[](int32 Index) const { return Data[static_cast<size_t>(Index)]; }

    FString& operator+=(const FString& Other)
    {
        Data += Other.Data;
        return *this;
    }
    FString& operator+=(const TCHAR* Other)
    {
        Data += Other;
        return *this;
    }
    FString& operator+=(TCHAR C)
    {
        Data += C;
        return *this;
    }
    FString& AppendChar(TCHAR C)
    {
        Data += C;
        return *this;
    }
    FString& Append(const FString& Other)
    {
        Data += Other.Data;
        return *this;
    }
    friend FString operator+(FString A, const FString& B)
    {
        A += B;
        return A;
    }
    friend FString operator+(FString A, const TCHAR* B)
    {
        A += B;
        return A;
    }
    friend FString operator+(const TCHAR* A, const FString& B) { return FString(A) += B; }

    bool operator==(const FString& O) const { return Data == O.Data; }
    bool operator==(const TCHAR* O) const { return Data == (O ? O : ""); }
    auto operator<=>(const FString& O) const { return Data <=> O.Data; }

    // Case-insensitive (ASCII) unless asked otherwise, as the engine compares text.
    bool Equals(const FString& O, bool bCaseSensitive = false) const;
    bool StartsWith(const FString& Prefix, bool bCaseSensitive = false) const;
    bool EndsWith(const FString& Suffix, bool bCaseSensitive = false) const;
    bool Contains(const FString& Sub, bool bCaseSensitive = false) const
    {
        return Find(Sub, bCaseSensitive) != INDEX_NONE;
    }
    int32 Find(const FString& Sub, bool bCaseSensitive = false, int32 StartIndex = 0) const;

    FString Left(int32 Count) const;
    FString Mid(int32 Start, int32 Count = INT32_MAX) const;
    FString Right(int32 Count) const;
    FString ToLower() const;
    FString ToUpper() const;
    FString TrimStartAndEnd() const;

    static FString FromInt(int64 Value) { return FString(std::to_string(Value)); }
    static FString SanitizeFloat(double Value);
    // printf-style formatting; %s takes a const TCHAR* (use *Str).
    static FString Printf(const TCHAR* Format, ...) __attribute__((format(printf, 1, 2)));
    static FString VPrintf(const TCHAR* Format, va_list Args);

    friend std::ostream& operator<<(std::ostream& Os, const FString& S) { return Os << S.Data; }

private:
    std::string Data;
};

template<>
struct std::hash<FString>
{
    // Hashes the exact bytes to agree with operator==, so keys that differ in letter case are
    // different keys.
    size_t operator()(const FString& S) const noexcept { return std::hash<std::string>()(S.ToStdString()); }
};
