// What a user names for the installer's blocks (setup86 run --definition, dosbox, show): a
// product file, a program that carries the blocks (an INSTALL.EXE), or a raw definition block,
// each read and parsed once.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "core/install_definition.h"
#include "core/install_layout.h"
#include "product/diskette_format.h"
#include "product/product_texts.h"

// The blocks the installer runs with. A product file gives its definition and both texts
// blocks, and no layout (build makes that); a program its definition, layout and installer's
// texts, the layout empty and the texts English where it has none; a raw block its definition.
struct InstallerBlocks {
    InstallDefinition definition;
    InstallLayout layout = EmptyLayout();
    TextBlocks texts;
    std::optional<DiskettesTable> diskettes;  // a product file's alone
    // The product's id and whether it has the uninstaller: a product file's [product] id and
    // [uninstall], or a program's layout block's (its id only with its uninstaller).
    std::string productId;
    bool uninstaller = false;
};

// The blocks of a product file (NAME.toml, whose errors are thrown), program or raw block;
// throws std::runtime_error when it cannot be read or holds no definition.
InstallerBlocks ReadDefinitionFile(const std::string& path);
// The blocks in the bytes of a program or raw block (name, for messages).
InstallerBlocks ProgramBlocks(const std::vector<unsigned char>& data, const std::string& name);
// Writes the definition, layout and installer's texts into the blocks of a program; throws
// std::runtime_error when it has no such block.
void PutInstallerBlocks(std::vector<unsigned char>& program, const std::string& name,
                        const InstallerBlocks& blocks);
