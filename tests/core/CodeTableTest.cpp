// The code table file: good tables read to their entries, damaged ones name the line and the
// fault; the shipped default reads; a saved table reads back the same and becomes the one used.
#include <gtest/gtest.h>

#include <QFile>

#include "codes/CodeTable.h"
#include "codes/CodeTableFile.h"
#include "codes/LayerNames.h"
#include "support/TestDirs.h"

namespace {

// Parses text given as UTF-8. When the caller passes no error pointer, Parse still gets a valid
// one, a local that is then discarded.
CodeTable Read(const char* text, std::optional<CodeTableError>* error = nullptr) {
    std::optional<CodeTableError> ignored;
    return CodeTable::Parse(QString::fromUtf8(text), error != nullptr ? error : &ignored);
}

TEST(CodeTable, ReadsControlWordsAndCodes) {
    std::optional<CodeTableError> error;
    // The text mixes LF and CR LF line ends, spaces around fields, notes after values, and upper-
    // and lower-case words for symbols and lines; all of these must be accepted.
    const CodeTable table = Read(
        "# notes and blank lines are skipped\n"
        "\n"
        "[control]\r\n"
        "start = BEG   # a note after a value\n"
        "end=FIN\n"
        "close = SHUT\n"
        "[codes]\n"
        "fence, Fence line, 3, cross, open\n"
        " EDGE  OF   ROAD ,road edge,  6 ,DOT, Closed\n"
        "电杆, 电力, 200, triangle, none\n",
        &error);
    // Message() is evaluated only when the assertion fails, so error is never dereferenced while
    // empty.
    ASSERT_FALSE(error) << error->Message().toStdString();
    EXPECT_EQ(table.Controls().start, "BEG");
    EXPECT_EQ(table.Controls().end, "FIN");
    EXPECT_EQ(table.Controls().close, "SHUT");
    ASSERT_EQ(table.Styles().size(), 3);

    const CodeStyle* fence = table.Find(QStringLiteral("FENCE"));
    ASSERT_NE(fence, nullptr);
    // The layer comes from the description, upper-cased with its space turned into an underscore:
    // Fence line becomes FENCE_LINE.
    EXPECT_EQ(fence->layer, "FENCE_LINE");
    EXPECT_EQ(fence->colour, 3);
    EXPECT_EQ(fence->symbol, PointSymbol::Cross);
    EXPECT_EQ(fence->line, LineKind::Open);

    // Lookup ignores case. The stored code is trimmed, upper-cased, and its inner runs of spaces
    // collapse to one, so " EDGE  OF   ROAD " is stored as EDGE OF ROAD.
    const CodeStyle* edge = table.Find(QStringLiteral("edge of road"));
    ASSERT_NE(edge, nullptr);
    EXPECT_EQ(edge->code, "EDGE OF ROAD");
    EXPECT_EQ(edge->layer, "ROAD_EDGE");
    EXPECT_EQ(edge->symbol, PointSymbol::Dot);
    EXPECT_EQ(edge->line, LineKind::Closed);

    const CodeStyle* pole = table.Find(QStringLiteral("电杆"));
    ASSERT_NE(pole, nullptr);
    // Each non-ASCII character becomes U plus its code point in hex: 电 is U+7535 and 力 is U+529B.
    EXPECT_EQ(pole->layer, "U7535U529B");  // every CAD program takes the layer name
    // Matching is exact apart from case: FENCE1 does not find FENCE.
    EXPECT_EQ(table.Find(QStringLiteral("FENCE1")), nullptr);
}

TEST(CodeTable, ControlWordsDefaultToStEndCl) {
    // Without a [control] section the three control words are ST, END and CL.
    const CodeTable table = Read("[codes]\nTREE, TREES, 3, circle, none\n");
    EXPECT_EQ(table.Controls().start, "ST");
    EXPECT_EQ(table.Controls().end, "END");
    EXPECT_EQ(table.Controls().close, "CL");
}

struct DamagedCase {
    const char* name;
    const char* text;
    int line;
    const char* reason;
};

class DamagedTable : public testing::TestWithParam<DamagedCase> {};

TEST_P(DamagedTable, GivesNoTableButTheLineAndTheFault) {
    std::optional<CodeTableError> error;
    const CodeTable table = Read(GetParam().text, &error);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->line, GetParam().line);
    EXPECT_TRUE(error->reason.contains(QLatin1String(GetParam().reason)))
        << error->reason.toStdString();
    // A single fault drops the whole table, even rows read before it, as the Twice case shows with
    // its valid first row.
    EXPECT_TRUE(table.Styles().isEmpty());
}

