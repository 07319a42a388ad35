#include "toolkit/startup.h"

#include "platform/dos_files.h"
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

uint8_t Upper(uint8_t ch) {
    return ch >= 'a' && ch <= 'z' ? static_cast<uint8_t>(ch - 32) : ch;
}

// Drive letter first, the drive's current directory for a name without a leading backslash,
// capitals, and "." and ".." resolved.
Text ExpandProgramName(const Text& name) {
    Text rest = name;
    if (rest.At(1) != ':') {
        rest.InsertAt(0, ':');
        rest.InsertAt(0, static_cast<uint8_t>(platform::DosCurrentDrive() + 64));
    }
    if (rest.At(2) != Backslash) {
        Text current = CurrentDirectoryOf(static_cast<uint8_t>(Upper(rest.At(0)) - 64));
        current.Append(Backslash);
        current.Append(SubText(rest, 2, rest.Length()));
        rest = current;
    }
    // Components are laid out again from the root, "." dropped and ".." taking one back.
    Text result = SubText(rest, 0, 2);
    rest.Append(Backslash);
    int start = 2;
    while (start < rest.Length()) {
        const int end = rest.Find(Backslash, start);
        const Text component = SubText(rest, start, end - start);
        start = end + 1;
        if (component.IsEmpty() || component.Equals(".")) {
            continue;
        }
        if (component.Equals("..")) {
            const int cut = result.FindLast(Backslash);
            result.Truncate(cut > 2 ? cut : 2);
            continue;
        }
        result.Append(Backslash);
        result.Append(component);
    }
    for (int i = 0; i < result.Length(); ++i) {
        result.Put(i, Upper(result.At(i)));
    }
    return result;
}

}  // namespace

void LocateProgram() {
    char name[80] = {};
    if (platform::DosGetProgramName(name, sizeof name)) {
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
