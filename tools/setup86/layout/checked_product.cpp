#include "layout/checked_product.h"

#include <algorithm>
#include <iostream>

#include "layout/diskette_layout.h"
#include "product/product_check.h"

std::string CountOf(size_t count, const char* one, const char* more) {
    return std::to_string(count) + " " + (count == 1 ? one : more);
}

bool ReadCheckedProduct(const std::string& path, int64_t programBytes,
                        const PackedArchives& archives, Product& product, DisketteLayout& layout) {
    product = ReadProduct(path);
    PackFolderSources(product, archives);
    CheckProduct(product);
    if (!HasErrors(product)) {
        layout = LayOutDiskettes(product, programBytes);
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
