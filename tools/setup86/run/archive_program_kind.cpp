#include "run/archive_program_kind.h"

#include <cstring>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_program.h"
#include "archive/archive_texts.h"
#include "product/marked_blocks.h"
#include "product/product_texts.h"

sim::ProgramKind ArchiveProgramKind() {
    return [](sim::ChildProgram& child, const std::string& path, const std::string& image,
              uint8_t* exitCode) {
        // Our DOS program, whatever its payload holds: a damaged one is its to report.
        const auto* bytes = reinterpret_cast<const uint8_t*>(image.data());
        const uint32_t payload = image.size() >= 6 ? archive::PayloadOffset(bytes) : 0;
        if (payload == 0 || payload > image.size() ||
            image.substr(0, payload).find(archive::ProgramMark) == std::string::npos) {
            return false;
        }
        // It speaks as its own texts block says.
        archive::Texts = EnglishArchiveBlock;
        const std::vector<unsigned char> program(image.begin(), image.begin() + payload);
        if (const size_t at = FindArchiveTexts(program, path); at != std::string::npos) {
            std::memcpy(&archive::Texts, program.data() + at, sizeof archive::Texts);
        }
        *exitCode = archive::RunArchiveProgram(path.c_str(), child.Tail().c_str());
        return true;
    };
}
