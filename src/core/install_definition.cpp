#include "core/install_definition.h"

#include "util/text.h"

namespace {

// A stored text padded with blanks to padTo characters (the count then covers them).
template <int N>
constexpr CountedString<N> Stored(const char* text, int padTo = 0) {
    CountedString<N> result(text);
    for (int i = 0; i < N; ++i) {
        if (i >= result.Length()) {
            result.chars[i] = 0;
        }
    }
    while (result.Length() < padTo) {
        result.Append(' ');
    }
    return result;
}

template <int Width>
constexpr LineList<Width> Lines(const char* const (&texts)[8]) {
    LineList<Width> list{};
    for (int i = 0; i < 8; ++i) {
        list.lines[i] = Stored<Width>(texts[i]);
    }
    return list;
}

constexpr FileEntry Entry(const char* name, const char* subDirectory, uint8_t kind) {
    FileEntry entry{};
    entry.FileName = Stored<12>(name);
    entry.SubDirectory = Stored<40>(subDirectory);
    entry.Question = Stored<40>("");
    entry.Kind = kind;
    return entry;
}

constexpr InstallDefinition MakeDefault() {
    InstallDefinition d{};
    d.StartMarker = Stored<8>("INSTBOS1");
    d.DecompressorName = Stored<8>("QX2UNPAK");
    d.ProductTitle = Stored<30>("VELMORAN V6.5.0 250M", 30);
    d.DefaultDirectory = Stored<40>("C:\\QX650250", 40);
    d.Files[0] = Entry("FILES.EXE", "", KindArchive);
    d.Files[1] = Entry("DRIVERS.EXE", "DRIVERS", KindArchive);
    for (int n = 2; n < FileEntryCount; ++n) {
        d.Files[n] = Entry("", "", KindArchive);
    }
    // What an editor leaves behind a cleared name: never to be read.
    const char leftover[] = "OLDFILE.EXE";
    for (int i = 0; leftover[i] != 0; ++i) {
        d.Files[2].FileName.chars[i] = static_cast<uint8_t>(leftover[i]);
    }
    d.SpaceNeeded = Stored<8>(" 3500000");
    d.RemarkOldLines = 'N';
    d.AutoexecLines = Lines<40>({"", "", "", "", "", "", "", ""});
    d.AddToPath = 'N';
    d.AutoexecNote = Lines<60>({
        "NOTE :- To use the System effectively, changes need to be",
        "made in the  AUTOEXEC.BAT file to automatically start the",
        "system.  If you wish,  we  will  create one  for  you, or",
        "update  your  existing  AUTOEXEC.BAT  (Saving the old one,",
        "for your peace of mind to  AUTOEXEC.OLD) Note :- you will",
        "have to reboot your computer system afterwards.",
        "",
        "",
    });
    d.ConfigLines = Lines<40>({"", "", "", "", "", "", "", ""});
    d.FilesMinimum = Stored<5>("    0");
    d.BuffersMinimum = Stored<5>("    0");
    d.ConfigNote = Lines<60>({
        "      Updating your CONFIG.SYS file to In order to",
        "   to Successfully use the System.",
        "",
        "   If you wish, we will create one for you, or update the",
        "   existing CONFIG.SYS (Saving the old one for your peace",
        "   of mind to a file called CONFIG.OLD).",
        "",
        "",
    });
    d.ContactLines = Lines<60>({
        "                    VELMORAN V6.5.0 250M",
        "  The full edition holds 1,000 Mb of data: to order it,",
        "  call our sales office or write to us at the address below.",
        "  Sales       : 0555 010 2000",
        "  Support     : 0555 010 2001",
        "  Fax         : 0555 010 2002",
        "  Address     : Velmoran Data, 12 Harbour Row,",
        "                Brisgow BR1 4QX",
    });
    d.OfferReboot = 'N';
    d.RebootNote = Lines<60>({
        "  Your machine will now re-boot as if you have just turned",
        "  the  power  on,  so  that you  can  use your new system.",
        "  Please  remove  the diskette  from the floppy drive now.",
        "  Please refer to your manual, to find instructions on how",
        "  to add the system to your menu system.",
        "",
        "",
        "",
    });
    d.FooterLine = Stored<60>("VELMORAN (C) Velmoran Data - Licensed to the purchaser only", 60);
    d.MainColour = 0x1F;
    d.BoxColour = 0x70;
    d.StatusColour = 0x30;
    d.MessageColour = 0x4F;
    d.HighlightColour = 0x70;
    d.EndMarker = Stored<8>("INSTBOS2");
    return d;
}

// One body for the lists of both widths: the lines lie one after the other, each a count byte
// and its characters.
uint8_t LastUsedLine(const uint8_t* line, int width) {
    uint8_t result = 0;
    for (int i = 1; i <= 8; ++i, line += width + 1) {
        if (!IsBlank(line + 1, line[0] <= width ? line[0] : width)) {
            result = static_cast<uint8_t>(i);
        }
    }
    return result;
}

template <int Width>
uint8_t LastUsedLine(const LineList<Width>& list) {
    static_assert(sizeof list == 8 * (Width + 1));
    return LastUsedLine(reinterpret_cast<const uint8_t*>(&list), Width);
}

}  // namespace

constinit InstallDefinition Definition = MakeDefault();

uint8_t CountUsed(uint8_t list) {
    switch (list) {
        case ListFiles:
            for (int n = FileEntryCount; n >= 1; --n) {
                if (!IsBlank(Definition.File(n).FileName)) {
                    return static_cast<uint8_t>(n);
                }
            }
            return 0;
        case ListAutoexecLines:
            return LastUsedLine(Definition.AutoexecLines);
        case ListConfigLines:
            return LastUsedLine(Definition.ConfigLines);
        case ListContactLines:
            return LastUsedLine(Definition.ContactLines);
        case ListAutoexecNote:
            return LastUsedLine(Definition.AutoexecNote);
        case ListConfigNote:
            return LastUsedLine(Definition.ConfigNote);
        case ListRebootNote:
            return LastUsedLine(Definition.RebootNote);
        default:
            return 0;
    }
}
