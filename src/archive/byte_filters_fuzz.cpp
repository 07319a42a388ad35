// The filters on arbitrary bytes: undone in pieces of any size, each gives back the bytes it
// was applied to.
#include <string>

#include "archive/byte_filters.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzInput input(data, size);
    const auto filter = static_cast<uint8_t>(input.Byte() % archive::FilterCount);
    const uint16_t piece = static_cast<uint16_t>(input.Byte() % 64 + 1);
    const std::string original = input.Rest();
    std::string bytes = original;
    auto* at = reinterpret_cast<uint8_t*>(bytes.data());
    archive::ApplyFilter(filter, at, bytes.size());
    archive::FilterState state{filter, 0, 0, 0};
    for (size_t done = 0; done < bytes.size(); done += piece) {
        const size_t count = bytes.size() - done < piece ? bytes.size() - done : piece;
        archive::Unfilter(state, at + done, static_cast<uint16_t>(count));
    }
    FUZZ_CHECK(bytes == original);
    return 0;
}
