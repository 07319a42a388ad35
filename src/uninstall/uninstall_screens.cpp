/*
 * Composes each box as a list of lines first and draws it afterwards, because the box's height
 * follows from the number of lines. Colours come from the Uninstall block and wording from
 * UninstallerTexts, while the facts come from Record and FileRemoval, which must be filled before
 * ShowPlan and ShowKept run. ShowPlan returns without waiting for a key; ShowKept and
 * ShowEndMessage wait for one.
 */
#include "uninstall/uninstall_screens.h"

#include "toolkit/boxes.h"
#include "toolkit/keyboard.h"
#include "toolkit/screen.h"
#include "uninstall/file_removal.h"
#include "uninstall/install_record_reader.h"
#include "uninstall/uninstall_block.h"
#include "uninstall/uninstall_texts.h"
#include "util/number_text.h"
#include "util/text.h"

namespace {

constexpr uint8_t HorizontalLine = 0xC4;
constexpr uint8_t BoxLeft = 5;
constexpr uint8_t BoxTop = 4;
constexpr uint8_t BoxWidth = 70;
// The box's rows: its frame, a blank row and the lines between.
constexpr int BoxLines = 12;

// The lines of a box, as much of each as the box shows.
struct BoxLinesWork {
    CountedString<BoxWidth - 4> lines[BoxLines];
    int count;
};

// Lines beyond the twelfth are dropped, and a longer text is cut to 66 characters, so nothing
// overruns the frame.
void Add(BoxLinesWork& work, const Text& line) {
    if (work.count < BoxLines) {
        work.lines[work.count++] = CountedString<BoxWidth - 4>(line);
    }
}

void DrawLines(const BoxLinesWork& work) {
    const uint8_t colour = Uninstall.Colours[ColourBox];
    // Four rows more than the lines: two of frame and two blank. Twelve lines make 16 rows, from
    // row 4 to row 19.
    DrawBox(colour, BoxLeft, BoxTop, BoxWidth, static_cast<uint8_t>(work.count + 4), true, true);
    for (int i = 0; i < work.count; ++i) {
        WriteAt(work.lines[i], colour, BoxLeft + 2, static_cast<uint8_t>(BoxTop + 2 + i));
    }
}

}  // namespace

void DrawUninstallTitle() {
    Text line;
    AppendRepeated(line, 80, HorizontalLine);
    Text framed = " ";
    AppendTrimmed(framed, Uninstall.Title);
    framed.Append(' ');
    // Put changes only characters already there, so the line is filled to 80 first. A 10-character
    // title is framed to 12, pos is 33, and it takes indexes 32 to 43.
    const int pos = (79 - framed.Length()) / 2;
    for (int i = 0; i < framed.Length(); ++i) {
        line.Put(pos - 1 + i, framed.At(i));
    }
    WriteAt(line, Uninstall.Colours[ColourMain], 1, 1);
}

void ShowPlan(int files) {
    BoxLinesWork work = {};
    Add(work, RecordText(Record.Title));
    Add(work, Filled(UninstallerTexts.Target, RecordText(Record.Target)));
    Add(work, Filled(UninstallerTexts.Files, IntToText(files, 1)));
    Add(work, Filled(UninstallerTexts.Directories, IntToText(Record.DirectoryCount, 1)));
    // The four lines above leave room for eight sections; Add drops further ones.
    for (int i = 0; i < Record.SectionCount; ++i) {
        const RecordSection& section = Record.Sections[i];
        Text line = Filled(UninstallerTexts.Lines, RecordText(section.path));
        if (section.pathEntry.length != 0) {
            line.Append(UninstallerTexts.PathEntry);
        }
        Add(work, line);
    }
    DrawLines(work);
}

void ShowKept() {
    BoxLinesWork work = {};
    Add(work, UninstallerTexts.Kept);
    // KeptCount may exceed the names shown; the rest appear only as a number.
    const int shown =
        FileRemoval.KeptCount < KeptNamesShown ? FileRemoval.KeptCount : KeptNamesShown;
    for (int i = 0; i < shown; ++i) {
        Add(work, FileRemoval.KeptNames[i]);
    }
    if (FileRemoval.KeptCount > shown) {
        Add(work, Filled(UninstallerTexts.More, IntToText(FileRemoval.KeptCount - shown, 1)));
    }
    // Clearing wipes the title row too, so the title is drawn again after it.
    ClearScreen(Uninstall.Colours[ColourMain]);
    DrawUninstallTitle();
    DrawLines(work);
    // Keys typed earlier are thrown away, or one of them would dismiss the box before it is read.
    FlushKeys();
    GetKey();
}

void ShowEndMessage(const Text& text) {
    ShowMessageLine(text, Uninstall.Colours[ColourMessage]);
    FlushKeys();
    GetKey();
}
