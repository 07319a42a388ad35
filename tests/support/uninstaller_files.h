// What the uninstaller reads, made as the installer and setup86 build make it: the record of an
// installation, and UNINSTAL.EXE with a product's block and file list.
#pragma once

#include <string>
#include <vector>

// The record's lines, each ended CR LF, and the END line with their CRC-32.
std::string UninstallRecord(const std::vector<std::string>& lines);

struct ProductFile {
    int entry;
    std::string name;  // below the entry's directory, with backslashes
    std::string bytes;
};
// The real UNINSTAL.EXE of the build with the product's title and id in its block and the list
// of the files behind its image.
std::vector<unsigned char> UninstallerProgram(const std::string& title, const std::string& id,
                                              const std::vector<ProductFile>& files);
