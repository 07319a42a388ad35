// Product files: each problem reported at its line and column, and the dangers warned of.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>

#include "layout/diskette_layout.h"
#include "product/product_check.h"
#include "product/product_file.h"

namespace fs = std::filesystem;

namespace {

// A product whose one file exists, so that only the case's own problem is reported.
const std::string Good =
    "[product]\n"
    "title = \"ACME PINBALL 2.0\"\n"
    "directory = 'C:\\PINBALL'\n";

struct Folder {
    Folder() : path(fs::temp_directory_path() / ("product_test_" + std::to_string(getpid()))) {
        fs::create_directories(path);
        std::ofstream(path / "PINBALL.EXE") << "pinball";
        // An archive as pack makes one: a program of one 512-byte page, then the payload.
        std::ofstream(path / "GAME.EXE")
            << std::string("MZ\0\0\1\0", 6) << std::string(506, '\0') << "S86A";
        fs::create_directories(path / "manual");
        // An archive folder with a CONFIG.SYS of its own.
        fs::create_directories(path / "sysgame" / "LEVELS");
        std::ofstream(path / "sysgame" / "CONFIG.SYS") << "FILES=30\r\n";
        std::ofstream(path / "sysgame" / "LEVELS" / "ONE.LEV") << "1";
        std::ofstream(path / "ONE.LEV") << "1";
        fs::create_directories(path / "umlauts");
        std::ofstream(path / "umlauts" / "ÜBER.TXT") << "u";
        // 2 GB, of which nothing is on the disk (a file with a hole) and nothing may be read.
        std::ofstream(path / "HUGE.DAT").close();
        fs::resize_file(path / "HUGE.DAT", uintmax_t{1} << 31);
        // Split descriptors made by hand: one of CONFIG.SYS, one with a wrong header line, one
        // whose part is missing.
        const std::string header = "Brisgow Software MULTIVOL Utility V1.00\r\n";
        std::ofstream(path / "CONF.SI") << header << "CONFIG.SYS\r\n0\r\n1\r\nCONF.P01\r\n";
        std::ofstream(path / "CONF.P01") << "FILES=30\r\n";
        std::ofstream(path / "WRONG.SI") << "Brisgow Software\r\nX.DAT\r\n0\r\n1\r\nCONF.P01\r\n";
        std::ofstream(path / "LOST.SI") << header << "X.DAT\r\n0\r\n1\r\nGONE.P01\r\n";
        // The uninstaller's own names, installed by a split file and an archive's folder.
        std::ofstream(path / "REC.SI") << header << "UNINSTAL.REC\r\n0\r\n1\r\nCONF.P01\r\n";
        fs::create_directories(path / "recgame" / "DATA");
        std::ofstream(path / "recgame" / "UNINSTAL.REC") << "r";
        std::ofstream(path / "recgame" / "DATA" / "UNINSTAL.EXE") << "x";
    }
    ~Folder() { fs::remove_all(path); }
    fs::path path;
};

// Read, checked and laid out, as check and build do.
Product Checked(const std::string& text, const fs::path& folder) {
    Product product = ParseProduct(text, (folder / "p.toml").string());
    CheckProduct(product);
    if (!HasErrors(product)) {
        LayOutDiskettes(product, 60000);
    }
    return product;
}

std::string Entries(int count) {
    std::string entries;
    for (int i = 1; i <= count; ++i) {
        entries +=
            "[[file]]\nname = \"F" + std::to_string(i) + ".EXE\"\nsource = \"PINBALL.EXE\"\n";
    }
    return entries;
}

std::string All(const Product& product) {
    std::string all;
    for (const Diagnostic& diagnostic : product.diagnostics) {
        all += FormatDiagnostic("p.toml", diagnostic) + "\n";
    }
    return all;
}

struct BadCase {
    std::string text;      // after the [product] table of Good, unless it starts with one or #
    std::string expected;  // "LINE:COLUMN: message" as reported; * stands for a path
};

// Whether the diagnostics hold expected, its pieces between * in order on one line.
bool Reported(const std::string& all, const std::string& expected) {
    size_t line = 0;
    while (line < all.size()) {
        const size_t end = all.find('\n', line);
        const std::string text = all.substr(line, end - line);
        size_t at = 0;
        size_t piece = 0;
        bool found = true;
        while (found && piece <= expected.size()) {
            const size_t star = std::min(expected.find('*', piece), expected.size());
            at = text.find(expected.substr(piece, star - piece), at);
            found = at != std::string::npos;
            piece = star + 1;
        }
        if (found) {
            return true;
        }
        line = end == std::string::npos ? all.size() : end + 1;
    }
    return false;
}

TEST(ProductFile, ReportsEachProblemAtItsLineAndColumn) {
    const BadCase cases[] = {
        {"[product]\ntitle = \"X\"\n", "p.toml:1:1: [product] needs directory"},
        {"# no product table\n[[file]]\nname = \"PINBALL.EXE\"\n",
         "p.toml: the product file needs a [product] table"},
        {"[product]\ndirectory = 'C:\\P'\n", "p.toml:1:1: [product] needs title"},
        {"[product]\ntitle = \"A\ndirectory = 'C:\\A'\n", "p.toml:2:"},
        {"[product]\ntitle = \"P\"\ndirectory = \"C:\\PIN\"\n",
         "p.toml:3:17: Error while parsing string: unknown escape sequence '\\P' (a DOS path goes "
         "in 'single quotes', or with \\\\ in double ones)"},
        {"[product]\ntitle = \"Caf\xE9\"\ndirectory = 'C:\\P'\n",
         "p.toml:2:13: the byte 0xE9 is not UTF-8: save the product file as UTF-8"},
        {"[product]\ntitle = \"A\xED\xA0\x80\"\ndirectory = 'C:\\P'\n",  // a surrogate
         "p.toml:2:11: the byte 0xED is not UTF-8: save the product file as UTF-8"},
        {"space_needed = \"lots\"\n",
         "p.toml:4:16: space_needed is a whole number from 0 to 268435455"},
        {"space_needed = -5\n", "p.toml:4:16: space_needed is a whole number from 0 to 268435455"},
        {"space_needed = 268435456\n",
         "p.toml:4:16: space_needed is a whole number from 0 to 268435455"},
        {Entries(51), "p.toml:154:1: more than 50 [[file]] entries: the installer holds 50"},
        {"[product]\ntitle = \"ACME PINBALL 2.0 THE ULTIMATE EDITION\"\ndirectory = 'C:\\P'\n",
         "p.toml:2:9: title is 37 characters long; the most is 30"},
        {"[product]\ntitle = \"Pinball €\"\ndirectory = 'C:\\P'\n",
         "p.toml:2:18: title: \"€\" (U+20AC) is not in code page 437"},
        {"[product]\ntitle = \"€uro ő Yen ¥ €\"\ndirectory = 'C:\\P'\n",
         "p.toml:2:10: title: \"€\" (U+20AC), \"ő\" (U+0151) are not in code page 437"},
        {"[product]\ntitle = \"P\"\ndirectory = 'PINBALL'\n",
         "p.toml:3:13: directory is a full DOS path with its drive, as C:\\PINBALL"},
        {"[product]\ntitle = \"P\"\ndirectory = 'c:\\STARMINE'\n",
         "p.toml:3:14: warning: directory: the drive letter c is stored in capitals, as DOS "
         "names drives: C:\\STARMINE"},
        // Control characters, refused in every text at the first of them: TOML escapes made
        // of a DOS path's backslashes, a TAB typed in, a character whose byte is a control code.
        {"[product]\ntitle = \"P\"\ndirectory = \"C:\\tools\\new\"\n",
         "p.toml:3:16: directory \"C:\\tools\\new\" holds control characters that TOML escapes "
         "made of its backslashes: in double quotes write \\\\ for each backslash, or single "
         "quotes: 'C:\\tools\\new'"},
        {"[product]\ntitle = \"P\"\ndirectory = \"\\bin\"\n",
         "p.toml:3:14: directory \"\\bin\" holds control characters"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nsubdirectory = \"DOC\\tEXT\"\n",
         "p.toml:6:20: subdirectory \"DOC\\tEXT\" holds control characters"},
        {"[config_sys]\nlines = [\"DEVICE=¿P00\\treiber.sys\"]\n",
         "p.toml:5:22: line 1 of lines \"DEVICE=¿P00\\treiber.sys\" holds control characters that "
         "TOML escapes made of its backslashes: in double quotes write \\\\ for each backslash, "
         "or single quotes: 'DEVICE=¿P00\\treiber.sys'"},
        {"[autoexec_bat]\nlines = [\"PATH C:\\\\DOS\", \"SET ZIEL=C:\\neu\"]\n",
         "p.toml:5:38: line 2 of lines \"SET ZIEL=C:\\neu\" holds control characters"},
        {"[restart]\nnote = [\"Bitte warten\\r\"]\n",
         "p.toml:5:22: line 1 of note \"Bitte warten\\r\" holds control characters"},
        {"contact = [\"Ruf \\u0007 an\"]\n",
         "p.toml:4:17: line 1 of contact \"Ruf \\u0007 an\" holds control characters"},
        {"footer = \"ACME\\u007F\"\n", "p.toml:4:15: footer \"ACME\\u007F\" holds control"},
        {"decompressor = \"UN\\bPACK\"\n", "p.toml:4:19: decompressor \"UN\\bPACK\" holds"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"Jetzt\\finstallieren?\"\n",
         "p.toml:6:18: question \"Jetzt\\finstallieren?\" holds control characters"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nkind = \"execute\"\narguments = \"/Q\\n/S\"\n",
         "p.toml:7:16: arguments \"/Q\\n/S\" holds control characters"},
        {"[product]\ntitle = \"ACME\tPINBALL\"\ndirectory = 'C:\\P'\n",
         "p.toml:2:14: title holds a TAB, a control character in a DOS text: write blanks"},
        {"[config_sys]\nnote = [\"• Treiber\"]\n",
         "p.toml:5:10: line 1 of note: \"•\" is the byte 7 of code page 437, a control "
         "character in a DOS text (a line of CONFIG.SYS or AUTOEXEC.BAT, a line DOS prints): "
         "write another character"},
        {"[diskettes]\nlabel = \"DISK\\u0001\"\n", "p.toml:5:14: label \"DISK\\u0001\" holds"},
        // The markers of the program's blocks, in any text and any name.
        {"[product]\ntitle = \"INSTBOS1\"\ndirectory = 'C:\\P'\n",
         "p.toml:2:9: title holds INSTBOS1, a marker of the blocks in INSTALL.EXE, UNINSTAL.EXE "
         "and the archives, which a program holds once: write it otherwise (INSTBOS-1 in a "
         "text, another name for a file)"},
        {"[[file]]\nname = \"INSTUNI1.DAT\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:8: name holds INSTUNI1, a marker"},
        {"footer = \"unitext2\"\n", "p.toml:4:10: footer holds UNITEXT2"},
        {"[product]\ntitle = \"P\"\nid = \"P UNILIST1\"\ndirectory = 'C:\\P'\n",
         "p.toml:3:6: id holds UNILIST1"},
        // The id, and the uninstaller's room in the table and in the target directory.
        {"[product]\ntitle = \"P\"\nid = \" \"\ndirectory = 'C:\\P'\n",
         "p.toml:3:6: id is empty: it tells this product's installations from others'"},
        {"[product]\ntitle = \"P\"\nid = \"P\tQ\"\ndirectory = 'C:\\P'\n",
         "p.toml:3:8: id holds a TAB"},
        {"[product]\ntitle = \"P\"\nid = \"ACME PINBALL THE ULTIMATE EDITION\"\n"
         "directory = 'C:\\P'\n",
         "p.toml:3:6: id is 33 characters long; the most is 30"},
        {"[product]\ntitle = \"\"\ndirectory = 'C:\\P'\n[[file]]\nname = \"PINBALL.EXE\"\n"
         "[uninstall]\n",
         "p.toml:1:1: [uninstall] needs an id, and the title gives none: give [product] id"},
        {"[uninstall]\nenabled = 1\n", "p.toml:5:11: enabled is true or false"},
        {Entries(50) + "[uninstall]\n",
         "p.toml:154:1: [uninstall] takes the last of the installer's 50 entries for "
         "UNINSTAL.EXE: the product may have 49 [[file]] entries, not 50"},
        {"[[file]]\nname = \"UNINSTAL.EXE\"\nsource = \"PINBALL.EXE\"\n[uninstall]\n",
         "p.toml:5:8: entry 1 installs UNINSTAL.EXE into the target directory, where the "
         "uninstaller keeps its own UNINSTAL.EXE: give it another name or a subdirectory"},
        {"[[file]]\nname = \"UNINST.SI\"\nsource = \"REC.SI\"\n[uninstall]\n",
         "p.toml:5:8: entry 1 installs UNINSTAL.REC into the target directory"},
        {"[[file]]\nname = \"G.EXE\"\nsource = \"recgame\"\nkind = \"archive\"\n"
         "[uninstall]\nenabled = true\n",
         "p.toml:6:10: the archive of entry 1 installs UNINSTAL.REC into the target directory"},
        {"[[file]]\nname = \"INSTLAY2.DAT\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:8: name holds INSTLAY2, a marker"},
        {"contact = [\"Ask for instbos2\"]\n", "p.toml:4:12: line 1 of contact holds INSTBOS2"},
        {"[restart]\nnote = [\"See ARCTEXT1.TXT\"]\n", "p.toml:5:9: line 1 of note holds ARCTEXT1"},
        {"[diskettes]\nlabel = \"ARCTEXT2\"\n", "p.toml:5:9: label holds ARCTEXT2"},
        {"[product]\ntitle = \"P\"\ndirectory = 'C:STARMINE'\n",
         "p.toml:3:16: directory C:STARMINE needs a backslash after the drive's colon: "
         "C:\\STARMINE"},
        {"[product]\ntitle = \"P\"\ndirectory = 'C:\\STARMINE\\'\n",
         "p.toml:3:25: directory C:\\STARMINE\\ ends in a backslash: C:\\STARMINE"},
        {"[product]\ntitle = \"P\"\ndirectory = 'C:\\PIN*BALL'\n",
         "p.toml:3:20: directory: \"*\" is not a character of DOS file names"},
        {"space_needed = 1000\n[[file]]\nname = \"PINBALL.EXE\"\n",
         "p.toml:4:16: warning: space_needed 1000 is less than the 8192 bytes the installation "
         "takes on a target of 8192-byte clusters (cluster_size): with less free space than that "
         "it would begin and stop half-way; give 8192, or leave space_needed out and build "
         "computes it"},
        {"space_needed = 0\ncluster_size = 512\n[[file]]\nname = \"PINBALL.EXE\"\n",
         "p.toml:4:16: warning: space_needed 0 is less than the 512 bytes the installation takes "
         "on a target of 512-byte clusters"},
        {"space = 1\n", "p.toml:4:1: unknown key \"space\" in [product]"},
        {"contact = [\"" + std::string(61, 'x') + "\"]\n",
         "p.toml:4:12: line 1 of contact is 61 characters long; the most is 60"},
        {"[config_sys]\nlines = [\"FILES=30\", \"" + std::string(41, 'L') + "\"]\n",
         "p.toml:5:22: line 2 of lines is 41 characters long; the most is 40"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"" + std::string(41, 'q') + "\"\n",
         "p.toml:6:12: question is 41 characters long; the most is 40"},
        {"[product.x]\n", "p.toml:4:10: unknown key \"x\" in [product]"},
        {"[colours]\nmain = 256\n", "p.toml:5:8: main is a whole number from 0 to 255"},
        {"[colours]\nmain = \"1F\"\n", "p.toml:5:8: main is a whole number from 0 to 255"},
        {"[[file]]\nname = \"ABCDEFGHIJ.X\"\n",
         "p.toml:5:17: \"ABCDEFGHIJ.X\" is no 8.3 name: 1 to 8 characters before the dot"},
        {"[[file]]\nname = \"PINBALL.EXEC\"\n",
         "p.toml:5:16: \"PINBALL.EXEC\" is no 8.3 name: 1 to 3 characters after the dot"},
        {"[[file]]\nname = \"BAD*NAME.EXE\"\n",
         "p.toml:5:12: \"*\" is not a character of DOS file names"},
        {"[[file]]\nname = \"con.txt\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:9: \"con.txt\" is the name of a DOS device, which DOS opens instead of a file"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nsubdirectory = 'DOC\\LPT1'\n",
         "p.toml:6:21: \"LPT1\" is the name of a DOS device"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nkind = \"s\"\n",
         "p.toml:6:8: kind is \"copy\", \"archive\" or \"execute\""},
        {"[[file]]\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:1: a [[file]] needs a name (\"\" for a blank entry)"},
        {"[[file]]\nname = \"GONE.EXE\"\n",
         "p.toml:5:8: the source *GONE.EXE does not exist: without source, an entry's file is the "
         "one of its name in the product file's folder (*); give source = \"PATH\""},
        {"[[file]]\nname = \"MUSIC.EXE\"\nsource = \"musik\"\nkind = \"archive\"\n",
         "p.toml:6:10: the source *musik does not exist: give the archive, or the folder that "
         "build packs into it, from the product file's folder (*) or in full"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nsource = 'build\\pinball.exe'\n",
         "p.toml:6:10: the source *build\\pinball.exe does not exist: a host path takes / between "
         "its folders, as source = \"build/pinball.exe\""},
        {"[[file]]\nname = \"HUGE.DAT\"\n",
         "p.toml:5:8: the source *HUGE.DAT is 2147483648 bytes: DOS keeps no file of 2 GB "
         "(2147483648 bytes) or more on its disks; ship it as files below that size"},
        {"[[file]]\nname = \"HUGE.EXE\"\nsource = \"HUGE.DAT\"\nkind = \"archive\"\n",
         "p.toml:6:10: the source *HUGE.DAT is 2147483648 bytes: DOS keeps no file of 2 GB"},
        {"[[file]]\nname = \"MANUAL.TXT\"\nsource = \"manual\"\n",
         "p.toml:6:10: the source *manual is a folder: only an archive entry packs one"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nsubdirectory = '\\GAME'\n",
         "p.toml:6:16: subdirectory is below the target directory"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nkind = \"execute\"\nquestion = \"Run?\"\n",
         "p.toml:7:12: an execute entry asks no question: give arguments"},
        {"[[file]]\nname = \"PINBALL.EXE\"\narguments = \"/Q\"\n",
         "p.toml:6:13: only an execute entry takes arguments"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"Install ¿R01?\"\n",
         "p.toml:6:12: this text's ¿R macros lead back to itself"},
        {"[config_sys]\nfiles_minimum = -1\n",
         "p.toml:5:17: files_minimum is a whole number from 0 to 255"},
        {"[config_sys]\nlines = \"FILES=30\"\n", "p.toml:5:9: lines is a list of lines in [ ]"},
        {"[config_sys]\nlines = [\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\"]\n",
         "p.toml:5:42: lines has 9 lines; the most is 8"},
        {"[autoexec_bat]\nadd_to_path = \"y\"\n", "p.toml:5:15: add_to_path is true or false"},
        {"[restart]\noffer = 1\n", "p.toml:5:9: offer is true or false"},
        {"[diskettes]\nformat = \"800K\"\n",
         "p.toml:5:10: format is one of 360K, 720K, 1.2M, 1.44M, 2.88M"},
        {"[diskettes]\nname = \"pinball\"\n",
         "p.toml:5:8: name is 1 to 8 capitals, digits, - and _, and no DOS device's"},
        {"[diskettes]\nname = \"PRN\"\n", "p.toml:5:8: name is 1 to 8 capitals"},
        {"[diskettes]\nlabel = \"PIN.BALL\"\n",
         "p.toml:5:13: a volume label holds capitals, digits, blanks, - and _"},
        {"[diskettes]\nlabel = \"ACME PINBALL\"\n",
         "p.toml:5:9: label is 12 characters long; the most is 11"},
        {"[diskettes]\nlabel = \"ACME PINBAL\"\n[[file]]\nname = \"PINBALL.EXE\"\n",
         "p.toml:5:9: label \"ACME PINBAL\" leaves no room for the number of diskette 1 in a "
         "volume label's 11 characters (\"ACME PINBAL 1\"): shorten it, or give labels"},
        {"[diskettes]\nlabels = [\"ONE\", \"TWO\"]\n[[file]]\nname = \"PINBALL.EXE\"\n",
         "p.toml:5:10: labels has 2 labels for 1 diskette"},
        {"[diskettes]\nlabel = \"A\"\nlabels = [\"B\"]\n",
         "p.toml:6:10: give label (each diskette gets it with its number) or labels, not both"},
        {"[diskettes]\nlabels = [\"GAME\", \"b\"]\n", "p.toml:5:20: a volume label holds capitals"},
        {"[[file]]\nname = \"PINBALL.EXE\"\n[[file]]\nname = \"PINBALL.EXE\"\n",
         "p.toml:7:8: warning: entry 2 has the file name of entry 1"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nsubdirectory = '..\\X'\n",
         "p.toml:6:16: warning: subdirectory \"..\\X\" climbs out of the target directory"},
        {"[[file]]\nname = \"CONFIG.SYS\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:8: warning: CONFIG.SYS installed into the target directory overwrites"},
        {"[[file]]\nname = \"AUTOEXEC.BAT\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:8: warning: AUTOEXEC.BAT installed into the target directory overwrites"},
        {"[[file]]\nname = \"CONF.SI\"\n",
         "p.toml:5:8: warning: CONFIG.SYS installed into the target directory overwrites"},
        {"[[file]]\nname = \"WRONG.SI\"\n",
         "p.toml:5:8: the split descriptor *WRONG.SI: its first line is not \"Brisgow Software "
         "MULTIVOL Utility V1.00\""},
        {"[[file]]\nname = \"LOST.SI\"\n",
         "p.toml:5:8: the split descriptor *LOST.SI: its part GONE.P01 is not beside it"},
        {"[[file]]\nname = \"A.EXE\"\nsource = \"PINBALL.EXE\"\n[[file]]\nname = \"B.EXE\"\n"
         "source = \"PINBALL.EXE\"\n[[file]]\nname = \"A.EXE\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:11:8: \"A.EXE\" is on diskette 1 already: each file of a diskette has its own "
         "name"},
        {"[[file]]\nname = \"tables.si\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:8: warning: \"tables.si\": the installer joins split files only for \".SI\""},
        {"[[file]]\nname = \"pinball.exe\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:8: warning: \"pinball.exe\": write file names in capitals"},
        {"[[file]]\nname = \"\"\n", "p.toml:5:8: warning: entry 1 is blank"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"Copy to ¿X?\"\n",
         "p.toml:6:21: warning: ¿X is no macro"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"Copy ¿N1?\"\n",
         "p.toml:6:18: warning: ¿N takes an entry number of two digits"},
        {"[config_sys]\nlines = ['DEVICE=¿P07\\GAMEDRV.SYS']\n[[file]]\nname = \"PINBALL.EXE\"\n",
         "p.toml:5:18: ¿P07 names entry 7, but the table has 1 entry"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"Copy ¿N02?\"\n",
         "p.toml:6:18: ¿N02 names entry 2, but the table has 1 entry"},
        {"[[file]]\nname = \"\"\n[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"Copy ¿N00?\"\n",
         "p.toml:8:18: ¿N00 names entry 1, a blank entry"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nkind = \"archive\"\n",
         "p.toml:5:8: warning: the source *PINBALL.EXE is no archive that setup86 pack makes"},
        {"[[file]]\nname = \"GAME.EXE\"\nkind = \"archive\"\n[[file]]\nname = \"X.EXE\"\n"
         "source = \"PINBALL.EXE\"\nkind = \"archive\"\n",
         "p.toml:9:10: warning: the source *PINBALL.EXE is no archive"},
        {"[[file]]\nname = \"GAME.EXE\"\nsource = \"sysgame\"\nkind = \"archive\"\n",
         "p.toml:6:10: warning: the archive's CONFIG.SYS is unpacked into the target directory "
         "and overwrites the user's own when the target is a drive's root"},
        {"[[file]]\nname = \"GAME.EXE\"\nsource = \"sysgame\"\nkind = \"archive\"\n"
         "[[file]]\nname = \"MORE.EXE\"\nsource = \"sysgame\"\nkind = \"archive\"\n"
         "subdirectory = \"\"\n",
         "p.toml:10:10: warning: the archive of entry 2 installs LEVELS\\ONE.LEV, which entry 1 "
         "installs too: the later one replaces it"},
        {"[[file]]\nname = \"ONE.LEV\"\nsubdirectory = \"levels\"\n[[file]]\nname = \"GAME.EXE\"\n"
         "source = \"sysgame\"\nkind = \"archive\"\n",
         "p.toml:5:8: warning: entry 1 installs LEVELS\\ONE.LEV, which the archive of entry 2 "
         "installs too"},
        // Names beyond ASCII: DOS keeps them, DOSBox and a CD-ROM cannot.
        {"[[file]]\nname = \"TÄBLES.DAT\"\nsource = \"PINBALL.EXE\"\n",
         "p.toml:5:10: warning: the name \"TÄBLES.DAT\" holds \"Ä\", beyond ASCII: DOS keeps it, "
         "but DOSBox, whose drives are host folders, can neither make nor find it, and a CD-ROM "
         "cannot carry it; in ASCII, as TABLES.DAT, it installs everywhere"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nsubdirectory = 'SPIEL\\ÜBER'\n",
         "p.toml:6:23: warning: subdirectory \"SPIEL\\ÜBER\" holds \"Ü\", beyond ASCII: DOS keeps "
         "it, but DOSBox, whose drives are host folders, can neither make nor find it; in ASCII, "
         "as SPIEL\\UBER, it installs everywhere"},
        {"[product]\ntitle = \"P\"\ndirectory = 'C:\\SPIELE\\MÄRZ'\n[[file]]\nname = \"ONE.LEV\"\n",
         "p.toml:3:25: warning: directory \"C:\\SPIELE\\MÄRZ\" holds \"Ä\", beyond ASCII"},
        {"[[file]]\nname = \"U.EXE\"\nsource = \"umlauts\"\nkind = \"archive\"\n",
         "p.toml:6:10: warning: the archive's \"ÜBER.TXT\" holds \"Ü\", beyond ASCII: DOS keeps "
         "it, but DOSBox, whose drives are host folders, can neither make nor find it; in ASCII, "
         "as UBER.TXT, it installs everywhere"},
        {"[[file]]\nname = \"TÄBLES.DAT\"\nsource = \"PINBALL.EXE\"\n[diskettes]\n"
         "format = \"cdrom\"\n",
         "p.toml:5:10: \"TÄBLES.DAT\" cannot stand on a CD-ROM, whose names are ASCII: name it "
         "TABLES.DAT, or ship the product in a folder or on diskettes"},
        {"# no entries\n" + Good, "p.toml: the product has no [[file]] entry with a name"},
        {"[[file]]\nname = \"\"\n", "p.toml: the product has no [[file]] entry with a name"},
        {"[[file]]\nname = \"PINBALL.EXE\"\nquestion = \"Copy ¿N51?\"\n",
         "p.toml:6:18: warning: ¿N takes an entry number of two digits, 00 to 50"},
    };
    Folder folder;
    for (const BadCase& bad : cases) {
        const std::string text =
            bad.text[0] == '#' || bad.text.rfind("[product]", 0) == 0 ? bad.text : Good + bad.text;
        const Product product = Checked(text, folder.path);
        const std::string all = All(product);
        EXPECT_TRUE(Reported(all, bad.expected))
            << "product file:\n"
            << text << "expected: " << bad.expected << "\ngot:\n"
            << all;
    }
}

TEST(ProductFile, ARefusedNameIsOneErrorAndNoBlankEntry) {
    const struct {
        std::string name;      // as the product file writes it
        std::string expected;  // every diagnostic
    } cases[] = {
        {"LONGNAME12.TXT", "p.toml:5:8: name is 14 characters long; the most is 12\n"},
        {"PIN\\tBALL.EXE",
         "p.toml:5:12: name \"PIN\\tBALL.EXE\" holds control characters that TOML escapes made "
         "of its backslashes: in double quotes write \\\\ for each backslash, or single quotes: "
         "'PIN\\tBALL.EXE'\n"},
        {"PIN€.EXE", "p.toml:5:12: name: \"€\" (U+20AC) is not in code page 437\n"},
    };
    Folder folder;
    for (const auto& refused : cases) {
        const Product product =
            Checked(Good + "[[file]]\nname = \"" + refused.name + "\"\nsource = \"PINBALL.EXE\"\n",
                    folder.path);
        EXPECT_EQ(All(product), refused.expected) << refused.name;
    }
}

TEST(ProductFile, AGoodFileHasNoDiagnosticsAndAByteOrderMarkIsAccepted) {
    Folder folder;
    const std::string text = "\xEF\xBB\xBF" + Good +
                             "[[file]]\nname = \"PINBALL.EXE\"\n"
                             "[[file]]\nname = \"GAME.EXE\"\nkind = \"archive\"\n";
    const Product product = Checked(text, folder.path);
    EXPECT_EQ(All(product), "");
    const InstallDefinition d = ProductDefinition(product);
    EXPECT_EQ(d.File(1).Kind, 'C');
    EXPECT_EQ(d.File(2).Kind, KindArchive);
    EXPECT_EQ(d.File(3).Kind, KindArchive);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.FilesMinimum.chars), 5), "    0");
    // Nothing of the built-in product is mixed in.
    EXPECT_EQ(d.ContactLines.Line(1).Length(), 0);
    EXPECT_EQ(d.FooterLine.Length(), 0);
    EXPECT_EQ(d.DecompressorName.Length(), 0);
}

