// The texts the uninstaller shows, in the order of its texts block: its field, the name the
// product file gives it, its capacity, its room (the columns its screen has for it once its
// value is in; 0: a message whose value can make it longer than a row, which has no rule), the
// value it takes and the built-in English. Byte 1 of a text stands for its value
// (filled_text.h).
#pragma once

#include "util/filled_text.h"

// The end of the lines that the start-up prints through DOS on a PC the program cannot run on.
#define UNINSTALL_DOS_LINE_END "\r\n$"

// clang-format off
#define UNINSTALL_TEXTS(X)                                                                        \
    X(NeedsProcessor, "uninstall_needs_processor", 72, 79, "",                                    \
      "This program needs an 80386 or later processor." UNINSTALL_DOS_LINE_END)                   \
    X(NeedsDos, "uninstall_needs_dos", 60, 79, "",                                                \
      "This program needs DOS 3.0 or later." UNINSTALL_DOS_LINE_END)                              \
    X(Yes, "uninstall_yes", 6, 6, "", "Yes")                                                      \
    X(No, "uninstall_no", 6, 6, "", "No ")                                                        \
    X(NoRecord, "uninstall_no_record", 70, 0, "directory",                                        \
      "There is no record of an installation in " TEXT_VALUE_1 ".")                               \
    X(Damaged, "uninstall_damaged", 70, 0, "record",                                              \
      "The record " TEXT_VALUE_1 " is damaged: nothing was changed.")                             \
    X(Question, "uninstall_question", 60, 60, "title",                                            \
      "Remove " TEXT_VALUE_1 " from your computer?")                                              \
    X(Target, "uninstall_target", 40, 66, "directory", "Installed in " TEXT_VALUE_1)              \
    X(Files, "uninstall_files", 40, 66, "count", "Files to remove: " TEXT_VALUE_1)                \
    X(Directories, "uninstall_directories", 40, 66, "count",                                      \
      "Directories to remove: " TEXT_VALUE_1)                                                     \
    X(Lines, "uninstall_lines", 40, 66, "system", TEXT_VALUE_1 ": the lines it added")             \
    X(PathEntry, "uninstall_path_entry", 30, 66, "", " and its PATH entry")                       \
    X(Kept, "uninstall_kept", 60, 66, "", "Kept, changed since it was installed:")                \
    X(More, "uninstall_more", 30, 66, "count", "and " TEXT_VALUE_1 " more")                       \
    X(RestartQuestion, "uninstall_restart_question", 60, 60, "", "Restart your computer now?")    \
    X(Removed, "uninstall_removed", 70, 78, "title", TEXT_VALUE_1 " has been removed.")
// clang-format on