// Codes and control words compare without case, so a clashes with A, and X and x count as the same
// control word. A code is also refused when its last word is a control word: MAIN ST ends in the
// default ST.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedTable,
    testing::Values(
        DamagedCase{"FourFields", "[codes]\nFENCE, FENCE, 3, cross\n", 2, "five fields"},
        DamagedCase{"SixFields", "[codes]\nA,B,1,dot,none,x\n", 2, "five fields"},
        DamagedCase{"ColourZero", "[codes]\nA, A, 0, dot, none\n", 2, "1 to 255"},
        DamagedCase{"Colour256", "[codes]\n\nA, A, 256, dot, none\n", 3, "1 to 255"},
        DamagedCase{"ColourWord", "[codes]\nA, A, red, dot, none\n", 2, "1 to 255"},
        DamagedCase{"UnknownSymbol", "[codes]\nA, A, 1, star, none\n", 2, "symbol must be"},
        DamagedCase{"UnknownLine", "[codes]\nA, A, 1, dot, dashed\n", 2, "line must be"},
        DamagedCase{"EmptyCode", "[codes]\n , A, 1, dot, none\n", 2, "code is empty"},
        DamagedCase{"EmptyLayer", "[codes]\nA,  , 1, dot, none\n", 2, "layer of A is empty"},
        DamagedCase{"Twice", "[codes]\nA, A, 1, dot, none\na, B, 2, dot, none\n", 3, "twice"},
        DamagedCase{"CodeIsControlWord", "[codes]\nCL, A, 1, dot, none\n", 2, "control word"},
        DamagedCase{"CodeEndsInControlWord", "[codes]\nMAIN ST, A, 1, dot, none\n", 2,
                    "control word"},
        DamagedCase{"RowBeforeSection", "A, A, 1, dot, none\n", 1, "before [control]"},
        DamagedCase{"UnknownSection", "[layers]\n", 1, "unknown section"},
        DamagedCase{"UnknownControl", "[control]\nbegin = ST\n", 2, "start = WORD"},
        DamagedCase{"TwoWordControl", "[control]\nstart = GO ON\n", 2, "one word"},
        DamagedCase{"EmptyControl", "[control]\nend =\n", 2, "empty"},
        DamagedCase{"SameControlTwice", "[control]\nstart = X\nend = x\n", 3, "different"}),
    [](const testing::TestParamInfo<DamagedCase>& test) { return test.param.name; });

TEST(CodeTable, TextReadsBackToTheSameTable) {
    const CodeTable table = Read(
        "[control]\nstart = B\nend = E\nclose = C\n[codes]\n"
        "EDGE OF ROAD, ROAD, 6, dot, closed\n电杆, POLES, 200, triangle, none\n");
    std::optional<CodeTableError> error;
    // Parsing the written text and writing it again must give the same text, so ToText output is
    // stable under Parse.
    const CodeTable again = CodeTable::Parse(table.ToText(), &error);
    ASSERT_FALSE(error) << error->Message().toStdString();
    EXPECT_EQ(again.ToText(), table.ToText());
    EXPECT_EQ(again.Styles().size(), 2);
    EXPECT_EQ(again.Controls().close, "C");
}

