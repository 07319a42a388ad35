// A drive with less free space than DOSBox gives a mapped folder (it reports free space in steps
// of about 1 MB and never fills a folder up): the folder's files in a FAT image with just that
// much room, which DOSBox mounts and fills as a real disk; afterwards what DOS changed goes back
// into the folder. Made and read with mtools.
#pragma once

#include <cstdint>
#include <filesystem>

// DOSBox reports the free space of "mount -freesize N" as N times 127 clusters of 8 KB.
constexpr int64_t DosboxFreeUnit = 127 * 8192;

// The image of the folder's files with freeBytes of room (rounded up to whole 512-byte
// clusters). Throws std::runtime_error when the files and the room do not fit a FAT12 image.
void MakeDriveImage(const std::filesystem::path& folder, int64_t freeBytes,
                    const std::filesystem::path& image);

// The folder holds what the image holds: only what DOS made, changed or removed is written; every
// other host file stays exactly as it was (bytes, mode, links, name).
void ReadDriveImage(const std::filesystem::path& image, const std::filesystem::path& folder);
