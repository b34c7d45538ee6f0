#pragma once
#include <string>
#include <string_view>
#include <vector>

// Text on its way to the terminal or the plain output: made safe, measured and wrapped.
namespace TerminalText
{
// Text that came from outside (a user or room name, a server's message, a notice built from
// received values) as it may be shown: every control character and every byte that is not
// UTF-8 is replaced by a visible placeholder, so that no escape sequence reaches the terminal.
//   C0 controls and DEL: caret notation ("^[" for ESC, "^M" for CR, "^@" for NUL, "^?" for DEL);
//   C1 controls (U+0080 to U+009F): "<U+009B>";
//   a byte that does not belong to well-formed UTF-8: U+FFFD.
std::string Visible(std::string_view Text);

// Columns taken by well-formed UTF-8 text: East Asian wide and full-width forms take two.
int Width(std::string_view Text);

// Text cut to at most Columns display columns, between code points.
std::string Cut(std::string_view Text, int Columns);

// Lines of at most Columns columns holding Tokens in order, Separator between two on one line;
// a line after the first starts with Indent blanks. A token wider than a line is cut between
// code points.
std::vector<std::string> Pack(const std::vector<std::string>& Tokens, std::string_view Separator, int Columns,
                              int Indent = 0);
// Text wrapped at blanks; text that fits is kept as it is.
std::vector<std::string> Wrap(std::string_view Text, int Columns, int Indent = 0);

// Text with blanks before it so that it stands in the middle of Columns.
std::string Centre(std::string_view Text, int Columns);
} // namespace TerminalText