TEST(CodeTable, LayerNamesKeepOnlyWhatEveryCadProgramTakes) {
    // Surrounding spaces are removed, letters are upper-cased, and / and . become _, while -, _
    // and $ stay as they are.
    EXPECT_EQ(LayerNames::Clean(QStringLiteral(" kerb/edge.2 ")), "KERB_EDGE_2");
    EXPECT_EQ(LayerNames::Clean(QStringLiteral("A-b_$")), "A-B_$");
    // A 40-character name comes back exactly kMaxLength long.
    EXPECT_EQ(LayerNames::Clean(QString(40, u'x')).size(), LayerNames::kMaxLength);
}

TEST(CodeTableFile, ShippedDefaultReads) {
    // An empty path loads the built-in table, whose text must match the file under res/codes in
    // the source tree.
    const CodeTableFile::Loaded loaded = CodeTableFile::Load({});
    ASSERT_TRUE(loaded.Ok()) << loaded.error.toStdString();
    EXPECT_NE(loaded.table.Find(QStringLiteral("FENCE")), nullptr);
    QFile shipped(QStringLiteral(VELLCOMM_SOURCE_DIR "/res/codes/code-table.txt"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    EXPECT_EQ(CodeTableFile::DefaultText(), QString::fromUtf8(shipped.readAll()));
}

TEST(CodeTableFile, MissingAndDamagedFilesSayWhy) {
    ScopedCurrentDir dir;
    const CodeTableFile::Loaded missing = CodeTableFile::Load(dir.FilePath("none.txt"));
    EXPECT_FALSE(missing.Ok());
    EXPECT_TRUE(missing.error.startsWith("Open file failed!")) << missing.error.toStdString();
    EXPECT_TRUE(missing.error.contains("none.txt"));

    dir.WriteFile("bad.txt", "[codes]\nA, A, 999, dot, none\n");
    const CodeTableFile::Loaded bad = CodeTableFile::Load(dir.FilePath("bad.txt"));
    // A parse error names the table, the line and the reason, then gives the file's path on the
    // next line.
    EXPECT_EQ(bad.error, "Code table, line 2: colour must be a whole number from 1 to 255\n" +
                             dir.FilePath("bad.txt"));
}

TEST(CodeTableFile, GbkFileReads) {
    ScopedCurrentDir dir;
    // "电杆" in the system code page.
    dir.WriteFile("gbk.txt", "[codes]\r\n\xB5\xE7\xB8\xCB, POLES, 6, triangle, none\r\n");
    // The file is not valid UTF-8, yet the code must still be found by its Unicode text.
    const CodeTableFile::Loaded loaded = CodeTableFile::Load(dir.FilePath("gbk.txt"));
    ASSERT_TRUE(loaded.Ok()) << loaded.error.toStdString();
    EXPECT_NE(loaded.table.Find(QStringLiteral("电杆")), nullptr);
}

TEST(CodeTableFile, SavedTableIsTheOneInUse) {
    ScopedSettingsFile settings;
    // Before anything is saved, a program folder that doesn't exist yields an empty path, which
    // Load treats as the built-in table, as ShippedDefaultReads shows.
    EXPECT_EQ(CodeTableFile::PathInUse(QStringLiteral("/nonexistent/bin")), QString());
    const CodeTable table = Read("[codes]\nPIPE, PIPES, 5, dot, open\n");
    // After a save, PathInUse returns UserPath, so the saved table is the one loaded.
    ASSERT_TRUE(CodeTableFile::Save(table).Ok());
    const QString path = CodeTableFile::PathInUse(QStringLiteral("/nonexistent/bin"));
    EXPECT_EQ(path, CodeTableFile::UserPath());
    const CodeTableFile::Loaded loaded = CodeTableFile::Load(path);
    ASSERT_TRUE(loaded.Ok()) << loaded.error.toStdString();
    // The saved code is still found in lower case.
    EXPECT_NE(loaded.table.Find(QStringLiteral("pipe")), nullptr);
    // The saved row is written in a fixed form: fields joined by a comma and a space, and a CR LF
    // line end.
    EXPECT_TRUE(ReadFileBytes(path).contains("PIPE, PIPES, 5, dot, open\r\n"));
}

}  // namespace
