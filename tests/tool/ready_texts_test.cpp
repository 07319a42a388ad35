// Every screen of the installer drawn with every set of texts, English and each ready set, with
// each value at its widest: each text stands whole on the screen, inside its box, and no box
// runs past the screen's edge.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/install_definition.h"
#include "core/installer_screens.h"
#include "core/installer_state.h"
#include "core/installer_texts.h"
#include "hosttext/cp437.h"
#include "hosttext/utf8.h"
#include "install/disk_prompts.h"
#include "install/run_state.h"
#include "platform/sim/sim_pc.h"
#include "product/product_texts.h"
#include "product/ready_texts.h"
#include "program_state.h"
#include "sysfiles/restart.h"
#include "toolkit/boxes.h"
#include "toolkit/dialogs.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "util/number_text.h"
#include "util/text.h"

namespace fs = std::filesystem;

namespace {

using Screen = std::vector<std::string>;  // rows 1 to 25

// The widest values: those the check's room rule takes.
const Text Title = "TTTTTTTTTTTTTTTTTTTTTTTTTTTTTT";
const Text Drive = "A";
const Text File = "FILENAME.EXT";
constexpr int DiskNumber = 12;
const Text Disk = "12";
const Text Needed = "99999999";
const Text Free = "9999999999";
const Text Folder = "C:\\FOLDERS\\DOWNLOADED\\PRODUCT\\";
const Text Path = "A:\\FILENAME.EXT";
const Text Directory = "C:\\GAMES\\PINBALL\\TABLES\\CLASSIC\\SIXTEEN";

const Text& Widest(const std::string& value) {
    static const std::map<std::string, const Text*> values = {
        {"title", &Title},   {"drive", &Drive},   {"file", &File},
        {"disk", &Disk},     {"needed", &Needed}, {"free", &Free},
        {"folder", &Folder}, {"path", &Path},     {"directory", &Directory}};
    return *values.at(value);
}

std::string Utf8(const Text& text) {
    return hosttext::Cp437ToUtf8(
        std::string(reinterpret_cast<const char*>(text.chars), text.Length()));
}

class Drawing {
  public:
    explicit Drawing(const fs::path& root) : root_(root) {
        ResetModules();
        fs::create_directories(root_ / "a");
        std::ofstream(root_ / "a" / "PREVIOUS.EXT") << "p";
        pc.disks.MapDiskettes('A', {root_ / "a"});
        pc.onInputRead = [this] { Take(); };
        pc.onAction = [this](const std::string&) { Take(); };
        KeyState.EnhancedKeyboard = true;
        DialogState.TargetAreaColour = Definition.MainColour;
        DialogState.YesLabel = &Texts.Yes;
        DialogState.NoLabel = &Texts.No;
        CoreState.SourceDrive = "A";
        CoreState.SourceRoot = "A:\\";
        CoreState.SourceRemovable = true;
        Definition.File(1).FileName = "PREVIOUS.EXT";
        Definition.File(2).FileName = File;
    }

    // The screens seen while body ran: at each key read and diskette change, and at its end.
    std::vector<Screen> Run(const std::string& keys, const std::function<void()>& body) {
        screens_.clear();
        pc.Keys(keys);
        try {
            body();
        } catch (const sim::ProgramEnded&) {
        }
        Take();
        return screens_;
    }

    sim::SimPc pc;

  private:
    void Take() {
        Screen screen;
        for (int row = 1; row <= 25; ++row) {
            screen.push_back(pc.screen.RowText(row));
        }
        screens_.push_back(screen);
    }

    fs::path root_;
    std::vector<Screen> screens_;
};

// Whether a screen shows text whole on one row, with a box's sides left and right of it when
// boxed (a box cut by the screen's edge lacks its right side), and its last column at most at
// lastColumn.
bool Shows(const std::vector<Screen>& screens, const std::string& text, bool boxed,
           size_t lastColumn = 80) {
    for (const Screen& screen : screens) {
        for (const std::string& row : screen) {
            const std::u32string wide = hosttext::Utf8ToUnicode(row);
            const std::u32string wanted = hosttext::Utf8ToUnicode(text);
            const size_t at = wide.find(wanted);
            if (at == std::u32string::npos || at + wanted.size() > lastColumn) {
                continue;
            }
            if (!boxed || (wide.rfind(U'│', at) != std::u32string::npos &&
                           wide.find(U'│', at + wanted.size()) != std::u32string::npos)) {
                return true;
            }
        }
    }
    return false;
}

struct Set {
    std::string name;
    TextBlocks blocks;
};

std::vector<Set> EverySet() {
    std::vector<Set> sets = {{"English", {}}};
    for (const ReadySet& ready : ReadySets()) {
        Set set{ready.language, {}};
        EXPECT_TRUE(UseReadySet(set.blocks, ready.language));
        sets.push_back(set);
    }
    return sets;
}

// The text of field with each of its values at its widest.
Text WidestText(const TextField& field) {
    const uint8_t* stored = reinterpret_cast<const uint8_t*>(&Texts) + field.offset;
    const Text first = field.values.size() > 0 ? Widest(field.values[0]) : Text();
    const Text second = field.values.size() > 1 ? Widest(field.values[1]) : Text();
    return FilledText(stored, static_cast<uint8_t>(field.capacity), &first, &second);
}

Text Trimmed(Text text) {
    TrimLeft(text);
    TrimRight(text);
    return text;
}

}  // namespace

