#include "layout/diskette_layout.h"

#include "layout/space_needed.h"

#include <algorithm>

#include "hosttext/cp437.h"
#include "hosttext/dos_name_rules.h"
#include "install/split_join.h"
#include "hosttext/dos_name_rules.h"
#include "product/definition_fields.h"
#include "product/dos_names.h"
#include "product/dos_time.h"

namespace fs = std::filesystem;

namespace {

class Layout {
  public:
    Layout(Product& product, DisketteLayout& result)
        : product_(product), format_(*product.format), result_(result) {}

    void Add(LaidFile file) {
        Diskette& diskette = result_.diskettes.back();
        file.entry = entry_;
        diskette.files.push_back(file);
        diskette.usedBytes += ClusterBytes(format_, file.size);
    }
    void NewDiskette() { result_.diskettes.emplace_back(); }
    // The entry (1 to 50) that the files added from now on belong to.
    void ForEntry(int n) { entry_ = n; }
    int64_t Room() const { return format_.freeBytes - result_.diskettes.back().usedBytes; }
    int SlotsLeft() const {
        const bool labelled = !product_.label.empty() || !product_.labels.empty();
        return format_.rootEntries - (labelled ? 1 : 0) -
               static_cast<int>(result_.diskettes.back().files.size());
    }
    bool Fits(int64_t size, int files = 1) const {
        return ClusterBytes(format_, size) <= Room() && files <= SlotsLeft();
    }
    bool OnThisDiskette(const std::string& name) const {
        for (const LaidFile& file : result_.diskettes.back().files) {
            if (file.name == name) {
                return true;
            }
        }
        return false;
    }

    // Parts that fill the rest of this diskette and the next ones, behind a descriptor.
    bool Split(const ProductEntry& entry, int64_t size, std::string& descriptorName,
               TargetFiles& target) {
        const std::string joined = hosttext::UpperDos(entry.name);
        descriptorName = DescriptorName(joined);
        if (OnThisDiskette(descriptorName)) {
            product_.diagnostics.push_back(
                {entry.namePlace, true,
                 "\"" + hosttext::Cp437ToUtf8(entry.name) + "\" is split with the descriptor " +
                     descriptorName + ", a name this diskette holds already"});
            return false;
        }
        const int32_t stamp = DosTimeStamp(entry.source);
        for (int descriptorClusters = 1; descriptorClusters < 4; ++descriptorClusters) {
            // Part sizes: the room left after the descriptor, then whole diskettes.
            std::vector<int64_t> parts;
            int64_t room = Room() - descriptorClusters * format_.clusterBytes;
            int64_t left = size;
            while (left > 0) {
                const int64_t part = std::min(left, room);
                if (part > 0) {
                    parts.push_back(part);
                }
                left -= part;
                room = format_.freeBytes;
            }
            std::vector<std::string> names;
            for (size_t k = 0; k < parts.size(); ++k) {
                names.push_back(PartName(joined, static_cast<int>(k) + 1));
            }
            if (parts.size() > 99) {
                product_.diagnostics.push_back({entry.sourcePlace, true,
                                                "\"" + hosttext::Cp437ToUtf8(entry.name) +
                                                    "\" needs more than 99 parts on " +
                                                    format_.name + " diskettes"});
                return false;
            }
            const std::string descriptor = SplitDescriptor(joined, stamp, names);
            if (ClusterBytes(format_, static_cast<int64_t>(descriptor.size())) >
                descriptorClusters * format_.clusterBytes) {
                continue;
            }
            Add({descriptorName, {}, 0, static_cast<int64_t>(descriptor.size()), descriptor});
            int64_t offset = 0;
            for (size_t k = 0; k < parts.size(); ++k) {
                if (k > 0 || !Fits(parts[k])) {
                    NewDiskette();
                }
                Add({names[k], entry.source, offset, parts[k], ""});
                offset += parts[k];
            }
            target.descriptor = static_cast<int64_t>(descriptor.size());
            target.parts = parts;
            return true;
        }
        return false;
    }

