/*
 * Finds the uninstaller's two blocks in a program file's bytes, copies them over the globals
 * Uninstall and UninstallerTexts, then enters the uninstaller's main.
 */
#include "run/uninstaller_program.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include "app/uninstaller_flow.h"
#include "layout/uninstaller.h"
#include "product/marked_blocks.h"
#include "uninstall/uninstall_block.h"
#include "uninstall/uninstall_texts.h"

void LoadUninstallerBlocks(const std::vector<unsigned char>& program) {
    const size_t block = FindUninstallBlock(program, UninstallerName);
    const size_t texts = FindUninstallTexts(program, UninstallerName);
    // Both searches are checked before either copy, so a throw leaves both globals unchanged; with
    // both blocks missing, the message names only the uninstaller's block.
    if (block == std::string::npos || texts == std::string::npos) {
        throw std::runtime_error(
            std::string(UninstallerName) + " holds no " +
            (block == std::string::npos ? "uninstaller's block" : "texts block"));
    }
    std::memcpy(&Uninstall, program.data() + block, sizeof Uninstall);
    std::memcpy(&UninstallerTexts, program.data() + texts, sizeof UninstallerTexts);
}

void RunUninstallerProgram(const std::vector<unsigned char>& program) {
    LoadUninstallerBlocks(program);
    UninstallerMain();
}
