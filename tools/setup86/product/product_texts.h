// The texts of the installer, of the archive program and of the uninstaller as a product gives
// them: every text's name, capacity, room and values, the author's form of a text ({file},
// {blink}..{/blink}) and the bytes of the blocks, the ready sets, and the blocks in program
// files.
#pragma once

#include <string>
#include <vector>

#include "archive/archive_texts.h"
#include "core/installer_texts.h"
#include "uninstall/uninstall_texts.h"

enum class TextBlock { Installer, Archive, Uninstall };

struct TextField {
    const char* name;
    TextBlock block;
    size_t offset;  // of the field in its block
    int capacity;
    // The columns of its screen; 0: no rule (a line of the archive program, an uninstaller's
    // message whose value can make it longer than a row).
    int room;
    std::vector<std::string> values;  // the value of byte 1, then of byte 2
    std::string english;              // as the block holds it
    bool status;                      // a status line, whose label blinks
    bool dosLine;  // a line the start-up prints through DOS: "\r\n$" follows the text
};

// Every text, the installer's first, each in the order of its block.
const std::vector<TextField>& TextFields();
const TextField* FindTextField(const std::string& name);

// The English blocks as the programs are built with them: made at compile time, so that every
// byte behind a count is zero (a block made at run time leaves them as they were).
inline constexpr InstallerTexts EnglishInstallerBlock = EnglishTexts();
inline constexpr archive::ArchiveTexts EnglishArchiveBlock = archive::EnglishArchiveTexts();
inline constexpr UninstallTexts EnglishUninstallBlock = EnglishUninstallTexts();

// The blocks a product gives: the installer's, the one build writes into the archives it packs
// and the one it writes into UNINSTAL.EXE.
struct TextBlocks {
    InstallerTexts installer = EnglishInstallerBlock;
    archive::ArchiveTexts archive = EnglishArchiveBlock;
    UninstallTexts uninstall = EnglishUninstallBlock;
};
std::string GetText(const TextBlocks& blocks, const TextField& field);
// Stores bytes that EncodeText gave; the labels of Yes and No (the installer's, the
// uninstaller's) are padded to the same width and the archive's answer letter follows Yes.
void SetText(TextBlocks& blocks, const TextField& field, const std::string& bytes);

// The block's bytes of a text in the author's form (code page 437 around the braces); problem
// says what is wrong with it instead, naming no text.
std::string EncodeText(const TextField& field, const std::string& text, std::string* problem);
// The author's form of a text of the block, in UTF-8.
std::string AuthorText(const TextField& field, const std::string& bytes);
// What is wrong with the labels of Yes and No together (the installer's, the uninstaller's), or
// "".
std::string AnswerProblem(const TextBlocks& blocks);
// The columns a text takes on its screen with each value at its widest.
int WidestColumns(const TextField& field, const std::string& bytes);

// Puts the ready set of language in blocks; false for a language without one.
bool UseReadySet(TextBlocks& blocks, const std::string& language);
// "de (German), fr (French), ..."
std::string ReadySetNames();

// The texts as the lines of a [texts] table: every text with its capacity and values as a
// comment (all), or only those that differ from the English; the archive program's and the
// uninstaller's with others.
std::string TextsTable(const TextBlocks& blocks, bool all, bool others);
