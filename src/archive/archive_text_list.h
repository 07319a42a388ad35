// The texts the archive program says about the files it unpacks, in the order of its texts
// block: its field, the name the product file gives it, its capacity and the built-in English.
// The file's path comes after each of them but the replace question, which follows the path.
// Its listing and testing (/L, /T) speak English: they are the authors' tools.
#pragma once

// clang-format off
#define ARCHIVE_TEXTS(X)                                                                          \
    X(Extracting, "archive_extracting", 20, "Extracting ")                                        \
    X(Skipping, "archive_skipping", 20, "Skipping ")                                              \
    X(Replace, "archive_replace", 36, " exists. Replace it (Y/N)? ")                              \
    X(DamagedArchive, "archive_damaged", 32, "Damaged archive: ")                                 \
    X(DiskFull, "archive_disk_full", 24, "Disk full: ")                                           \
    X(CannotWrite, "archive_cannot_write", 28, "Cannot write ")                                   \
    X(CannotRead, "archive_cannot_read", 36, "Cannot read the archive at ")                       \
    X(CannotCreate, "archive_cannot_create", 28, "Cannot create ")                                \
    X(CannotOpen, "archive_cannot_open", 28, "Cannot open ")
// clang-format on
