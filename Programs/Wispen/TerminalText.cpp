/*
 * Makes text fit to show and lays it out in terminal columns. Decode is the base: Visible uses it
 * to replace control characters and malformed bytes, and ForEachCodePoint uses it to step through
 * text for Width and Split. Cut, Pack and Wrap take the first piece from Split, so their cuts fall
 * between code points. Sizes in bytes move through the strings, while widths in columns decide
 * what fits.
 */
#include "TerminalText.h"
#include <algorithm>
#include <cstdio>

namespace
{
// The length of the well-formed UTF-8 sequence at Text[I] and its code point; 0 when the bytes
// there are not one (a stray continuation byte, a cut or overlong sequence, a surrogate, a code
// point above U+10FFFF).
size_t Decode(std::string_view Text, size_t I, char32_t& C)
{
    const unsigned char B = Text[I];
    if (B < 0x80)
    {
        C = B;
        return 1;
    }
    // The leading bits give the length: 110 means 2 bytes, 1110 means 3, 11110 means 4. A
    // continuation byte matches none and gives 0.
    const size_t Len = (B >> 5) == 0x6 ? 2 : (B >> 4) == 0xE ? 3 : (B >> 3) == 0x1E ? 4 : 0;
    if (Len == 0 || I + Len > Text.size())
        return 0;
    // Keeps the payload bits of the first byte: 5, 4 or 3 bits for lengths 2, 3 and 4. E2 86 92
    // gives 0x2, then 0x86, then 0x2192.
    C = B & (0x7F >> Len);
    for (size_t K = 1; K < Len; ++K)
    {
        const unsigned char Next = Text[I + K];
        if ((Next & 0xC0) != 0x80)
            return 0;
        C = (C << 6) | (Next & 0x3F);
    }
    // Indexed by length: the smallest code point that needs that many bytes. C0 80 decodes to 0,
    // below 0x80, and is refused as overlong.
    static constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
    if (C < Smallest[Len] || C > 0x10FFFF || (C >= 0xD800 && C <= 0xDFFF))
        return 0;
    return Len;
}

// Code points of well-formed text, one at a time (a malformed byte counts as one code point).
template<typename F>
void ForEachCodePoint(std::string_view Text, F&& Each)
{
    for (size_t I = 0; I < Text.size();)
    {
        char32_t C = 0;
        // Decode gives 0 for a malformed byte; the minimum of 1 keeps the loop moving.
        const size_t Len = std::max<size_t>(1, Decode(Text, I, C));
        Each(Text.substr(I, Len), C);
        I += Len;
    }
}

int CodePointWidth(char32_t C)
{
    return (C >= 0x1100 && C <= 0x115F) || (C >= 0x2E80 && C <= 0xA4CF) || (C >= 0xAC00 && C <= 0xD7A3) ||
                   (C >= 0xF900 && C <= 0xFAFF) || (C >= 0xFF00 && C <= 0xFF60) || (C >= 0xFFE0 && C <= 0xFFE6) ||
                   (C >= 0x1F300 && C <= 0x1FAFF) || (C >= 0x20000 && C <= 0x3FFFD)
               ? 2
               : 1;
}

// Pieces of at most Columns columns, cut between code points.
std::vector<std::string> Split(std::string_view Text, int Columns)
{
    // Starts with one empty piece, so front() is valid for empty text too.
    std::vector<std::string> Out(1);
    int Used = 0;
    ForEachCodePoint(Text, [&](std::string_view Bytes, char32_t C) {
        const int W = CodePointWidth(C);
        // An empty piece takes its first code point even when that is too wide: a two-column
        // character at Columns 1 gets a piece of its own. The loops in Pack and Wrap rely on this
        // to move on.
        if (Used + W > Columns && !Out.back().empty())
        {
            Out.emplace_back();
            Used = 0;
        }
        Out.back() += Bytes;
        Used += W;
    });
    return Out;
}
} // namespace

std::string TerminalText::Visible(std::string_view Text)
{
    std::string Out;
    Out.reserve(Text.size());
    for (size_t I = 0; I < Text.size();)
    {
        char32_t C = 0;
        const size_t Len = Decode(Text, I, C);
        if (Len == 0)
        {
            Out += "\xEF\xBF\xBD"; // U+FFFD
            // Steps one byte, so a sequence cut after two bytes, such as E2 86, shows two
            // placeholders.
            ++I;
            continue;
        }
        if (C < 0x20 || C == 0x7F)
        {
            Out += '^';
            // Flipping bit 0x40 gives the caret letter: 0x1B becomes '[' and 0x7F becomes '?'.
            // Line feeds and tabs are replaced as well, as ^J and ^I.
            Out += char(C ^ 0x40);
        }
        else if (C >= 0x80 && C <= 0x9F)
        {
            char Code[12];
            std::snprintf(Code, sizeof(Code), "<U+%04X>", unsigned(C));
            Out += Code;
        }
        else
            Out.append(Text, I, Len);
        I += Len;
    }
    return Out;
}

