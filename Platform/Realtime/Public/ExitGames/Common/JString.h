#pragma once

#include <compare>
#include <cstddef>
#include <string>
#include <string_view>

namespace ExitGames::Common
{
// The kit's text: UTF-8 bytes, independent of any engine string type.
class JString
{
public:
    JString() = default;
    JString(const char* Utf8) : Text(Utf8 ? Utf8 : "") {}
    JString(std::string Utf8) : Text(std::move(Utf8)) {}
    JString(std::string_view Utf8) : Text(Utf8) {}

    const std::string& utf8() const { return Text; }
    const char* cstr() const { return Text.c_str(); }
    // Length in bytes of the UTF-8 form.
    std::size_t length() const { return Text.size(); }
    bool empty() const { return Text.empty(); }

    friend bool operator==(const JString&, const JString&) = default;
    friend std::strong_ordering operator<=>(const JString&, const JString&) = default;

private:
    std::string Text;
};
} // namespace ExitGames::Common
