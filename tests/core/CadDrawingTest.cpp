// The DXF for CAD at the group level: what the readers' tests (tests/dxf) cannot see directly.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "codes/CadDrawing.h"
#include "codes/CodedSurvey.h"
#include "grid/GridModel.h"
#include "support/GridRows.h"
#include "support/TestDirs.h"

namespace {

using Groups = std::vector<std::pair<QByteArray, QByteArray>>;

// A parse error fails the test non-fatally, and the table is returned anyway so the test can carry
// on.
CodeTable Table(const char* text) {
    std::optional<CodeTableError> error;
    CodeTable table = CodeTable::Parse(QString::fromUtf8(text), &error);
    EXPECT_FALSE(error);
    return table;
}

// The file is read as pairs of lines, code first and value second. For example, "0\r\nEOF\r\n"
// splits into "0\r", "EOF\r" and "", which gives one group, ("0", "EOF"); the odd empty piece at
// the end is ignored.
Groups Read(const QByteArray& file) {
    const QList<QByteArray> lines = file.split('\n');
    Groups groups;
    for (qsizetype i = 0; i + 1 < lines.size(); i += 2) {
        groups.emplace_back(lines[i].trimmed(), lines[i + 1].chopped(1));  // CR LF
    }
    return groups;
}

// The groups of the first entity of `type` whose layer is `layer`, up to the next entity.
Groups Entity(const Groups& groups, const char* type, const char* layer, int skip = 0) {
    // The layer is matched only in the group directly after the entity type. skip is decremented
    // after the comparison, so a skip of 0 selects the first match.
    for (size_t i = 0; i < groups.size(); ++i) {
        if (groups[i].first == "0" && groups[i].second == type && i + 1 < groups.size() &&
            groups[i + 1].second == layer && skip-- == 0) {
            Groups entity;
            // The entity's groups run up to the next code 0, which starts another entity or marks
            // the end of a section.
            for (size_t j = i + 1; j < groups.size() && groups[j].first != "0"; ++j) {
                entity.push_back(groups[j]);
            }
            return entity;
        }
    }
    return {};
}

QByteArray Value(const Groups& entity, const char* code) {
    for (const auto& [c, v] : entity) {
        if (c == code) {
            return v;
        }
    }
    // The sentinel tells a missing group apart from a group whose value is empty.
    return "(none)";
}

TEST(CadDrawing, EmptySurveyIsAWholeR12Drawing) {
    GridModel grid;
    // Even with no rows and an empty code table, the output is a complete drawing.
    const QByteArray file = CadDrawing::Format(CodedSurvey(grid, Table("")));
    const Groups groups = Read(file);
    EXPECT_EQ(groups.front(), std::make_pair(QByteArray("0"), QByteArray("SECTION")));
    EXPECT_TRUE(file.endsWith("0\r\nEOF\r\n"));
    QList<QByteArray> sections;
    // A section's name is the value of the group that follows SECTION.
    for (size_t i = 0; i + 1 < groups.size(); ++i) {
        if (groups[i].second == "SECTION") {
            sections << groups[i + 1].second;
        }
    }
    EXPECT_EQ(sections, (QList<QByteArray>{"HEADER", "TABLES", "BLOCKS", "ENTITIES"}));
    EXPECT_TRUE(file.contains("$ACADVER\r\n1\r\nAC1009\r\n"));
    // This counts LAYER entries followed by a code 2 name group.
    EXPECT_EQ(file.count("\r\nLAYER\r\n2\r\n"), 1);  // layer 0 only
}

TEST(CadDrawing, ACodeOnALayerOfAnotherColourKeepsItsOwn) {
    GridModel grid;
    GridRows::Fill(grid, {{"B", "P1", "MH", "10", "20", "1"},
                          {"B", "P2", "VALVE", "11", "21", "1"},
                          {"B", "P3", "PIPE", "12", "22", "1"},
                          {"B", "P4", "PIPE", "13", "23", "1"}});
    const CodeTable table = Table(
        "[codes]\nMH, WATER, 5, square, none\nVALVE, WATER, 1, dot, none\n"
        "PIPE, WATER, 4, dot, open\n");
    const Groups groups = Read(CadDrawing::Format(CodedSurvey(grid, table)));
    // Both codes are on layer WATER. The MH insert carries no colour group 62, while the VALVE
    // insert, whose table colour is 1, writes 62 = 1 and uses block PT_DOT.
    EXPECT_EQ(Value(Entity(groups, "INSERT", "WATER", 0), "62"), "(none)");  // the layer's own
    EXPECT_EQ(Value(Entity(groups, "INSERT", "WATER", 1), "62"), "1");
    EXPECT_EQ(Value(Entity(groups, "INSERT", "WATER", 1), "2"), "PT_DOT");
    EXPECT_EQ(Value(Entity(groups, "POLYLINE", "WATER"), "62"), "4");
    EXPECT_EQ(Value(Entity(groups, "POLYLINE", "WATER"), "70"), "8");  // 3D, open
}

TEST(CadDrawing, TextsKeepTheirBytesButNoLineBreak) {
    GridModel grid;
    GridRows::Fill(grid, {{"B", "测站", "电杆", "10", "20", "1.5"}});
    // Row 1, column 2 gets a line break, which the attribute below shows replaced by a space.
    grid.SetTextMatrix(1, 2, QStringLiteral("A\nB"));
    const QByteArray file = CadDrawing::Format(CodedSurvey(grid, Table("")));
    const Groups groups = Read(file);
    // A layer name made from a non-ASCII code is written in the form the formatter produces and is
    // looked up by that form here.
    const Groups insert = Entity(groups, "INSERT", "U7535U6746");
    ASSERT_FALSE(insert.empty());
    EXPECT_EQ(Value(Entity(groups, "ATTRIB", "U7535U6746", 0), "1"), "A B");
    EXPECT_EQ(Value(Entity(groups, "ATTRIB", "U7535U6746", 1), "1"), "1.5");
    EXPECT_EQ(Value(Entity(groups, "ATTRIB", "U7535U6746", 2), "1"), "\xB5\xE7\xB8\xCB");  // GBK
    // The header declares the code page in which the attribute bytes above are written.
    EXPECT_TRUE(file.contains("$DWGCODEPAGE\r\n3\r\nANSI_936\r\n"));
}

TEST(CadDrawing, FileCountsPointsAndLeftOutAndReportsAFullDisk) {
    // The test runs in a scoped current directory, so site.dxf is created there.
    ScopedCurrentDir dir;
    GridModel grid;
    GridRows::Fill(grid, {{"B", "P1", "FENCE", "10", "20", "1"},
                          {"B", "BAD", "FENCE", "x", "20", "1"},
                          {"B", "P3", "FENCE", "12", "22", "1"}});
    const CodeTable table = Table("[codes]\nFENCE, FENCE, 3, cross, open\n");
    const CoordinateExport::Result result =
        CadDrawing::WriteFile(grid, table, dir.FilePath("site.dxf"));
    ASSERT_TRUE(result.Ok());
    // The row whose coordinate is "x" is left out, so two records and two VERTEX entities are
    // written.
    EXPECT_EQ(result.records, 2);
    EXPECT_EQ(result.leftOut, 1);
    ASSERT_EQ(result.firstLeftOut.size(), 1);
    EXPECT_EQ(result.firstLeftOut[0].number, "BAD");
    EXPECT_EQ(ReadFileBytes(dir.FilePath("site.dxf")).count("\r\nVERTEX\r\n"), 2);

    // On Linux, /dev/full opens normally but fails every write with "no space left on device", and
    // that failure must make the result not Ok.
    const CoordinateExport::Result full = CadDrawing::WriteFile(grid, table, "/dev/full");
    EXPECT_FALSE(full.Ok());
}

}  // namespace
