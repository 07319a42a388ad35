// [texts] in product files: what check refuses, and what a language and texts on top put into
// the blocks.
#include <gtest/gtest.h>

#include <string>

#include "hosttext/cp437.h"
#include "product/product_file.h"
#include "product/product_texts.h"
#include "product/ready_texts.h"

namespace {

const std::string Good =
    "[product]\n"
    "title = \"ACME PINBALL 2.0\"\n"
    "directory = 'C:\\PINBALL'\n"
    "[texts]\n";

std::string All(const Product& product) {
    std::string all;
    for (const Diagnostic& diagnostic : product.diagnostics) {
        all += FormatDiagnostic("p.toml", diagnostic) + "\n";
    }
    return all;
}

std::string Stored(const Product& product, const char* name) {
    return GetText(product.texts, *FindTextField(name));
}

}  // namespace

TEST(ProductTexts, CheckRefusesEachTextThatCannotBeShown) {
    const struct {
        std::string texts;     // the lines of [texts], from line 5 on
        std::string expected;  // the diagnostic, whole
    } cases[] = {
        {"language = \"xx\"",
         "p.toml:5:12: language is one of de (German), fr (French), es (Spanish), it (Italian), "
         "nl (Dutch); without it the texts are English"},
        {"place_disc = \"Diskette {disk}\"",
         "p.toml:5:1: unknown text \"place_disc\" in [texts] (setup86 texts lists them)"},
        {"yes = 5", "p.toml:5:7: yes is a text in quotes"},
        {"install_complete = \"\"", "p.toml:5:20: install_complete: it is empty"},
        {"place_disk = \"Legen Sie die Diskette ein\"",
         "p.toml:5:14: place_disk: it must show {disk}"},
        {"place_disk = \"{disk} {drive} {file}\"",
         "p.toml:5:14: place_disk: {file} is none of its values: it takes {disk}, {drive}"},
        {"open_door = \"Tür {drive}\"",
         "p.toml:5:13: open_door: {drive} is none of its values: it takes none"},
        {"open_door = \"Tür }\"", "p.toml:5:13: open_door: a } without its {: braces hold a value"},
        {"open_door = \"Tür\\tzu\"",
         "p.toml:5:17: open_door \"Tür\\tzu\" holds control characters that TOML escapes made "
         "of its backslashes: in double quotes write \\\\ for each backslash, or single quotes: "
         "'Tür\\tzu'"},
        {"open_door = \"Tür INSTTXT1 zu\"",
         "p.toml:5:13: open_door holds INSTTXT1, a marker of the blocks in INSTALL.EXE, "
         "UNINSTAL.EXE and the archives, which a program holds once: write it otherwise "
         "(INSTTXT-1 in a text, another name for a file)"},
        {"open_door = \"Öffnen Sie die Tür €\"",
         "p.toml:5:33: open_door: \"€\" (U+20AC) is not in code page 437"},
        {"loading = \"Lade {file} von {drive}\"",
         "p.toml:5:11: loading: a status line begins with its blinking label: "
         "{blink}...{/blink}"},
        {"loading = \"{blink}Lade {file} von {drive}\"",
         "p.toml:5:11: loading: {/blink} ends the blinking label, once"},
        {"place_disk = \"{/blink}{disk} {drive}\"",
         "p.toml:5:14: place_disk: {/blink} is none of its values: it takes {disk}, {drive}"},
        {"yes = \"Jawohl!\"",
         "p.toml:5:7: yes: it takes 7 bytes (each value and {/blink} one); its field holds 6"},
        {"archive_extracting = \"Dekomprimiere jetzt: \"",
         "p.toml:5:22: archive_extracting: it takes 21 bytes (each value and {/blink} one); its "
         "field holds 20"},
        {"path_full = \"Nicht in PATH aufgenommen, ist voll: {directory}\"",
         "p.toml:5:13: path_full: with its values at their widest it is 77 columns wide; its "
         "screen has 76"},
        {"path_full = \"Nicht in die volle PATH-Zeile aufgenommen: {directory}\"",
         "p.toml:5:13: path_full: it takes 44 bytes (each value and {/blink} one); its field "
         "holds 40"},
        {"yes = \"Ja\"\nno = \"Jein\"",
         "p.toml:4:1: yes and no begin with the same letter: the key that answers each must "
         "differ"},
        {"yes = \"1 ja\"",
         "p.toml:4:1: yes and no each begin with a capital from A to Z: the key that answers it"},
        {"yes = \"J|a\"",
         "p.toml:4:1: yes \"J|a\" holds |, which parts the installer's list of answers into more "
         "than two: write it without"},
        {"no = \"N|\"",
         "p.toml:4:1: no \"N|\" holds |, which parts the installer's list of answers into more "
         "than two: write it without"},
        {"yes = \"ja\"",
         "p.toml:4:1: yes and no each begin with a capital from A to Z: the key that answers it"},
        {"uninstall_yes = \"Nie\"",
         "p.toml:4:1: uninstall_yes and uninstall_no begin with the same letter: the key that "
         "answers each must differ"},
        {"uninstall_damaged = \"Kaputt\"", "p.toml:5:21: uninstall_damaged: it must show {record}"},
    };
    for (const auto& bad : cases) {
        const Product product = ParseProduct(Good + bad.texts + "\n", "p.toml");
        const std::string all = All(product);
        EXPECT_NE(all.find(bad.expected + "\n"), std::string::npos)
            << "[texts]\n"
            << bad.texts << "\nexpected: " << bad.expected << "\ngot:\n"
            << all;
    }
}

