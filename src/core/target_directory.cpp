#include "core/target_directory.h"

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit_field.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "util/path.h"
#include "util/text.h"

namespace {

constexpr char TargetArea[] = "TARGET";

// The message, with the directory it names (none: nullptr), cut where the screen ends.
bool Refuse(TextId message, const Text* directory = nullptr) {
    Text text = FilledText(message, directory, nullptr);
    text.Truncate(76);
    ErrorBox(text, TargetArea);
    return false;
}

}  // namespace

Text EntryDirectory(int n) {
    Text path = CoreState.TargetDirectory;
    StripBlanks(path);
    if (path.Last() == '\\') {
        path.Truncate(path.Length() - 1);
    }
    if (n > 0 && !IsBlank(Definition.File(n).SubDirectory)) {
        path.Append('\\');
        AppendWithoutBlanks(path, Definition.File(n).SubDirectory);
    }
    return path;
}

void AskTargetDirectory(int usedEntries) {
    DrawInstallHeader();
    // The field has as many positions as the header shows: nothing typed lies out of sight.
    Text picture;
    AppendRepeated(picture, ScreenState.HeaderRoom, 'U');
    for (;;) {
        EditField(static_cast<uint8_t>(ScreenState.HeaderLength + 3), 3, CoreState.TargetDirectory,
                  FieldCharacter, picture, ScreenState.HeaderRoom, Definition.HighlightColour);
        if (KeyState.LastExitKey == Key::Esc) {
            return;
        }
        StripBlanks(CoreState.TargetDirectory);
        PadText(CoreState.TargetDirectory, 60, true);
        ShowTarget();
        if (CheckTarget(CoreState.TargetDirectory) && PrepareDirectories(usedEntries)) {
            return;
        }
        RemoveMadeDirectories(0);
        // What another try makes is counted anew.
        CoreState.DirectoriesMade = {};
    }
}

bool CheckTarget(const Text& path) {
    Text p = path;
    StripBlanks(p);
    if (p.Length() < 3) {
        return Refuse(TextId::PathTooShort);
    }
    if (p.Length() == 3 && p.At(1) == ':' && p.At(2) == '\\') {
        if (!DirectoryExists(p)) {
            return Refuse(TextId::InvalidDrive);
        }
        int defaultLength = 0;
        for (int i = 0; i < Definition.DefaultDirectory.Length(); ++i) {
            defaultLength += Definition.DefaultDirectory.chars[i] != Blank ? 1 : 0;
        }
        if (defaultLength > 3) {
            return AskYesNo(Filled(TextId::RootQuestion), 'N', 16, Definition.MainColour);
        }
        return true;
    }
    MakeFullPath(p);
    // DOS would make a name that is too long under a shorter one.
    if (!ValidPathNames(p)) {
        return Refuse(TextId::BadName, &p);
    }
    if (FileExists(p)) {
        return Refuse(TextId::FileExists);
    }
    if (DirectoryExists(p)) {
        ClearBlock(Definition.MainColour, 5, 7, 70,
                   static_cast<uint8_t>(CountUsed(ListContactLines) + 2));
        return AskYesNo(Filled(TextId::DirectoryExists), 'Y', 10, Definition.MainColour);
    }
    // A new one is made with the entries' directories.
    return DriveAccessible(p) ? true : Refuse(TextId::InvalidPath);
}

bool PrepareDirectories(int usedEntries) {
    for (int n = 0; n <= usedEntries; ++n) {
        Text directory = EntryDirectory(n);
        // A drive root (C: for the target, C:\ below it) is there.
        if (directory.Length() > (n == 0 ? 2 : 3)) {
            if (!ValidPathNames(directory)) {
                return Refuse(TextId::BadName, &directory);
            }
            uint8_t made = 0;
            if (!MakeDirectories(directory, made)) {
                return Refuse(TextId::CannotCreate, &directory);
            }
            CoreState.DirectoriesMade[n] =
                static_cast<uint8_t>(CoreState.DirectoriesMade[n] + made);
        }
    }
    return true;
}

void RemoveMadeDirectories(int first) {
    // The deepest first: a later entry's directory may lie in an earlier one's.
    for (int n = FileEntryCount; n >= first; --n) {
        if (CoreState.DirectoriesMade[n] != 0) {
            Text directory = EntryDirectory(n);
            RemoveDirectories(directory, CoreState.DirectoriesMade[n]);
        }
    }
}
