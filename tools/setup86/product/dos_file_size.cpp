#include "product/dos_file_size.h"

std::string DosFileSizeProblem(const std::filesystem::path& file) {
    std::error_code error;
    const uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size < DosFileLimit) {
        return "";
    }
    return file.string() + " is " + std::to_string(size) + " bytes: DOS keeps no file of 2 GB (" +
           std::to_string(DosFileLimit) +
           " bytes) or more on its disks; ship it as files below that size";
}
