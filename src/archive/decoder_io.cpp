#include "archive/decoder_io.h"

namespace ARCHIVE_DECODER_NAMESPACE {

const uint8_t* Input::Refill(const uint8_t* from) {
    uint16_t filled = 0;
    start += static_cast<uint32_t>(from - buffer);
    if (from < end) {
        filled = static_cast<uint16_t>(end - from);
        __builtin_memmove(buffer, from, filled);
    }
    while (left != 0 && filled < InputBufferSize) {
        const uint16_t room = static_cast<uint16_t>(InputBufferSize - filled);
        const uint16_t want = left < room ? static_cast<uint16_t>(left) : room;
        const uint16_t got = source->read(source->context, buffer + filled, want);
        if (got == 0 || got > want) {
            left = 0;
            break;
        }
        filled = static_cast<uint16_t>(filled + got);
        left -= got;
    }
    end = buffer + filled;
    if (left == 0) {
        for (uint16_t i = 0; i < InputMargin; ++i) {
            buffer[filled + i] = 0;
        }
        limit = end;
    } else {
        limit = end - InputMargin;
    }
    return buffer;
}

bool Input::Pass(uint32_t count) {
    while (count > static_cast<uint32_t>(end - next) && left != 0) {
        count -= static_cast<uint32_t>(end - next);
        next = Refill(end);
    }
    if (count > static_cast<uint32_t>(end - next)) {
        return false;
    }
    next += count;
    return true;
}

void Input::SkipRest() {
    while (left != 0) {
        (void)Refill(end);
    }
}

void Output::Write(const uint8_t* bytes, uint16_t count) {
    if (count != 0 && !failed && !sink->write(sink->context, bytes, count)) {
        failed = true;
    }
}

void Output::WriteWindow(const uint8_t* window, uint16_t to) {
    Write(window + from, static_cast<uint16_t>((to == 0 ? WindowSize : to) - from));
    from = to;
}

}  // namespace ARCHIVE_DECODER_NAMESPACE
