#include "layout/media_images.h"

#include <zip.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

#include "common/host_program.h"
#include "hosttext/cp437.h"
#include "product/dos_time.h"

namespace fs = std::filesystem;

void WriteZip(const fs::path& folder, const fs::path& zip) {
    int error = 0;
    fs::remove(zip);
    zip_t* archive = zip_open(zip.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (archive == nullptr) {
        zip_error_t why;
        zip_error_init_with_code(&why, error);
        const std::string message = zip_error_strerror(&why);
        zip_error_fini(&why);
        throw std::runtime_error("cannot write " + zip.string() + ": " + message);
    }
    const auto fail = [&](const std::string& what) {
        const std::string message = what + ": " + zip_strerror(archive);
        zip_discard(archive);
        fs::remove(zip);
        throw std::runtime_error(message);
    };
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(folder)) {
        files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        zip_source_t* source = zip_source_file(archive, file.c_str(), 0, -1);
        if (source == nullptr) {
            fail("cannot read " + file.string());
        }
        // The name DOS gives the file, in code page 437: the ZIP's own encoding, which DOS's
        // unzip programs write as it stands.
        const std::string name = hosttext::Utf8ToCp437(file.filename().string());
        const zip_int64_t index =
            zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_CP437 | ZIP_FL_OVERWRITE);
        if (index < 0) {
            zip_source_free(source);
            fail("cannot add " + file.string());
        }
        const auto [time, date] = DosTimeOf(file);
        if (zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), time, date, 0) != 0) {
            fail("cannot date " + file.string());
        }
    }
    if (zip_close(archive) != 0) {
        fail("cannot write " + zip.string());
    }
}

void WriteIso(const fs::path& folder, const fs::path& iso, const std::string& volume) {
    fs::remove(iso);
    // Names as DOS has them, of every character a DOS name takes: level 1 alone would write _
    // for each that is no letter, digit or _ (A-B.TXT as A_B.TXT), a file DOS never finds.
    std::vector<std::string> command = {
        "xorriso", "-as",       "mkisofs", "-quiet", "-iso-level", "1", "-relaxed-filenames",
        "-o",      iso.string()};
    if (!volume.empty()) {
        command.insert(command.end(), {"-V", volume});
    }
    command.push_back(folder.string());
    RunHostProgram(command, "xorriso");
}

bool IsIsoImage(const fs::path& file) {
    // Every ISO 9660 image opens its volume descriptors at sector 16 with "CD001".
    std::ifstream image(file, std::ios::binary);
    char identifier[5] = {};
    image.seekg(16 * 2048 + 1);
    image.read(identifier, sizeof identifier);
    return image && std::string(identifier, sizeof identifier) == "CD001";
}

void ReadIso(const fs::path& iso, const fs::path& folder) {
    // Rock Ridge can carry links (to anywhere on the host), devices, pipes and sockets; the copy
    // holds only files and folders, so nothing of a run reaches beyond it.
    std::string others = RunHostProgram(
        {"xorriso", "-indev", iso.string(), "-find", "/", "-type", "l", "-or", "-type", "b", "-or",
         "-type", "c", "-or", "-type", "p", "-or", "-type", "s"},
        "xorriso");
    if (!others.empty()) {
        while (others.back() == '\n') {
            others.pop_back();
        }
        for (size_t at; (at = others.find('\n')) != std::string::npos;) {
            others.replace(at, 1, ", ");
        }
        throw std::runtime_error(iso.string() + " holds links or special files (" + others +
                                 "): a run's CD-ROM holds files and folders only; make the image "
                                 "with setup86 build, or with xorriso -as mkisofs -follow-links");
    }
    RunHostProgram({"osirrox", "-indev", iso.string(), "-extract", "/", folder.string()},
                   "xorriso");
    // osirrox gives the files the image's read-only modes; the copy is the run's to use. A link
    // is never followed, should one be there after all.
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        fs::permissions(entry.path(), fs::perms::owner_write,
                        fs::perm_options::add | fs::perm_options::nofollow);
    }
}
