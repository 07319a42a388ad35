// Host paths compared by their parts: whether one lies in a folder.
#pragma once

#include <algorithm>
#include <filesystem>

// Whether path is folder or lies below it, part by part as written: resolve both first where
// links or dots may stand in them.
inline bool Within(const std::filesystem::path& path, const std::filesystem::path& folder) {
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}
