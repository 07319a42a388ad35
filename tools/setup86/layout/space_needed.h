// The free space an installation needs on the target: the most the disk holds at any step of
// the installer's work, each file in whole clusters.
#pragma once

#include <cstdint>
#include <vector>

// What one entry puts onto the target, in the installer's order.
struct TargetFiles {
    int64_t size = 0;               // the file copied, or joined from parts
    int64_t descriptor = 0;         // a split file's descriptor, deleted after the join
    std::vector<int64_t> parts;     // a split file's parts: all gathered, then each appended and
                                    // deleted; empty when the file is copied whole
    bool archive = false;           // run, then erased
    std::vector<int64_t> unpacked;  // the files an archive unpacks beside itself
    int directories = 0;            // the directories it makes for them
};

// The peak of the target's use over the entries' steps, each file rounded up to clusterBytes
// and each directory an archive makes one cluster. Directories made before the installer
// measures the free space are not counted: the figure it reads has paid for them.
int64_t PeakSpaceNeeded(const std::vector<TargetFiles>& entries, int64_t clusterBytes);

// The cluster sizes the layout block gives the need for: 512 << i bytes, i below this (512
// bytes to 64 KB).
constexpr int NeedClusterSizes = 8;
