#include "layout/space_needed.h"

#include <algorithm>

int64_t PeakSpaceNeeded(const std::vector<TargetFiles>& entries, int64_t clusterBytes) {
    const auto clusters = [clusterBytes](int64_t bytes) {
        return (bytes + clusterBytes - 1) / clusterBytes * clusterBytes;
    };
    int64_t used = 0;
    int64_t peak = 0;
    for (const TargetFiles& entry : entries) {
        const int64_t before = used;
        if (entry.parts.empty()) {
            used += clusters(entry.size);
        } else {
            // The descriptor and every part are gathered first.
            int64_t parts = 0;
            for (const int64_t part : entry.parts) {
                parts += clusters(part);
            }
            used += clusters(entry.descriptor) + parts;
            peak = std::max(peak, used);
            // Each part is appended to the joined file while it still lies beside it.
            int64_t joined = 0;
            for (const int64_t part : entry.parts) {
                joined += part;
                peak =
                    std::max(peak, before + clusters(entry.descriptor) + parts + clusters(joined));
                parts -= clusters(part);
            }
            used = before + clusters(entry.size);
        }
        if (entry.archive) {
            for (const int64_t file : entry.unpacked) {
                used += clusters(file);
            }
            used += entry.directories * clusterBytes;
        }
        peak = std::max(peak, used);
        if (entry.archive) {
            used -= clusters(entry.size);
        }
    }
    return peak;
}
