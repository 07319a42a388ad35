// Split files' descriptors: the text file beside the parts that tells the installer what to join.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// A split file's descriptor: the header line, the joined name, the DOS time stamp, the number
// of parts and the parts' names, CR LF after each.
std::string SplitDescriptor(const std::string& joinedName, int32_t timeStamp,
                            const std::vector<std::string>& parts);
// A descriptor an author made (setup86 split, or by hand): its joined name and its parts, which
// lie beside it; problem says what the installer would refuse in it (empty: nothing).
struct HostDescriptor {
    std::string joined;
    std::vector<std::string> parts;
    std::string problem;
};
HostDescriptor ReadHostDescriptor(const std::filesystem::path& file);
bool IsDescriptorName(const std::string& name);
// The names of a split file's descriptor and parts: STEM.SI, STEM.P01, STEM.P02, ...
std::string DescriptorName(const std::string& joinedName);
std::string PartName(const std::string& joinedName, int part);
