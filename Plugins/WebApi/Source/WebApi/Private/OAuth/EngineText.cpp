/*
 * Turns bytes into ASCII text; without a zero byte, find returns npos and substr keeps the whole
 * input.
 */
#include "EngineText.h"

std::string bytesToEngineText(std::string_view bytes)
{
    std::string text(bytes.substr(0, bytes.find('\0')));
    for (char& c : text)
        if (static_cast<unsigned char>(c) > 127)
            c = '?';
    return text;
}
