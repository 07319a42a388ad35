#include "toolkit/startup.h"

#include "platform/dos_process.h"
#include "toolkit/cursor.h"
#include "toolkit/keyboard.h"
#include "toolkit/mouse.h"
#include "toolkit/screen_rows.h"
#include "util/path.h"
#include "util/text.h"

constinit ProgramStateRecord ProgramState;

namespace {

constexpr uint8_t Backslash = '\\';

// Drive letter first, the drive's current directory for a name without a leading backslash,
// capitals, and "." and ".." resolved.
Text ExpandProgramName(const Text& name) {
    Text full;
    Text rest = name;
    if (name.At(1) == ':') {
        const uint8_t letter = name.At(0);
        full.Append(letter >= 'a' && letter <= 'z' ? static_cast<uint8_t>(letter - 32) : letter);
        full.Append(':');
        rest.DeleteAt(0, 2);
    } else {
        full.Append(CurrentDirectoryOf(0).At(0));
        full.Append(':');
    }
    if (rest.At(0) != Backslash) {
        Text current = CurrentDirectoryOf(static_cast<uint8_t>(full.At(0) - 64));
        current.DeleteAt(0, 2);
        if (current.Last() != Backslash) {
            current.Append(Backslash);
        }
        current.Append(rest);
        rest = current;
    }
    // Components are laid out again from the root, "." dropped and ".." taking one back.
    Text result = full;
    rest.Append(Backslash);
    int start = 0;
    while (start < rest.Length()) {
        const int end = rest.Find(Backslash, start);
        const Text component = SubText(rest, start, end - start);
        start = end + 1;
        if (component.IsEmpty() || component.Equals(".")) {
            continue;
        }
        if (component.Equals("..")) {
            const int cut = result.FindLast(Backslash);
            if (cut > 2) {
                result.Truncate(cut);
            } else {
                result.Truncate(2);
            }
            continue;
        }
        result.Append(Backslash);
        result.Append(component);
    }
    for (int i = 0; i < result.Length(); ++i) {
        const uint8_t ch = result.At(i);
        if (ch >= 'a' && ch <= 'z') {
            result.Put(i, static_cast<uint8_t>(ch - 32));
        }
    }
    return result;
}

}  // namespace

void LocateProgram() {
    char name[80] = {};
    if (platform::DosGetVersion().major >= 3 && platform::DosGetProgramName(name, sizeof name)) {
        ProgramState.ProgramPath = ExpandProgramName(Text(name));
    } else {
        Text path = CountedString<79>(CurrentDirectoryOf(0));
        path.Append("\\UNKNOWN.EXE");
        // A root gives C:\ and then the appended backslash.
        if (path.At(2) == Backslash && path.At(3) == Backslash) {
            path.DeleteAt(2);
        }
        ProgramState.ProgramPath = path;
    }
    const Text path = ProgramState.ProgramPath;
    int cut = path.Length() - 1;
    while (cut >= 0 && path.At(cut) != Backslash && path.At(cut) != ':') {
        --cut;
    }
    ProgramState.ProgramDirectory = SubText(path, 0, cut + 1);
}

void ToolkitStartup() {
    // Before the cursor is read and the mouse driver reset: both then know the 25 rows.
    UseTwentyFiveRows();
    LocateProgram();
    KeyState.EnhancedKeyboard = DetectEnhancedKeyboard();
    CursorState.InsertMode = false;
    CursorControl(CursorRead, CursorState.StartCursor);
    CursorState.NormalCursor = CursorState.StartCursor;
    CursorState.InsertCursor = CursorState.StartCursor;
    CursorState.InsertCursor.startLine = 0;
    CursorState.HiddenCursor = CursorState.StartCursor;
    CursorState.HiddenCursor.startLine =
        static_cast<uint8_t>(CursorState.HiddenCursor.startLine | 0x30);
    KeyState.ExtendedKey = false;
    MouseState.MousePresent = DetectMouse();
    if (MouseState.MousePresent) {
        SetMouseSpeed(40, 40);
        PlaceMouse(MouseRestColumn, MouseRestRow);
    }
}
