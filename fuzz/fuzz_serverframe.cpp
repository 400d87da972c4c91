// libFuzzer target: reading a server frame from arbitrary bytes either gives a frame
// or throws DecodingError; anything else (a crash, another exception, a sanitizer
// report) is a finding. A frame that was read must also write and read back unchanged.

#include "wire/ServerFrame.h"
#include "wire/WireCoding.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    ServerFrame frame;
    try {
        frame = WireCoding::decode<ServerFrame>(bytes);
    } catch (const DecodingError &) {
        return 0;
    }
    if (!(WireCoding::decode<ServerFrame>(WireCoding::encode(frame)) == frame))
        std::abort();
    return 0;
}