    // The parts of an author's descriptor, each whole, after it in their order.
    void AddParts(const ProductEntry& entry, TargetFiles& target) {
        const HostDescriptor descriptor = ReadHostDescriptor(entry.source);
        if (!descriptor.problem.empty()) {
            product_.diagnostics.push_back(
                {entry.sourcePlace, true,
                 "the split descriptor " + entry.source.string() + ": " + descriptor.problem});
            return;
        }
        target.descriptor = target.size;
        target.size = 0;
        for (const std::string& part : descriptor.parts) {
            const fs::path source = entry.source.parent_path() / part;
            const int64_t size = static_cast<int64_t>(fs::file_size(source));
            target.parts.push_back(size);
            target.size += size;
            if (OnThisDiskette(part)) {
                product_.diagnostics.push_back({entry.sourcePlace, true,
                                                "the part " + hosttext::Cp437ToUtf8(part) +
                                                    " has the name of a file on its diskette"});
                return;
            }
            if (!Fits(size)) {
                NewDiskette();
                if (!Fits(size)) {
                    product_.diagnostics.push_back(
                        {entry.sourcePlace, true,
                         "the part " + hosttext::Cp437ToUtf8(part) + " (" + std::to_string(size) +
                             " bytes) does not fit on a " + format_.name + " diskette"});
                    return;
                }
            }
            Add({part, source, 0, size, ""});
        }
    }

    Product& product_;
    const DisketteFormat& format_;
    DisketteLayout& result_;
    int entry_ = 0;
};

}  // namespace