int TerminalText::Width(std::string_view Text)
{
    int W = 0;
    ForEachCodePoint(Text, [&](std::string_view, char32_t C) { W += CodePointWidth(C); });
    return W;
}

std::string TerminalText::Cut(std::string_view Text, int Columns)
{
    // Zero or fewer columns is handled here, because Split would still give one code point.
    return Columns > 0 ? Split(Text, Columns).front() : std::string();
}

std::vector<std::string> TerminalText::Pack(const std::vector<std::string>& Tokens, std::string_view Separator,
                                            int Columns, int Indent)
{
    Columns = std::max(1, Columns);
    // An indent that fills the line is dropped, so a new line has room for at least one column.
    Indent = Indent < Columns ? Indent : 0;
    const int SeparatorWidth = Width(Separator);
    std::vector<std::string> Lines(1);
    int Used = 0;
    const auto NewLine = [&] {
        Lines.push_back(std::string(size_t(Indent), ' '));
        Used = Indent;
    };
    for (const std::string& Token : Tokens)
    {
        const int W = Width(Token);
        // Fresh means that nothing but the indent is on the line. The line count matters: with
        // Indent 2, a first line holding "ab" also has Used 2 but is not fresh.
        const bool bFresh = Used == 0 || (Lines.size() > 1 && Used == Indent);
        // With 10 columns and ", " between them, two tokens of 4 just fit: 4 + 2 + 4. A token that
        // does not fit starts a new line, and the separator is left out.
        if (!bFresh && Used + SeparatorWidth + W <= Columns)
        {
            Lines.back() += std::string(Separator) + Token;
            Used += SeparatorWidth + W;
            continue;
        }
        if (!bFresh)
            NewLine();
        // A token wider than what is left of the line goes on in pieces.
        for (std::string_view Rest = Token; !Rest.empty();)
        {
            // A token 12 wide at Columns 5 and Indent 1, begun on an empty first line, gives
            // pieces of 5, 4 and 3.
            const std::string Piece = Split(Rest, Columns - Used).front();
            Lines.back() += Piece;
            Used += Width(Piece);
            Rest.remove_prefix(Piece.size());
            if (!Rest.empty())
                NewLine();
        }
    }
    return Lines;
}

std::vector<std::string> TerminalText::Wrap(std::string_view Text, int Columns, int Indent)
{
    Columns = std::max(1, Columns);
    Indent = Indent < Columns ? Indent : 0;
    std::vector<std::string> Lines;
    std::string_view Rest = Text;
    // Lead is empty for the first line and Indent blanks for later ones, and its size comes off
    // the room for text.
    for (std::string Lead; Width(Rest) > Columns - int(Lead.size()); Lead.assign(size_t(Indent), ' '))
    {
        // Break at the last blank that leaves the line within the width, else between code points.
        const std::string Fits = Split(Rest, Columns - int(Lead.size())).front();
        size_t Break = Fits.size();
        const size_t Blank = Fits.find_last_of(' ');
        // If a blank follows Fits, all of Fits is used. "the old house" at 9 gives Fits "the old
        // h" and breaks at the blank at 7, leaving "house". A blank among the leading ones is no
        // break, as it would give an empty line.
        if (Rest[Fits.size()] != ' ' && Blank != std::string::npos && Blank > Fits.find_first_not_of(' '))
            Break = Blank;
        std::string_view Line = Rest.substr(0, Break);
        while (!Line.empty() && Line.back() == ' ')
            Line.remove_suffix(1);
        Lines.push_back(Lead + std::string(Line));
        Rest.remove_prefix(Break);
        while (!Rest.empty() && Rest.front() == ' ')
            Rest.remove_prefix(1);
        // Only blanks were left after the break, so no empty last line is added.
        if (Rest.empty())
            return Lines;
    }
    // Text that fits from the start comes here directly and keeps its blanks without an indent;
    // empty text gives one empty line.
    Lines.push_back((Lines.empty() ? std::string() : std::string(size_t(Indent), ' ')) + std::string(Rest));
    return Lines;
}

std::string TerminalText::Centre(std::string_view Text, int Columns)
{
    // The odd column goes to the right: width 3 in 10 gets 3 blanks before it. Text wider than
    // Columns gets none.
    return std::string(size_t(std::max(0, (Columns - Width(Text)) / 2)), ' ') + std::string(Text);
}
