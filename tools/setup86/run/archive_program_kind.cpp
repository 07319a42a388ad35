#include "run/archive_program_kind.h"

#include <cstring>
#include <vector>

#include "archive/archive_format.h"
#include "archive/archive_program.h"
#include "archive/archive_texts.h"
#include "product/marked_blocks.h"
#include "pack/archive_packer.h"
#include "product/product_texts.h"

sim::ProgramKind ArchiveProgramKind() {
    return [](sim::ChildProgram& child, const std::string& path, const std::string& image,
              uint8_t* exitCode) {
        if (!IsOurArchiveProgram(image)) {
            return false;
        }
        const uint32_t payload =
            archive::PayloadOffset(reinterpret_cast<const uint8_t*>(image.data()));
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
