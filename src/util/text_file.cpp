#include "util/text_file.h"

#include "platform/dos_files.h"
#include "platform/machine.h"

namespace {

constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t EndOfFileMark = 0x1A;

void Check(platform::DosError error) {
    if (error != platform::DosOk) {
        platform::FatalIoError(error);
    }
}

// The next character without taking it; false at the end of the text.
bool Peek(TextFile& file, uint8_t* ch) {
    if (file.ended) {
        return false;
    }
    if (file.position >= file.filled) {
        Check(platform::DosRead(file.handle, file.buffer, sizeof file.buffer, &file.filled));
        file.position = 0;
        if (file.filled == 0) {
            file.ended = true;
            return false;
        }
    }
    if (file.buffer[file.position] == EndOfFileMark) {
        file.ended = true;
        return false;
    }
    *ch = file.buffer[file.position];
    return true;
}

}  // namespace

namespace {

void Open(TextFile& file) {
    Check(platform::DosOpen(file.path, platform::OpenRead, &file.handle));
    file.position = 0;
    file.filled = 0;
    file.ended = false;
}

}  // namespace

void OpenTextFile(TextFile& file, const Text& name) {
    name.CopyTo(file.path, sizeof file.path);
    Open(file);
}

Text ReadTextLine(TextFile& file, int capacity) {
    Text line;
    uint8_t ch = 0;
    while (Peek(file, &ch)) {
        ++file.position;
        if (ch == CarriageReturn) {
            if (Peek(file, &ch) && ch == LineFeed) {
                ++file.position;
            }
            break;
        }
        if (line.Length() < capacity) {
            line.Append(ch);
        }
    }
    return line;
}

bool AtEndOfText(TextFile& file) {
    uint8_t ch = 0;
    return !Peek(file, &ch);
}

void RewindTextFile(TextFile& file) {
    CloseTextFile(file);
    Open(file);
}

void CloseTextFile(TextFile& file) { Check(platform::DosClose(file.handle)); }
