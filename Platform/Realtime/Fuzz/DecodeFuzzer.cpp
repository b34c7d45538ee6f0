// libFuzzer target for the packet decoder. Besides surviving any input: the in-place check refuses what the
// decoder refuses, for the same reason; and a packet that decodes must encode back to the very same bytes
// (the format has one encoding per message, and the encoder takes all that the decoder takes).
#include "RealtimeWire/Wire.h"

#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, std::size_t Size)
{
    RealtimeWire::FMessage Message;
    RealtimeWire::FMessageView View;
    const RealtimeWire::EDecodeError Decoded = RealtimeWire::Decode(Data, Size, Message);
    if (RealtimeWire::Validate(Data, Size, View) != Decoded)
        std::abort();
    if (Decoded != RealtimeWire::EDecodeError::None)
        return 0;
    std::vector<uint8_t> Again;
    if (!RealtimeWire::Encode(Message, Again) || Again.size() != Size || std::memcmp(Again.data(), Data, Size) != 0)
        std::abort();
    return 0;
}
