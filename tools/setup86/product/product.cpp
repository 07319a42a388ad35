#include "product/product.h"

bool HasErrors(const Product& product) {
    for (const Diagnostic& diagnostic : product.diagnostics) {
        if (diagnostic.error) {
            return true;
        }
    }
    return false;
}

std::string FormatDiagnostic(const std::string& path, const Diagnostic& diagnostic) {
    std::string text = path + ":";
    if (diagnostic.place.line > 0) {
        text += std::to_string(diagnostic.place.line) + ":" +
                std::to_string(diagnostic.place.column) + ":";
    }
    return text + " " + (diagnostic.error ? "" : "warning: ") + diagnostic.message;
}
