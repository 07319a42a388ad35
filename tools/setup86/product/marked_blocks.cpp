#include "product/marked_blocks.h"

#include <algorithm>
#include <stdexcept>

#include "archive/archive_texts.h"
#include "core/install_definition.h"
#include "core/install_layout.h"
#include "core/installer_texts.h"
#include "product/product_texts.h"
#include "uninstall/uninstall_block.h"
#include "uninstall/uninstall_texts.h"

namespace {

// The offset of the one block of what (its name in messages: "layout block") in data, or
// std::string::npos when it has no start marker.
size_t FindMarkedBlock(const std::vector<unsigned char>& data, const std::string& name,
                       const std::string& what, BlockMarkers markers, size_t endOffset) {
    const std::string start = markers.start;
    const std::string end = markers.end;
    const std::string startMarker = "\x08" + start;
    const std::string endMarker = "\x08" + end;
    const auto found =
        std::search(data.begin(), data.end(), startMarker.begin(), startMarker.end());
    if (found == data.end()) {
        return std::string::npos;
    }
    if (std::search(found + 1, data.end(), startMarker.begin(), startMarker.end()) != data.end()) {
        throw std::runtime_error(name + " holds more than one \"" + start + "\" marker");
    }
    const size_t at = static_cast<size_t>(found - data.begin());
    if (at + endOffset + endMarker.size() > data.size() ||
        !std::equal(endMarker.begin(), endMarker.end(), data.begin() + at + endOffset)) {
        throw std::runtime_error(name + " holds a damaged " + what + ": \"" + end + "\" is not " +
                                 std::to_string(endOffset) + " bytes after \"" + start + "\"");
    }
    return at;
}

size_t FindTexts(const std::vector<unsigned char>& data, const std::string& name, TextBlock block,
                 BlockMarkers markers, size_t endOffset) {
    const size_t at = FindMarkedBlock(data, name, "texts block", markers, endOffset);
    if (at == std::string::npos) {
        return at;
    }
    for (const TextField& field : TextFields()) {
        if (field.block == block && data[at + field.offset] > field.capacity) {
            throw std::runtime_error(name + " holds a damaged texts block: " + field.name +
                                     " is longer than its field");
        }
    }
    return at;
}

}  // namespace

size_t FindDefinitionBlock(const std::vector<unsigned char>& data, const std::string& name) {
    const size_t at = FindMarkedBlock(data, name, "install definition", DefinitionMarkers,
                                      offsetof(InstallDefinition, EndMarker));
    if (at == std::string::npos) {
        throw std::runtime_error(name + " holds no install definition (no \"" +
                                 DefinitionMarkers.start + "\" marker)");
    }
    return at;
}

size_t FindLayoutBlock(const std::vector<unsigned char>& data, const std::string& name) {
    // The installer reads its block where it lies, whatever the markers hold: either marker
    // finds it, so that one damaged (its letters or its count) leaves the block read as the
    // installer reads it. A program without either marker is one from before the block.
    const std::string start = "\x08" + std::string(LayoutMarkers.start);
    const std::string end = "\x08" + std::string(LayoutMarkers.end);
    const size_t endOffset = offsetof(InstallLayout, EndMarker);
    const std::string bytes(data.begin(), data.end());
    size_t at = bytes.find(start);
    if (at != std::string::npos && bytes.find(start, at + 1) != std::string::npos) {
        throw std::runtime_error(name + " holds more than one \"" + LayoutMarkers.start +
                                 "\" marker");
    }
    if (at == std::string::npos) {
        const size_t endAt = bytes.find(end);
        if (endAt == std::string::npos || endAt < endOffset) {
            return std::string::npos;
        }
        at = endAt - endOffset;
    }
    if (at + sizeof(InstallLayout) > bytes.size()) {
        throw std::runtime_error(name + " holds a damaged layout block: it ends " +
                                 std::to_string(at + sizeof(InstallLayout) - bytes.size()) +
                                 " bytes beyond the file");
    }
    return at;
}

size_t FindInstallerTexts(const std::vector<unsigned char>& data, const std::string& name) {
    return FindTexts(data, name, TextBlock::Installer, InstallerTextsMarkers,
                     offsetof(InstallerTexts, EndMarker));
}

size_t FindArchiveTexts(const std::vector<unsigned char>& data, const std::string& name) {
    return FindTexts(data, name, TextBlock::Archive, ArchiveTextsMarkers,
                     offsetof(archive::ArchiveTexts, EndMarker));
}

size_t FindUninstallBlock(const std::vector<unsigned char>& data, const std::string& name) {
    return FindMarkedBlock(data, name, "uninstaller's block", UninstallMarkers,
                           offsetof(UninstallBlock, EndMarker));
}

size_t FindUninstallTexts(const std::vector<unsigned char>& data, const std::string& name) {
    return FindTexts(data, name, TextBlock::Uninstall, UninstallTextsMarkers,
                     offsetof(UninstallTexts, EndMarker));
}
