// The install definition: everything that makes one installation differ from another, as one
// block of 7,597 bytes in the program's initialised data between the markers "INSTBOS1" and
// "INSTBOS2". It is read in place; only DefaultDirectory and a joined entry's FileName change,
// in memory.
#pragma once

#include <cstddef>
#include <cstdint>

#include "util/counted_string.h"

// Flags are 'Y' for yes; every other value, also 'y', means no.
constexpr uint8_t FlagYes = 'Y';
// Entry kinds; compared exactly, so 's' and 'e' only copy.
constexpr uint8_t KindArchive = 'S';
constexpr uint8_t KindExecute = 'E';

struct FileEntry {
    CountedString<12> FileName;      // in the root of the source diskette; blank: empty entry
    CountedString<40> SubDirectory;  // below the target directory; blank: the target itself
    CountedString<40> Question;      // Yes/No question, or kind 'E': the program's parameters
    uint8_t Kind;
};
static_assert(sizeof(FileEntry) == 96);

// Eight lines, numbered 1 to 8.
template <int Width>
struct LineList {
    CountedString<Width> lines[8];
    const CountedString<Width>& Line(int number) const { return lines[number - 1]; }
};
using SettingLines = LineList<40>;
using MessageLines = LineList<60>;
static_assert(sizeof(SettingLines) == 328);
static_assert(sizeof(MessageLines) == 488);

constexpr int FileEntryCount = 50;

struct InstallDefinition {
    CountedString<8> StartMarker;
    CountedString<8> DecompressorName;
    CountedString<30> ProductTitle;
    CountedString<40> DefaultDirectory;
    FileEntry Files[FileEntryCount];
    CountedString<8> SpaceNeeded;
    uint8_t RemarkOldLines;
    SettingLines AutoexecLines;
    uint8_t AddToPath;
    MessageLines AutoexecNote;
    SettingLines ConfigLines;
    CountedString<5> FilesMinimum;
    CountedString<5> BuffersMinimum;
    MessageLines ConfigNote;
    MessageLines ContactLines;
    uint8_t OfferReboot;
    MessageLines RebootNote;
    CountedString<60> FooterLine;
    uint8_t MainColour;
    uint8_t BoxColour;
    uint8_t StatusColour;
    uint8_t MessageColour;
    uint8_t HighlightColour;
    CountedString<8> EndMarker;

    // Entry n, 1 to 50.
    FileEntry& File(int n) { return Files[n - 1]; }
    const FileEntry& File(int n) const { return Files[n - 1]; }
};

constexpr size_t DefinitionSize = 7597;
static_assert(sizeof(InstallDefinition) == DefinitionSize);
static_assert(offsetof(InstallDefinition, DecompressorName) == 0x0009);
static_assert(offsetof(InstallDefinition, ProductTitle) == 0x0012);
static_assert(offsetof(InstallDefinition, DefaultDirectory) == 0x0031);
static_assert(offsetof(InstallDefinition, Files) == 0x005A);
static_assert(offsetof(InstallDefinition, SpaceNeeded) == 0x131A);
static_assert(offsetof(InstallDefinition, RemarkOldLines) == 0x1323);
static_assert(offsetof(InstallDefinition, AutoexecLines) == 0x1324);
static_assert(offsetof(InstallDefinition, AddToPath) == 0x146C);
static_assert(offsetof(InstallDefinition, AutoexecNote) == 0x146D);
static_assert(offsetof(InstallDefinition, ConfigLines) == 0x1655);
static_assert(offsetof(InstallDefinition, FilesMinimum) == 0x179D);
static_assert(offsetof(InstallDefinition, BuffersMinimum) == 0x17A3);
static_assert(offsetof(InstallDefinition, ConfigNote) == 0x17A9);
static_assert(offsetof(InstallDefinition, ContactLines) == 0x1991);
static_assert(offsetof(InstallDefinition, OfferReboot) == 0x1B79);
static_assert(offsetof(InstallDefinition, RebootNote) == 0x1B7A);
static_assert(offsetof(InstallDefinition, FooterLine) == 0x1D62);
static_assert(offsetof(InstallDefinition, MainColour) == 0x1D9F);
static_assert(offsetof(InstallDefinition, HighlightColour) == 0x1DA3);
static_assert(offsetof(InstallDefinition, EndMarker) == 0x1DA4);

// The definition the program carries, with its stored values at start.
extern InstallDefinition Definition;

// The lists that CountUsed counts.
constexpr uint8_t ListFiles = 1;
constexpr uint8_t ListAutoexecLines = 2;
constexpr uint8_t ListConfigLines = 3;
constexpr uint8_t ListContactLines = 4;
constexpr uint8_t ListAutoexecNote = 5;
constexpr uint8_t ListConfigNote = 6;
constexpr uint8_t ListRebootNote = 7;

// The number of the list's last non-blank entry or line; 0 when all are blank or for an
// unknown list.
uint8_t CountUsed(uint8_t list);
