// The blocks that the programs carry between their markers, each a count byte 8 and eight
// letters: the install definition (INSTBOS1, INSTBOS2), the layout block (INSTLAY1, INSTLAY2),
// the texts blocks of the installer (INSTTXT1, INSTTXT2), of the archive program (ARCTEXT1,
// ARCTEXT2) and of the uninstaller (UNITEXT1, UNITEXT2), and the uninstaller's block (INSTUNI1,
// INSTUNI2). Each is found by its one start marker, with its end marker where the
// block's record puts it; a second start marker or a misplaced end throws std::runtime_error.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// The eight letters of a block's start and end markers.
struct BlockMarkers {
    const char* start;
    const char* end;
};
inline constexpr BlockMarkers DefinitionMarkers{"INSTBOS1", "INSTBOS2"};
inline constexpr BlockMarkers LayoutMarkers{"INSTLAY1", "INSTLAY2"};
inline constexpr BlockMarkers InstallerTextsMarkers{"INSTTXT1", "INSTTXT2"};
inline constexpr BlockMarkers ArchiveTextsMarkers{"ARCTEXT1", "ARCTEXT2"};
inline constexpr BlockMarkers UninstallMarkers{"INSTUNI1", "INSTUNI2"};
inline constexpr BlockMarkers UninstallTextsMarkers{"UNITEXT1", "UNITEXT2"};
// The signature of the uninstaller's file list behind its image.
inline constexpr char UninstallListSignature[] = "UNILIST1";
// Every marker, for the texts of a product, none of which may hold one: a program would then
// hold a marker twice, and no block of it could be found.
inline constexpr const char* AllMarkers[] = {
    DefinitionMarkers.start,   DefinitionMarkers.end,       LayoutMarkers.start,
    LayoutMarkers.end,         InstallerTextsMarkers.start, InstallerTextsMarkers.end,
    ArchiveTextsMarkers.start, ArchiveTextsMarkers.end,     UninstallMarkers.start,
    UninstallMarkers.end,      UninstallTextsMarkers.start, UninstallTextsMarkers.end,
    UninstallListSignature};

// The offset of the definition block in data (a program or a raw block); throws when there is
// none.
size_t FindDefinitionBlock(const std::vector<unsigned char>& data, const std::string& name);
// The offsets of the other blocks in a program, or std::string::npos when it has none (a raw
// definition block, or a program from before the block). A texts block's counts are each
// within its field, as the programs read the counts as they stand.
size_t FindLayoutBlock(const std::vector<unsigned char>& data, const std::string& name);
size_t FindInstallerTexts(const std::vector<unsigned char>& data, const std::string& name);
size_t FindArchiveTexts(const std::vector<unsigned char>& data, const std::string& name);
size_t FindUninstallBlock(const std::vector<unsigned char>& data, const std::string& name);
size_t FindUninstallTexts(const std::vector<unsigned char>& data, const std::string& name);
