#include "layout/checked_product.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "common/dos_programs.h"
#include "common/file_bytes.h"
#include "layout/diskette_layout.h"
#include "layout/layout_block.h"
#include "layout/uninstaller.h"
#include "product/product_check.h"

namespace fs = std::filesystem;

std::string CountOf(size_t count, const char* one, const char* more) {
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

std::string MediaOf(const DisketteFormat& format, size_t count) {
    switch (format.medium) {
        case Medium::Folder:
            return "one folder";
        case Medium::Cdrom:
            return "one CD-ROM image";
        case Medium::Diskettes:
            break;
    }
    return CountOf(count, "diskette", "diskettes") + " of " + format.name;
}

bool ReadCheckedProduct(const std::string& path, int64_t programBytes,
                        const PackedArchives& archives, Product& product, DisketteLayout& layout) {
    product = ReadProduct(path);
    PackFolderSources(product, archives);
    TestArchiveSources(product);
    CheckProduct(product);
    if (!HasErrors(product)) {
        if (product.uninstaller) {
            const fs::path uninstaller = DosProgramPath(UninstallerName);
            if (!fs::exists(uninstaller)) {
                throw std::runtime_error(std::string(UninstallerName) +
                                         " is not built beside setup86");
            }
            AddUninstallerEntry(product, ReadBinaryFile(uninstaller.string()), archives.Folder());
        }
        layout = LayOutDiskettes(product, programBytes);
        // The installer learns from the layout block where each file lies and what it holds.
        if (LayoutRecordsNeeded(layout) > LayoutRecordCount) {
            product.diagnostics.push_back(
                {{},
                 true,
                 "the layout needs " + std::to_string(LayoutRecordsNeeded(layout)) +
                     " records and INSTALL.EXE's layout block holds " +
                     std::to_string(LayoutRecordCount) +
                     ": one for each file and each split part, one more for each split file"});
        }
    }
    std::stable_sort(product.diagnostics.begin(), product.diagnostics.end(),
                     [](const Diagnostic& a, const Diagnostic& b) {
                         return a.place.line != b.place.line ? a.place.line < b.place.line
                                                             : a.place.column < b.place.column;
                     });
    int errors = 0;
    for (const Diagnostic& diagnostic : product.diagnostics) {
        std::cerr << FormatDiagnostic(path, diagnostic) << "\n";
        errors += diagnostic.error ? 1 : 0;
    }
    if (errors > 0) {
        std::cerr << path << ": " << errors << (errors == 1 ? " error" : " errors") << "\n";
    }
    return errors == 0;
}