TEST(ReadyTexts, EverySetDrawsEveryScreenWholeAndInsideIt) {
    const fs::path root = fs::temp_directory_path() / ("ready_texts_" + std::to_string(getpid()));
    const std::vector<std::string> questions = {"change_directory", "reboot_question",
                                                "update_question", "root_question",
                                                "directory_exists"};
    const std::vector<std::string> errors = {"path_too_short", "invalid_drive", "invalid_path",
                                             "file_exists",    "bad_name",      "cannot_create",
                                             "path_full",      "cannot_copy",   "not_found",
                                             "damaged",        "part_missing",  "split_invalid"};
    const std::vector<std::string> messages = {
        "aborted_by_operator", "install_complete",  "no_files",
        "space_short",         "decompress_failed", "disk_full"};
    const std::vector<std::string> statuses = {"loading", "decompressing", "erasing",
                                               "copying_parts"};
    for (const Set& set : EverySet()) {
        SCOPED_TRACE("the set " + set.name);
        fs::remove_all(root);
        Drawing drawing(root);
        Texts = set.blocks.installer;
        const auto field = [](const std::string& name) { return *FindTextField(name); };
        for (const std::string& name : questions) {
            const Text text = WidestText(field(name));
            const auto screens = drawing.Run("Enter", [&] { AskYesNo(text, 'Y', 16, 0x1F); });
            EXPECT_TRUE(Shows(screens, Utf8(text), true)) << name << ": " << Utf8(text);
            // The choice bar opens whole beside it.
            EXPECT_TRUE(Shows(screens, Utf8(Trimmed(Texts.No)), true)) << name;
        }
        for (const std::string& name : errors) {
            const Text text = WidestText(field(name));
            const auto screens = drawing.Run("Enter", [&] { ErrorBox(text, "TARGET"); });
            EXPECT_TRUE(Shows(screens, Utf8(text), true)) << name << ": " << Utf8(text);
        }
        for (const std::string& name : messages) {
            const Text text = WidestText(field(name));
            const auto screens = drawing.Run("", [&] { ShowMessageLine(text, 0x4F); });
            EXPECT_TRUE(Shows(screens, Utf8(Trimmed(text)), false)) << name << ": " << Utf8(text);
        }
        // The status lines stay inside their window, which ends at column 65.
        for (const std::string& name : statuses) {
            Text text = WidestText(field(name));
            const auto screens = drawing.Run("", [&] { ShowStatus(text, 0x30); });
            EXPECT_TRUE(Shows(screens, Utf8(text), false, 65)) << name << ": " << Utf8(text);
        }
        {
            Text joining = WidestText(field("joining"));
            const Text done = WidestText(field("all_installed"));
            EXPECT_LE(joining.Length(), 39) << "covers the copying line";
            const auto screens = drawing.Run("", [&] {
                ShowStatus(joining, 0x30);
                WriteInWindow(ScreenState.StatusWindow, done, 0x30, 2, 2);
            });
            EXPECT_TRUE(Shows(screens, Utf8(joining), false, 65));
            EXPECT_TRUE(Shows(screens, Utf8(done), false, 65));
        }
        {
            Definition.ProductTitle = CountedString<30>(Title);
            CoreState.SourceDrive = Drive;
            const auto screens = drawing.Run("", [] { DrawInstallHeader(); });
            const Text header = WidestText(field("installing"));
            EXPECT_TRUE(Shows(screens, Utf8(header), false, 1 + 77 - 20))
                << "leaves 20 columns for the target: " << Utf8(header);
        }
        {
            // Diskette 11 is in the drive: out with it, then in with 12. The key typed during the
            // beep is flushed, so that the diskette leaves while the first prompt stands.
            RunState.DiskNumber = DiskNumber - 1;
            const auto screens = drawing.Run("~Tab disk=0 ~Esc", [] { DiskSwapPrompt(2); });
            const Text remove = Filled(TextId::RemoveDisk, IntToText(DiskNumber - 1, 1), Drive);
            const Text place = Filled(TextId::PlaceDisk, Disk, Drive);
            EXPECT_TRUE(Shows(screens, Utf8(remove), true)) << Utf8(remove);
            EXPECT_TRUE(Shows(screens, Utf8(place), true)) << Utf8(place);
            drawing.pc.disks.Insert('A', 1);
        }
        {
            uint8_t disk = DiskNumber - 1;
            const auto screens = drawing.Run("~Esc", [&] { (void)InsertDiskPrompt(Path, disk); });
            const Text prompt = WidestText(field("insert_disk"));
            EXPECT_TRUE(Shows(screens, Utf8(prompt), true)) << Utf8(prompt);
        }
        {
            RunState.UsedEntryCount = 1;
            const auto screens = drawing.Run("disk=0", [] { RestartComputer(); });
            const Text door = Trimmed(Filled(TextId::OpenDoor));
            EXPECT_TRUE(Shows(screens, Utf8(door), false)) << Utf8(door);
            drawing.pc.disks.Insert('A', 1);
        }
    }
    fs::remove_all(root);
}
