#pragma once
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

namespace JsonText
{
// ASCII letters folded to lower case; other bytes as they are.
inline char FoldCase(char C) { return C >= 'A' && C <= 'Z' ? static_cast<char>(C + ('a' - 'A')) : C; }

inline bool SameName(std::string_view A, std::string_view B)
{
    if (A.size() != B.size())
        return false;
    for (size_t I = 0; I < A.size(); ++I)
        if (A[I] != B[I] && FoldCase(A[I]) != FoldCase(B[I]))
            return false;
    return true;
}

constexpr size_t NumberBufferSize = 32;

// The text of a number: whole numbers up to 2^53 in plain decimal ("1000000"), others in the
// shortest form that reads back to the same double ("inf" and "nan" for those). Returns the end.
inline char* FormatNumber(double Value, char* Buffer)
{
    constexpr double Exact = 9007199254740992.0; // 2^53
    if (Value != 0 && Value >= -Exact && Value <= Exact && Value == std::trunc(Value))
        return std::to_chars(Buffer, Buffer + NumberBufferSize, static_cast<int64_t>(Value)).ptr;
    return std::to_chars(Buffer, Buffer + NumberBufferSize, Value).ptr;
}
} // namespace JsonText
