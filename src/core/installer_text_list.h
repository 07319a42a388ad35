// Every text the installer shows that does not come from the install definition, in the order
// of the texts block: its field, the name the product file gives it, its capacity (the bytes
// it may take in the block), its room (the columns its screen has for it once its values are
// in), the values it takes, in the order of their bytes, and the built-in English.
//
// In a text, byte 1 stands for its first value and byte 2 for its second; in a status line,
// byte 3 ends the label that blinks. setup86 writes them as {file}, {disk}, ... and
// {blink}..{/blink}, pads the labels of Yes and No with blanks to the same width, and ends the
// start-up's lines for DOS.
#pragma once

#include <cstdint>

#include "util/filled_text.h"

// The value bytes are filled_text.h's; the status line's byte, as a character to write into
// the English below and as a value for the code.
#define TEXT_BLINK_END "\x03"
constexpr uint8_t TextBlinkEnd = TEXT_BLINK_END[0];
// The end of the lines that the start-up prints through DOS on a PC the installer cannot run
// on: the line's end and the "$" that ends a text for DOS.
#define TEXT_DOS_LINE_END "\r\n$"

// clang-format off
#define INSTALLER_TEXTS(X)                                                                        \
    X(NeedsProcessor, "needs_processor", 72, 79, "",                                              \
      "This program needs an 80386 or later processor." TEXT_DOS_LINE_END)                        \
    X(NeedsDos, "needs_dos", 60, 79, "", "This program needs DOS 3.0 or later." TEXT_DOS_LINE_END) \
    X(Installing, "installing", 32, 57, "title,drive",                                            \
      "Installing " TEXT_VALUE_1 " from " TEXT_VALUE_2 ": to ")                                   \
    X(AbortedByOperator, "aborted_by_operator", 60, 78, "",                                       \
      "Installation Aborted by Operator - Press any Key")                                         \
    X(InstallComplete, "install_complete", 60, 78, "",                                            \
      "Installation Complete - Press any key to continue")                                        \
    X(NoFiles, "no_files", 60, 78, "", "No Executable Files to Copy - Installation Aborted")      \
    X(SpaceShort, "space_short", 48, 78, "needed,free",                                           \
      "Needs " TEXT_VALUE_1 " bytes - only " TEXT_VALUE_2 " available")                           \
    X(DecompressFailed, "decompress_failed", 68, 78, "",                                          \
      " Fatal Error During Decompression. CONSULT YOUR SUPPLIER !!. ")                            \
    X(DiskFull, "disk_full", 64, 78, "", " Disk Full During Decompression - Installation Aborted ") \
    X(ChangeDirectory, "change_directory", 48, 60, "", "Change To Application Directory?")        \
    X(RebootQuestion, "reboot_question", 40, 60, "", "Reboot your Computer System ?")             \
    X(UpdateQuestion, "update_question", 32, 60, "file", "Update your " TEXT_VALUE_1 "?")         \
    X(RootQuestion, "root_question", 44, 60, "", "Install in root directory?")                    \
    X(DirectoryExists, "directory_exists", 60, 60, "",                                            \
      "Directory of this name already exists. Continue?")                                         \
    X(PathTooShort, "path_too_short", 32, 76, "", "Invalid Path")                                 \
    X(InvalidDrive, "invalid_drive", 32, 76, "", "Invalid Drive")                                 \
    X(InvalidPath, "invalid_path", 32, 76, "", "Invalid path")                                    \
    X(FileExists, "file_exists", 48, 76, "", "A File of this name exists!")                       \
    X(BadName, "bad_name", 40, 76, "directory", "Error - " TEXT_VALUE_1 " is not a valid DOS name") \
    X(CannotCreate, "cannot_create", 44, 76, "file", "Error - Cannot create " TEXT_VALUE_1)       \
    X(PathFull, "path_full", 40, 76, "directory", "Not added to the full PATH line: " TEXT_VALUE_1) \
    X(NoBatchFile, "no_batch_file", 40, 76, "file", "Error - " TEXT_VALUE_1 " is not a batch file") \
    X(InSource, "in_source", 40, 76, "file", "Error - " TEXT_VALUE_1 " is on the source disk")     \
    X(SharedBackup, "shared_backup", 44, 76, "file",                                              \
      "Error - " TEXT_VALUE_1 ": its backup name is taken")                                       \
    X(CannotCopy, "cannot_copy", 44, 76, "file", "Error - Cannot copy " TEXT_VALUE_1)             \
    X(NotFound, "not_found", 44, 76, "file,folder",                                               \
      "Error - " TEXT_VALUE_1 " not found in " TEXT_VALUE_2)                                      \
    X(Damaged, "damaged", 44, 76, "file,disk",                                                    \
      "Error - " TEXT_VALUE_1 " is damaged (Disk " TEXT_VALUE_2 ")")                              \
    X(PartMissing, "part_missing", 32, 76, "file", "File not found : " TEXT_VALUE_1)              \
    X(SplitInvalid, "split_invalid", 44, 76, "", "Invalid file format for \"split\" file")        \
    X(RemoveDisk, "remove_disk", 44, 76, "disk,drive",                                            \
      "Remove Disk " TEXT_VALUE_1 " from Drive " TEXT_VALUE_2)                                    \
    X(PlaceDisk, "place_disk", 44, 76, "disk,drive",                                              \
      "Place Disk " TEXT_VALUE_1 " in Drive " TEXT_VALUE_2)                                       \
    X(WrongDisk, "wrong_disk", 32, 76, "disk,title",                                              \
      "This is not Disk " TEXT_VALUE_1 " of " TEXT_VALUE_2)                                       \
    X(InsertDisk, "insert_disk", 52, 74, "path,disk",                                             \
      "Insert disk containing " TEXT_VALUE_1 "  (Disk:" TEXT_VALUE_2 ")")                         \
    X(Loading, "loading", 40, 47, "file,drive",                                                   \
      " Loading " TEXT_BLINK_END TEXT_VALUE_1 " from drive " TEXT_VALUE_2 "   ...")               \
    X(Decompressing, "decompressing", 36, 47, "file",                                             \
      " Decompressing " TEXT_BLINK_END "File " TEXT_VALUE_1)                                      \
    X(Erasing, "erasing", 36, 47, "file", " Erasing " TEXT_BLINK_END "Archive File " TEXT_VALUE_1) \
    X(CopyingParts, "copying_parts", 36, 39, "file",                                              \
      " Copying" TEXT_BLINK_END " \"Concat\" Files " TEXT_VALUE_1)                                \
    X(Joining, "joining", 36, 39, "", " Concatenating Files")                                     \
    X(AllInstalled, "all_installed", 44, 47, "", "       All Files Successfully Installed")       \
    X(OpenDoor, "open_door", 72, 76, "",                                                          \
      "Open the Diskette Door - a key restarts, Esc returns to DOS")                              \
    X(Yes, "yes", 6, 6, "", "Yes")                                                                \
    X(No, "no", 6, 6, "", "No ")
// clang-format on
