#include <gtest/gtest.h>

#include <string>

#include "core/install_definition.h"
#include "sim_fixture.h"

namespace {

using DefinitionTest = SimFixture;

// Where each field lies is proved where the record is declared; this is what the built-in
// definition holds there.
TEST_F(DefinitionTest, StoredBlockHasItsMarkersAndDefaults) {
    EXPECT_EQ(Str(Definition.StartMarker), "INSTBOS1");
    EXPECT_EQ(Str(Definition.EndMarker), "INSTBOS2");
    EXPECT_EQ(Str(Definition.DecompressorName), "QX2UNPAK");
    EXPECT_EQ(Str(Definition.ProductTitle), "VELMORAN V6.5.0 250M          ");
    EXPECT_EQ(Str(Definition.DefaultDirectory), "C:\\QX650250" + std::string(29, ' '));
    EXPECT_EQ(Str(Definition.SpaceNeeded), " 3500000");
    EXPECT_EQ(Str(Definition.File(1).FileName), "FILES.EXE");
    EXPECT_EQ(Str(Definition.File(2).SubDirectory), "DRIVERS");
    EXPECT_EQ(Definition.File(50).Kind, 'S');
    EXPECT_EQ(Definition.FooterLine.count, 60);
    EXPECT_EQ(Definition.MainColour, 0x1F);
    EXPECT_EQ(Definition.BoxColour, 0x70);
    EXPECT_EQ(Definition.StatusColour, 0x30);
    EXPECT_EQ(Definition.MessageColour, 0x4F);
    EXPECT_EQ(Definition.HighlightColour, 0x70);
    EXPECT_EQ(Definition.RemarkOldLines, 'N');
    EXPECT_EQ(Definition.AddToPath, 'N');
    EXPECT_EQ(Definition.OfferReboot, 'N');
    for (int i = 1; i <= 8; ++i) {
        EXPECT_FALSE(Definition.ContactLines.Line(i).IsEmpty()) << "contact line " << i;
    }
}

TEST_F(DefinitionTest, CountUsedOfTheStoredDefinition) {
    const uint8_t expected[] = {0, 2, 0, 0, 8, 6, 6, 5, 0, 0};
    for (uint8_t list = 0; list < sizeof expected; ++list) {
        EXPECT_EQ(CountUsed(list), expected[list]) << "list " << int(list);
    }
    EXPECT_EQ(CountUsed(255), 0);
}

TEST_F(DefinitionTest, CountUsedTakesTheLastNonBlankEntryOrLine) {
    Definition.File(4).FileName = "SETUP.DAT";
    EXPECT_EQ(CountUsed(ListFiles), 4);  // the blank entry 3 lies inside the used range
    Definition.File(50).FileName = "    ";
    EXPECT_EQ(CountUsed(ListFiles), 4);
    Definition.File(50).FileName = "\t";
    EXPECT_EQ(CountUsed(ListFiles), 50);

    Definition.ConfigLines.lines[2] = "   ";
    EXPECT_EQ(CountUsed(ListConfigLines), 0);
    Definition.ConfigLines.lines[6] = "\t";
    EXPECT_EQ(CountUsed(ListConfigLines), 7);
}

TEST_F(DefinitionTest, EmptyEntriesReadEmptyWhateverLiesBehindTheirCount) {
    const FileEntry& entry = Definition.File(3);
    EXPECT_NE(entry.FileName.chars[0], 0);  // leftovers of an earlier name are stored there
    EXPECT_EQ(Str(entry.FileName), "");
    EXPECT_EQ(Str(entry.SubDirectory), "");
    EXPECT_EQ(Str(entry.Question), "");
}

TEST_F(DefinitionTest, ACountAboveItsCapacityReadsAsAFullField) {
    // The bytes that follow a field belong to the next one; a damaged count must not reach them.
    Definition.File(1).FileName.count = 200;
    EXPECT_EQ(Definition.File(1).FileName.Length(), 12);
    Text name = Definition.File(1).FileName;
    EXPECT_EQ(name.Length(), 12);
    Definition.FooterLine.count = 255;
    EXPECT_EQ(Text(Definition.FooterLine).Length(), 60);
    Definition.ContactLines.lines[7].count = 61;
    EXPECT_EQ(CountUsed(ListContactLines), 8);
}

}  // namespace