TEST(ProductTexts, ALanguageThenTextsOnTopFillBothBlocks) {
    const Product product = ParseProduct(Good +
                                             "language = \"de\"\n"
                                             "place_disk = \"Diskette {disk} in {drive}: bitte\"\n"
                                             "no = \"Nö\"\n",
                                         "p.toml");
    ASSERT_EQ(All(product), "");
    EXPECT_EQ(Stored(product, "place_disk"), "Diskette \x01 in \x02: bitte");
    EXPECT_EQ(Stored(product, "loading"), " Lade \x03\x01 von Laufwerk \x02:");
    // Yes and No as wide as each other; the archives answer J too.
    EXPECT_EQ(Stored(product, "yes"), "Ja");
    EXPECT_EQ(Stored(product, "no"), "N\x94");
    EXPECT_EQ(product.texts.archive.YesKey, 'J');
    EXPECT_EQ(Stored(product, "archive_replace"), " existiert. Ersetzen (J/N)? ");
    // show gives them back as they were written.
    const std::string shown = TextsTable(product.texts, false, true);
    EXPECT_NE(shown.find("place_disk = \"Diskette {disk} in {drive}: bitte\"\n"), std::string::npos)
        << shown;
    EXPECT_NE(shown.find("loading = \"{blink} Lade {/blink}{file} von Laufwerk {drive}:\"\n"),
              std::string::npos);
    EXPECT_EQ(TextsTable(TextBlocks(), false, true), "") << "English differs from nothing";
}

TEST(ProductTexts, EveryTextOfEverySetReadsBackAsItIsWritten) {
    for (const ReadySet& set : ReadySets()) {
        TextBlocks blocks;
        ASSERT_TRUE(UseReadySet(blocks, set.language));
        ASSERT_EQ(AnswerProblem(blocks), "") << set.language;
        for (const ReadyText& ready : set.texts) {
            const TextField& field = *FindTextField(ready.name);
            std::string problem;
            const std::string bytes = EncodeText(
                field, hosttext::Utf8ToCp437(AuthorText(field, GetText(blocks, field))), &problem);
            EXPECT_EQ(problem, "") << set.language << " " << ready.name;
            EXPECT_EQ(bytes, GetText(blocks, field)) << set.language << " " << ready.name;
        }
        EXPECT_EQ(set.texts.size(), TextFields().size()) << set.language << " gives every text";
    }
}
