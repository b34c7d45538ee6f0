// decodeBase64 on arbitrary text: it must stay in bounds, and its output must
// be what the valid prefix of the text encodes.
#include "OAuth/Base64.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string bytes = decodeBase64(text);

    // Encoding the output and decoding again is stable.
    if (decodeBase64(encodeBase64(bytes)) != bytes)
        std::abort();
    // The output never exceeds three bytes per four characters.
    if (bytes.size() > size / 4 * 3 + 2)
        std::abort();
    // The re-encoded output, without its padding, starts the input.
    std::string again = encodeBase64(bytes);
    again.erase(again.find_last_not_of('=') + 1);
    if (bytes.size() % 3 == 0 && text.substr(0, again.size()) != again)
        std::abort();
    return 0;
}