TEST(ProductFile, TheIdIsTheTitlesWithoutItsVersionUnlessGivenAndUninstallIsOnWithItsTable) {
    const struct {
        std::string product;  // the [product] table's keys, then any table
        std::string id;       // code page 437
        bool uninstaller;
    } cases[] = {
        {"title = \"ACME PINBALL 2.0\"\n", "ACME PINBALL", false},
        {"title = \"Acme Pinball v2\"\n[uninstall]\n", "ACME PINBALL", true},
        {"title = \"Acme Pinball V\"\n[uninstall]\nenabled = false\n", "ACME PINBALL V", false},
        {"title = \"Pinball 2000  \"\n[uninstall]\nenabled = true\n", "PINBALL", true},
        {"title = \" Pinball Deluxe\"\n", "PINBALL DELUXE", false},
        {"title = \"3.1\"\n", "3.1", false},
        {"title = \"Über 2\"\n",
         "\x9A"
         "BER",
         false},  // DOS's capital of ü
        {"title = \"ACME PINBALL 2.0\"\nid = \"acme pinball\"\n", "acme pinball", false},
    };
    Folder folder;
    for (const auto& c : cases) {
        const std::string text =
            "[[file]]\nname = \"PINBALL.EXE\"\n[product]\ndirectory = "
            "'C:\\P'\n" +
            c.product;
        const Product product = Checked(text, folder.path);
        EXPECT_EQ(All(product), "") << text;
        EXPECT_EQ(product.productId, c.id) << text;
        EXPECT_EQ(product.uninstaller, c.uninstaller) << text;
    }
}

TEST(ProductFile, ALowerCaseDriveLetterIsStoredInCapitals) {
    Folder folder;
    const Product product = Checked(
        "[product]\ntitle = \"P\"\ndirectory = 'c:\\STARMINE'\n[[file]]\nname = \"PINBALL.EXE\"\n",
        folder.path);
    EXPECT_FALSE(HasErrors(product));
    const InstallDefinition d = ProductDefinition(product);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(d.DefaultDirectory.chars),
                          d.DefaultDirectory.Length()),
              "C:\\STARMINE");
}

}  // namespace