DisketteLayout LayOutDiskettes(Product& product, int64_t programBytes) {
    DisketteLayout result;
    Layout layout(product, result);
    std::vector<TargetFiles> targets;
    const DisketteFormat& format = *product.format;
    layout.NewDiskette();
    if (!layout.Fits(programBytes)) {
        product.diagnostics.push_back(
            {{},
             true,
             std::string(ProgramName) + " does not fit on a " + format.name + " diskette"});
        return result;
    }
    layout.Add({ProgramName, {}, 0, programBytes, ""});
    for (size_t i = 0; i < product.files.size(); ++i) {
        const ProductEntry& entry = product.files[i];
        layout.ForEntry(static_cast<int>(i) + 1);
        std::string name = hosttext::UpperDos(entry.name);
        const bool runsItsCopy =
            entry.kind == KindExecute && i > 0 && product.files[i - 1].name == entry.name;
        std::error_code error;
        const int64_t size = static_cast<int64_t>(fs::file_size(entry.source, error));
        if (name.find_first_not_of(' ') == std::string::npos || runsItsCopy || error) {
            result.entryNames.push_back(entry.name);
            continue;
        }
        // What reaches the target; an executed program is run from the diskette.
        TargetFiles unused;
        if (entry.kind != KindExecute) {
            targets.emplace_back();
        }
        TargetFiles& target = entry.kind != KindExecute ? targets.back() : unused;
        target.size = size;
        target.archive = entry.kind == KindArchive;
        // An archive packed from a folder unpacks its files beside itself before it is erased.
        if (!entry.packedFrom.empty()) {
            for (const auto& file : fs::recursive_directory_iterator(entry.packedFrom)) {
                if (file.is_regular_file()) {
                    target.unpacked.push_back(static_cast<int64_t>(file.file_size()));
                } else if (file.is_directory()) {
                    ++target.directories;
                }
            }
        }
        if (layout.OnThisDiskette(name)) {
            product.diagnostics.push_back(
                {entry.namePlace, true,
                 "\"" + hosttext::Cp437ToUtf8(name) + "\" is on diskette " +
                     std::to_string(result.diskettes.size()) +
                     " already: each file of a diskette has its own name"});
            result.entryNames.push_back(entry.name);
            continue;
        }
        // An executed program is run from the diskette and a descriptor is joined as it
        // is: both go whole onto a diskette.
        const bool splittable = entry.kind != KindExecute && !IsDescriptorName(name);
        if (!layout.Fits(size)) {
            const bool roomForParts = layout.Fits(2 * format.clusterBytes, 2);
            std::string descriptor;
            if (splittable && roomForParts && layout.Split(entry, size, descriptor, target)) {
                result.entryNames.push_back(descriptor);
                continue;
            }
            layout.NewDiskette();
            if (!layout.Fits(size)) {
                if (splittable && layout.Split(entry, size, descriptor, target)) {
                    result.entryNames.push_back(descriptor);
                    continue;
                }
                product.diagnostics.push_back(
                    {entry.sourcePlace, true,
                     "\"" + hosttext::Cp437ToUtf8(name) + "\" (" + std::to_string(size) +
                         " bytes) does not fit on a " + format.name + " diskette, and an " +
                         (entry.kind == KindExecute ? "executed program" : "split descriptor") +
                         " cannot be split"});
                result.entryNames.push_back(entry.name);
                continue;
            }
        }
        layout.Add({name, entry.source, 0, size, ""});
        result.entryNames.push_back(entry.name);
        if (IsDescriptorName(name)) {
            layout.AddParts(entry, target);
        }
    }
    // An ISO 9660 image's names are ASCII: xorriso writes _ for any other character, and DOS
    // would find no file of the name it looks for.
    if (format.medium == Medium::Cdrom) {
        for (const LaidFile& file : result.diskettes.front().files) {
            const size_t beyond = BeyondAscii(file.name);
            if (file.entry > 0 && beyond != std::string::npos) {
                const std::string shown = hosttext::Cp437ToUtf8(file.name);
                FilePlace place = product.files[file.entry - 1].namePlace;
                place.column += 1 + static_cast<int>(beyond);  // the character after the quote
                product.diagnostics.push_back(
                    {place, true,
                     "\"" + shown + "\" cannot stand on a CD-ROM, whose names are ASCII: name it " +
                         hosttext::Cp437ToUtf8(AsciiName(file.name)) +
                         ", or ship the product in a folder or on diskettes"});
            }
        }
    }
    result.spaceNeeded = PeakSpaceNeeded(targets, product.clusterBytes);
    const size_t count = result.diskettes.size();
    if (!product.label.empty() && product.label.size() + 1 + std::to_string(count).size() > 11) {
        product.diagnostics.push_back(
            {product.labelPlace, true,
             "label \"" + product.label + "\" leaves no room for the number of diskette " +
                 std::to_string(count) + " in a volume label's 11 characters (\"" + product.label +
                 " " + std::to_string(count) + "\"): shorten it, or give labels"});
    }
    if (!product.labels.empty() && product.labels.size() != count) {
        product.diagnostics.push_back({product.labelPlace, true,
                                       "labels has " + std::to_string(product.labels.size()) +
                                           " labels for " + std::to_string(count) +
                                           (count == 1 ? " diskette" : " diskettes")});
    }
    if (product.spaceNeeded && *product.spaceNeeded < result.spaceNeeded) {
        const std::string need = std::to_string(result.spaceNeeded);
        product.diagnostics.push_back(
            {product.spaceNeededPlace, false,
             "space_needed " + std::to_string(*product.spaceNeeded) + " is less than the " + need +
                 " bytes the installation takes on a target of " +
                 std::to_string(product.clusterBytes) +
                 "-byte clusters (cluster_size): with less free space than that it would begin and "
                 "stop half-way; give " +
                 need + ", or leave space_needed out and build computes it"});
    }
    if (product.spaceNeeded) {
        result.spaceNeeded = *product.spaceNeeded;
    } else {
        for (int i = 0; i < NeedClusterSizes; ++i) {
            result.needs.push_back(PeakSpaceNeeded(targets, int64_t{512} << i));
        }
    }
    if (!product.spaceNeeded && result.spaceNeeded > MaxSpaceNeeded) {
        product.diagnostics.push_back(
            {{},
             true,
             "the installation needs " + std::to_string(result.spaceNeeded) +
                 " bytes on the target, more than the installer's free space field holds (" +
                 std::to_string(MaxSpaceNeeded) + ")"});
    }
    return result;
}

std::string DisketteLabel(const Product& product, size_t n) {
    if (!product.labels.empty()) {
        return n <= product.labels.size() ? product.labels[n - 1] : "";
    }
    return product.label.empty() ? "" : product.label + " " + std::to_string(n);
}

InstallDefinition LaidOutDefinition(const Product& product, const DisketteLayout& layout) {
    Product laidOut = product;
    for (size_t i = 0; i < laidOut.files.size() && i < layout.entryNames.size(); ++i) {
        laidOut.files[i].name = layout.entryNames[i];
    }
    InstallDefinition definition = ProductDefinition(laidOut);
    StoreSpaceNeeded(definition.SpaceNeeded, layout.spaceNeeded);
    return definition;
}
