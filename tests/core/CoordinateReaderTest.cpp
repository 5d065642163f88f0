/*
 * Checks ReadCoordinateLine, which splits one text line and maps its fields to point number, X, Y,
 * Z and code by a layout index from 0 to 4. It gives no point when the line cannot be used. Fields
 * flattens a result, or its absence, into a list, so one EXPECT_EQ compares everything. One suite
 * runs every layout against every separator. A second table fixes which separator wins when
 * several occur, and which lines or layouts give no point.
 */
#include <gtest/gtest.h>

#include <ostream>

#include <QStringList>

#include <map>
#include <optional>
#include <string>
#include <tuple>

#include "convert/CoordinateReader.h"

namespace {

QStringList Fields(const std::optional<CoordinatePoint>& point) {
    if (!point) {
        return {QStringLiteral("<no point>")};
    }
    return {point->pointNumber, point->x, point->y, point->z, point->code};
}

// Each layout read from the line f0 f1 f2 f3 f4 f5 with each separator.
struct LayoutCase {
    // The layout index is zero-based; PrintTo and LayoutCaseName show it one-based, so index 4
    // appears as Layout5.
    int layout;
    QStringList expected;  // point number, X, Y, Z, code
};

void PrintTo(const LayoutCase& c, std::ostream* os) {
    *os << "layout " << c.layout + 1;
}

std::string LayoutCaseName(
    const ::testing::TestParamInfo<std::tuple<LayoutCase, const char*>>& info) {
    // at() throws for a separator missing from this map, so any separator added to the Values list
    // needs a name here as well.
    static const std::map<char, std::string> kSeparatorNames{
        {',', "Comma"}, {';', "Semicolon"}, {' ', "Space"}, {'\t', "Tab"}};
    // For example, layout index 1 with ';' is named Layout2Semicolon.
    return "Layout" + std::to_string(std::get<0>(info.param).layout + 1) +
           kSeparatorNames.at(std::get<1>(info.param)[0]);
}

class ReadCoordinateLineLayouts
    : public ::testing::TestWithParam<std::tuple<LayoutCase, const char*>> {};

TEST_P(ReadCoordinateLineLayouts, MapsFieldsByLayout) {
    const auto& [layoutCase, separator] = GetParam();
    // Six fields are joined so that layout index 4, which skips f0 and reads f5 as Z, also has
    // enough input.
    const QString line =
        QStringList{"f0", "f1", "f2", "f3", "f4", "f5"}.join(QString::fromLatin1(separator));
    EXPECT_EQ(Fields(ReadCoordinateLine(line, layoutCase.layout)), layoutCase.expected);
}

INSTANTIATE_TEST_SUITE_P(
    AllLayoutsAndSeparators, ReadCoordinateLineLayouts,
    ::testing::Combine(::testing::Values(LayoutCase{0, {"f0", "f1", "f2", "f3", "f4"}},
                                         LayoutCase{1, {"f0", "f2", "f1", "f3", "f4"}},
                                         LayoutCase{2, {"f0", "f2", "f3", "f4", "f1"}},
                                         LayoutCase{3, {"f0", "f3", "f2", "f4", "f1"}},
                                         LayoutCase{4, {"f1", "f4", "f3", "f5", "f2"}}),
                       ::testing::Values(",", ";", " ", "\t")),
    LayoutCaseName);

struct LineCase {
    const char* name;
    const char* line;
    int layout;
    QStringList expected;
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.name;
}

class ReadCoordinateLineRules : public ::testing::TestWithParam<LineCase> {};

TEST_P(ReadCoordinateLineRules, CutsTheLine) {
    const LineCase& c = GetParam();
    EXPECT_EQ(Fields(ReadCoordinateLine(QString::fromUtf8(c.line), c.layout)), c.expected);
}

const QStringList kNoPoint{"<no point>"};

// The table shows that comma and semicolon win over spaces and spaces win over tabs, and that
// fields stay untrimmed. Trailing CRs are dropped. A line with one field or a leading separator
// gives no point, and so does a layout outside 0 to 4.
INSTANTIATE_TEST_SUITE_P(
    Rules, ReadCoordinateLineRules,
    ::testing::Values(
        LineCase{
            "CommaWinsOverSpaces", "12,500.1 600.2,7.5", 0, {"12", "500.1 600.2", "7.5", "", ""}},
        LineCase{"SemicolonWinsOverSpaces",
                 "12;500.1 600.2;7.5",
                 0,
                 {"12", "500.1 600.2", "7.5", "", ""}},
        LineCase{
            "SpaceWinsOverTab", "12\t500.1 600.2\t7.5", 0, {"12\t500.1", "600.2\t7.5", "", "", ""}},
        LineCase{"FieldsAreNotTrimmed", "P1, 10 ,20", 0, {"P1", " 10 ", "20", "", ""}},
        LineCase{"TwoSeparatorsGiveAnEmptyField", "P1,,20,30", 0, {"P1", "", "20", "30", ""}},
        LineCase{"ShortLineLeavesTheRestEmpty", "5,10,20", 0, {"5", "10", "20", "", ""}},
        LineCase{"TrailingCarriageReturnsDropped",
                 "P1,1,2,3,TREE\r\r",
                 0,
                 {"P1", "1", "2", "3", "TREE"}},
        LineCase{"LineStartingWithSeparator", ",500.1,600.2", 0, kNoPoint},
        LineCase{"SingleField", "P1", 0, kNoPoint}, LineCase{"EmptyLine", "", 0, kNoPoint},
        LineCase{"LayoutBelowRange", "P1,1,2,3", -1, kNoPoint},
        LineCase{"LayoutAboveRange", "P1,1,2,3", 5, kNoPoint},
        LineCase{"LayoutTwoExample",
                 "P1,200.5,100.25,3.0,WALL",
                 1,
                 {"P1", "100.25", "200.5", "3.0", "WALL"}},
        LineCase{"LayoutFiveExample", "7,P7,CODE,20,10,5", 4, {"P7", "10", "20", "5", "CODE"}}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
