// The images of a product that ships as one folder: a ZIP of the folder for a download, an
// ISO 9660 image for a CD-ROM; and an ISO image's files, for a run from it.
#pragma once

#include <filesystem>
#include <string>

// DIR/PRODUCT.ZIP of the folder's files, under their DOS names (in code page 437) with their DOS
// time stamps.
void WriteZip(const std::filesystem::path& folder, const std::filesystem::path& zip);
// An ISO 9660 image of the folder's files with level 1 names (8.3) of the characters of DOS
// names (ASCII: the folder holds no other), made by xorriso; volume
// (the product's label) names it when not empty.
void WriteIso(const std::filesystem::path& folder, const std::filesystem::path& iso,
              const std::string& volume);
// Whether the file opens as an ISO 9660 image does (its first volume descriptor).
bool IsIsoImage(const std::filesystem::path& file);
// The files and folders of an ISO 9660 image, copied into folder by xorriso's osirrox; an image
// that holds links or special files is refused.
void ReadIso(const std::filesystem::path& iso, const std::filesystem::path& folder);
