/*
 * Reads and writes text files through a 512-byte buffer in each record. All reading looks at the
 * next character first, which refills the buffer when needed, and then moves the position past it
 * as a separate step. Once the end is met it stays met until the file is opened again. Written
 * bytes gather in the buffer and reach DOS when it is full or the writer is closed, so a writer
 * must be closed for its last bytes to be kept.
 */
#include "util/text_file.h"

#include "platform/dos_files.h"
#include "platform/machine.h"
#include "util/dos_call.h"

namespace {

constexpr uint8_t CarriageReturn = 0x0D;
constexpr uint8_t LineFeed = 0x0A;
constexpr uint8_t EndOfFileMark = 0x1A;
constexpr uint16_t DiskWriteError = 101;

// The next character without taking it; false at the end of the text.
bool Peek(TextFile& file, uint8_t* ch) {
    if (file.ended) {
        return false;
    }
    // Opening sets both to 0, so the first look at a file reads its first block.
    if (file.position >= file.filled) {
        CheckDos(platform::DosRead(file.handle, file.buffer, sizeof file.buffer, &file.filled));
        file.position = 0;
        // A successful read of no bytes is how DOS reports the end of the file.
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

// Takes the line end that ch starts (CR, CR LF or LF); false when ch starts none.
bool TakeLineEnd(TextFile& file, uint8_t ch) {
    if (ch == CarriageReturn) {
        ++file.position;
        // Peek may refill the buffer here, so a CR LF pair split between two blocks still counts
        // as one line end.
        if (Peek(file, &ch) && ch == LineFeed) {
            ++file.position;
        }
        return true;
    }
    // Files edited on other systems end their lines with LF alone.
    if (ch == LineFeed) {
        ++file.position;
        return true;
    }
    return false;
}

void Open(TextFile& file) {
    CheckDos(platform::DosOpen(file.path.text, platform::OpenRead, &file.handle));
    file.position = 0;
    file.filled = 0;
    file.ended = false;
}

}  // namespace

void OpenTextFile(TextFile& file, const Text& name) {
    file.path = name;
    Open(file);
}

// After a failure only the path has been set, and the file must not be read or closed.
bool TryOpenTextFile(TextFile& file, const Text& name) {
    file.path = name;
    if (platform::DosOpen(file.path.text, platform::OpenRead, &file.handle) != platform::DosOk) {
        return false;
    }
    file.position = 0;
    file.filled = 0;
    file.ended = false;
    return true;
}

Text ReadLineHead(TextFile& file, bool* continues) {
    Text line;
    uint8_t ch = 0;
    *continues = false;
    while (Peek(file, &ch)) {
        if (TakeLineEnd(file, ch)) {
            return line;
        }
        // The line end is tested first, so a line of exactly 255 characters is complete; the 256th
        // character of a longer one stays untaken for the next call.
        if (line.Length() == Text::Capacity) {
            *continues = true;
            return line;
        }
        ++file.position;
        line.Append(ch);
    }
    return line;
}

// Call it only when ReadLineHead reported more, or the next line is copied instead. A rest of 600
// characters goes in pieces of 255, 255 and 90. The line end is taken but not written, which
// leaves EndLine to the caller.
uint8_t CopyLineRest(TextFile& file, TextWriter& writer) {
    uint8_t last = 0;
    bool continues = true;
    while (continues) {
        const Text piece = ReadLineHead(file, &continues);
        WriteText(writer, piece);
        if (!piece.IsEmpty()) {
            last = piece.Last();
        }
    }
    return last;
}

void SkipLineRest(TextFile& file) {
    uint8_t ch = 0;
    // The test itself takes the line end, so the loop stops at the start of the next line.
    while (Peek(file, &ch) && !TakeLineEnd(file, ch)) {
        ++file.position;
    }
}

void ReadTextLine(TextFile& file, Text& line, int capacity) {
    bool continues = false;
    // Named, so that the frame needs no realigning (see Text).
    const Text head = ReadLineHead(file, &continues);
    line = head;
    // Without this test a line that ended within the head would cost the following line.
    if (continues) {
        SkipLineRest(file);
    }
    line.Truncate(capacity);
}

// May read from the file to find out. An empty line and the end of the text both read as an empty
// text, so this tells them apart.
bool AtEndOfText(TextFile& file) {
    uint8_t ch = 0;
    return !Peek(file, &ch);
}

void RewindTextFile(TextFile& file) {
    CloseTextFile(file);
    Open(file);
}

void CloseTextFile(TextFile& file) {
    CheckDos(platform::DosClose(file.handle));
}

namespace {

void Flush(TextWriter& writer) {
    uint16_t written = 0;
    CheckDos(platform::DosWrite(writer.handle, writer.buffer, writer.used, &written));
    // DOS reports a full disk as a successful write of fewer bytes than asked.
    if (written < writer.used) {
        platform::FatalIoError(DiskWriteError);
    }
    writer.used = 0;
}

}  // namespace

uint16_t CreateTextWriter(TextWriter& writer, const char* name) {
    writer.used = 0;
    return platform::DosCreate(name, 0, &writer.handle);
}

void WriteBytes(TextWriter& writer, const uint8_t* bytes, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) {
        // The buffer is emptied only when another byte needs room: of 600 bytes, 512 are written
        // here and 88 wait.
        if (writer.used == sizeof writer.buffer) {
            Flush(writer);
        }
        writer.buffer[writer.used++] = bytes[i];
    }
}

void WriteText(TextWriter& writer, const Text& text) {
    WriteBytes(writer, text.chars, static_cast<uint16_t>(text.Length()));
}

void WriteText(TextWriter& writer, const char* text) {
    uint16_t length = 0;
    while (text[length] != 0) {
        ++length;
    }
    WriteBytes(writer, reinterpret_cast<const uint8_t*>(text), length);
}

void EndLine(TextWriter& writer) {
    const uint8_t lineEnd[2] = {CarriageReturn, LineFeed};
    WriteBytes(writer, lineEnd, 2);
}

void WriteTextLine(TextWriter& writer, const Text& text) {
    WriteText(writer, text);
    EndLine(writer);
}

void CloseTextWriter(TextWriter& writer) {
    // The buffered bytes need the handle, so they go out before it is closed.
    Flush(writer);
    CheckDos(platform::DosClose(writer.handle));
}
