#include "run/screen_files.h"

#include <algorithm>
#include <fstream>
#include <vector>

#include "common/file_bytes.h"

namespace fs = std::filesystem;

namespace {

void WriteLines(const fs::path& path, const std::vector<std::string>& lines) {
    std::ofstream out(path, std::ios::binary);
    for (const std::string& line : lines) {
        out << line << "\n";
    }
}

}  // namespace

void WriteScreenFiles(const fs::path& dir, const std::string& name, const sim::Screen& screen) {
    WriteLines(dir / (name + ".txt"), screen.Lines());
    WriteLines(dir / (name + ".attr"), screen.AttributeLines());
}

bool IsScreenFileName(const fs::path& file) {
    const std::string extension = file.extension().string();
    const std::string stem = file.stem().string();
    return (extension == ".txt" || extension == ".attr") &&
           (stem == "final" ||
            (stem.size() >= 3 && stem.find_first_not_of("0123456789") == std::string::npos));
}

void ClearScreenFiles(const fs::path& dir) {
    if (!fs::is_directory(dir)) {
        return;
    }
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (entry.is_regular_file() && IsScreenFileName(entry.path())) {
            fs::remove(entry.path());
        }
    }
}

sim::Screen ReadScreenDump(const fs::path& dump) {
    const std::string bytes = ReadFileBytes(dump).value_or("");
    sim::Screen screen;
    const size_t rows = bytes.size() / 160;
    if (rows > 25) {
        screen.rows = static_cast<uint8_t>(std::min<size_t>(rows, sim::Screen::MaxRows));
    }
    for (size_t cell = 0; cell < 80u * screen.rows && cell * 2 + 1 < bytes.size(); ++cell) {
        screen.cells[cell / 80][cell % 80] = {static_cast<uint8_t>(bytes[cell * 2]),
                                              static_cast<uint8_t>(bytes[cell * 2 + 1])};
    }
    return screen;
}
