#include "core/target_directory.h"

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "platform/dos_files.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"
#include "toolkit/edit_field.h"
#include "toolkit/keyboard.h"
#include "util/dos_call.h"
#include "util/path.h"
#include "util/text.h"

namespace {

constexpr char TargetArea[] = "TARGET";

bool Refuse(TextId message) {
    ErrorBox(Filled(message), TargetArea);
    return false;
}

// The directory of entry n below the target, spaces removed.
Text EntryDirectory(int n) {
    Text path = CoreState.TargetDirectory;
    path.Append('\\');
    path.Append(Definition.File(n).SubDirectory);
    StripBlanks(path);
    return path;
}

}  // namespace

void AskTargetDirectory() {
    DrawInstallHeader();
    for (;;) {
        EditField(static_cast<uint8_t>(ScreenState.HeaderLength + 3), 3, CoreState.TargetDirectory,
                  FieldCharacter, "40U", ScreenState.HeaderRoom, Definition.HighlightColour);
        if (KeyState.LastExitKey == Key::Esc || CheckTarget(CoreState.TargetDirectory)) {
            return;
        }
    }
}

bool CheckTarget(const Text& path) {
    Text p = path;
    StripBlanks(p);
    if (p.Length() < 3) {
        return Refuse(TextId::PathTooShort);
    }
    if (p.Length() == 3 && p.At(1) == ':' && p.At(2) == '\\') {
        p.Append("*.*");
        platform::DosFindData found;
        const platform::DosError error =
            platform::DosFindFirst(DosPath(p).text, platform::AttrDirectory, &found);
        if (error != platform::DosOk && error != platform::DosNoMoreFiles) {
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
    const platform::DosError result = platform::DosMakeDirectory(DosPath(p).text);
    if (result == platform::DosOk) {
        return true;
    }
    if (result == platform::DosPathNotFound) {
        if (DriveAccessible(p) && ValidPathNames(p)) {
            return true;
        }
        return Refuse(TextId::InvalidPath);
    }
    if (result == platform::DosAccessDenied) {
        if (FileExists(p)) {
            return Refuse(TextId::FileExists);
        }
        ClearBlock(Definition.MainColour, 5, 7, 70,
                   static_cast<uint8_t>(CountUsed(ListContactLines) + 2));
        return AskYesNo(Filled(TextId::DirectoryExists), 'Y', 10,
                        Definition.MainColour);
    }
    return Refuse(TextId::InvalidPath);
}

bool PrepareDirectories(int usedEntries) {
    StripBlanks(CoreState.TargetDirectory);
    if (!CoreState.TargetDirectory.IsEmpty() && CoreState.TargetDirectory.Last() == '\\') {
        CoreState.TargetDirectory.Truncate(CoreState.TargetDirectory.Length() - 1);
    }
    bool ok = true;
    for (int n = 1; n <= usedEntries && ok; ++n) {
        const Text directory = EntryDirectory(n);
        ok = directory.Length() > 3 ? ValidPathNames(directory) : true;
    }
    if (ok) {
        for (int n = 1; n <= usedEntries; ++n) {
            Text directory = EntryDirectory(n);
            if (directory.Length() > 3) {
                MakeDirectories(directory);
            }
        }
    }
    return ok;
}
