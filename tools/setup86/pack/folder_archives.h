// Archive entries' sources: a folder packed by the build into the self-extracting archive that
// goes onto the diskette, or an archive of ours made before, tested as the DOS program tests it.
#pragma once

#include <filesystem>
#include <vector>

#include "common/temporary_folder.h"
#include "product/product_file.h"

// SFX.EXE, the archives' program, speaking as texts say.
std::vector<unsigned char> ArchiveStub(const archive::ArchiveTexts& texts);

// A folder that holds the packed archives while a command runs, removed with it.
class PackedArchives {
  public:
    PackedArchives();
    const std::filesystem::path& Folder() const { return folder_.Path(); }

  private:
    TemporaryFolder folder_;
};

// Packs the folder of each archive entry whose source is one into archives' folder: the entry's
// source becomes the archive and its packedFrom the folder. What cannot be packed is added to
// the product's diagnostics (a folder as another entry's source is the check's to report). The
// archives are packed at once on up to threads threads (0: every core), the same bytes on any
// number.
void PackFolderSources(Product& product, const PackedArchives& archives, unsigned threads = 0);

// Tests the archive of each archive entry whose source is one of ours made before (not packed
// from a folder by this command) with the archive program's own rules and decoder: one that is
// damaged would fail on every PC, and is an error in the product's diagnostics.
void TestArchiveSources(Product& product);
