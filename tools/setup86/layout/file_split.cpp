#include "layout/file_split.h"

#include <filesystem>
#include <fstream>
#include <iostream>

#include "common/file_bytes.h"
#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "layout/diskette_layout.h"
#include "product/dos_names.h"
#include "product/dos_time.h"

namespace fs = std::filesystem;

void SplitFile(const std::string& file, int64_t partBytes, const std::string& outDir,
               const std::string& name) {
    // A device or a pipe would be read until memory runs out, or forever.
    if (!fs::is_regular_file(file)) {
        throw std::runtime_error(file + " is not a regular file");
    }
    const std::string joined = hosttext::UpperDos(
        hosttext::Utf8ToCp437(name.empty() ? fs::path(file).filename().string() : name));
    size_t at = 0;
    const std::string problem = DosNameProblem(joined, at);
    if (!problem.empty()) {
        throw std::runtime_error(problem + " (give the joined file's DOS name with --name)");
    }
    const std::vector<unsigned char> bytes = ReadBinaryFile(file);
    const size_t count =
        bytes.empty() ? 1 : (bytes.size() + static_cast<size_t>(partBytes) - 1) / partBytes;
    if (count > 99) {
        throw std::runtime_error("more than 99 parts: give a larger --size");
    }
    std::vector<std::string> parts;
    std::vector<fs::path> outputs = {fs::path(outDir) / DescriptorName(joined)};
    for (size_t k = 1; k <= count; ++k) {
        parts.push_back(PartName(joined, static_cast<int>(k)));
        outputs.push_back(fs::path(outDir) / parts.back());
    }
    for (const fs::path& output : outputs) {
        std::error_code same;
        if (fs::equivalent(file, output, same)) {
            throw std::runtime_error(output.string() + " would overwrite the file to split");
        }
    }
    fs::create_directories(outDir);
    for (size_t k = 0; k < count; ++k) {
        const size_t offset = k * static_cast<size_t>(partBytes);
        const size_t size = std::min(bytes.size() - offset, static_cast<size_t>(partBytes));
        WriteBinaryFile(outputs[k + 1].string(), bytes.data() + offset, size);
    }
    const std::string descriptor = SplitDescriptor(joined, DosTimeStamp(file), parts);
    const fs::path& descriptorPath = outputs.front();
    WriteBinaryFile(descriptorPath.string(), descriptor.data(), descriptor.size());
    std::cout << descriptorPath.string() << ": " << joined << " in " << parts.size() << " parts\n";
}
