#pragma once

#include <string>
#include <string_view>

// Byte string to engine text: the text ends at the first zero byte, bytes 1 to
// 127 are kept and every byte above 127 becomes "?". The result is ASCII.
std::string bytesToEngineText(std::string_view bytes);
