/*
 * Tests the text writers behind point export. The list of output layouts and the separator picked
 * by list position are checked first. AppendPointRecord is then checked for field order, record
 * numbers, line ends and byte passthrough. AppendFixed3 is compared with the C library's "%.3f"
 * under the C locale, and RecordFormat is checked for its conversions. Every writer appends to a
 * RecordBuffer and leaves what is already there in front.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>

#include <locale.h>

#include "convert/PointLayout.h"
#include "convert/RecordFormat.h"

namespace {

TEST(PointLayouts, ExportListEntries) {
    const QStringList output = PointLayouts::OutputListEntries();
    // Asserted rather than expected, so that a shorter list stops the test before output[5] reads
    // past its end.
    ASSERT_EQ(output.size(), PointLayouts::kOutputCount);
    EXPECT_EQ(output[0], QStringLiteral("(1)  PT#,X,Y,Z,PCode"));
    EXPECT_EQ(output[4], QStringLiteral("(5)  Num,PT#,PCode,Y,X,Z(KQ700)"));
    EXPECT_EQ(output[5], QStringLiteral("(6)  *.DXF"));
}

// Positions 0, 1 and 2 give comma, space and tab; any other position, negative ones included,
// gives an empty string, which makes the fields run together.
TEST(FieldSeparator, ByPosition) {
    EXPECT_EQ(FieldSeparator(0), QStringLiteral(","));
    EXPECT_EQ(FieldSeparator(1), QStringLiteral(" "));
    EXPECT_EQ(FieldSeparator(2), QStringLiteral("\t"));
    EXPECT_EQ(FieldSeparator(3), QString());
    EXPECT_EQ(FieldSeparator(-1), QString());
}

// Builds one record in a fresh buffer with memory line ends, so each expectation ends in a single
// "\n"; recordNumber is only written by NumPtCodeYXZ.
RecordBuffer Record(const PointFields& point, PointLayout layout, QByteArrayView separator,
                    int recordNumber = 1) {
    RecordBuffer out;
    AppendPointRecord(out, point, layout, separator, recordNumber, LineEnds::Memory);
    return out;
}

// The fields are point, code, X, Y, Z, as the PtXYZCode record below shows. All five values
// differ, so any swapped field shows up in the output.
const PointFields kTree{"P7", "TREE", "1000.5", "2000.25", "10"};

TEST(AppendPointRecord, FieldOrderOfEachTextLayout) {
    EXPECT_EQ(Record(kTree, PointLayout::PtXYZCode, ","), "P7,1000.5,2000.25,10,TREE\n");
    // The YX layouts swap the two coordinates: 2000.25 comes before 1000.5.
    EXPECT_EQ(Record(kTree, PointLayout::PtYXZCode, ","), "P7,2000.25,1000.5,10,TREE\n");
    EXPECT_EQ(Record(kTree, PointLayout::PtCodeXYZ, ","), "P7,TREE,1000.5,2000.25,10\n");
    EXPECT_EQ(Record(kTree, PointLayout::PtCodeYXZ, ","), "P7,TREE,2000.25,1000.5,10\n");
    // Only this layout writes the record number, here 3, in front of the point.
    EXPECT_EQ(Record(kTree, PointLayout::NumPtCodeYXZ, "\t", 3),
              "3\tP7\tTREE\t2000.25\t1000.5\t10\n");
}

TEST(AppendPointRecord, EmptyFieldsKeepTheirSeparators) {
    // An empty code still gets its separator, so the record ends in a comma and keeps the same
    // field count as the others.
    EXPECT_EQ(Record({"P1", "", "100.000", "200.000", "10.000"}, PointLayout::PtXYZCode, ","),
              "P1,100.000,200.000,10.000,\n");
    // No separator at all: the fields run together.
    EXPECT_EQ(Record(kTree, PointLayout::PtXYZCode, ""), "P71000.52000.2510TREE\n");
    // Spaces inside a field are written as they are.
    EXPECT_EQ(Record({"P 1", "OLD TREE", "1", "2", "3"}, PointLayout::PtCodeXYZ, " "),
              "P 1 OLD TREE 1 2 3\n");
}

// 40000 is above 32767, so a record number held in 16 signed bits would come out wrong here.
TEST(AppendPointRecord, RecordNumbersBeyondSixteenBits) {
    EXPECT_EQ(Record(kTree, PointLayout::NumPtCodeYXZ, ",", 40000),
              "40000,P7,TREE,2000.25,1000.5,10\n");
}

// -1 and 9 lie outside the listed layouts; the expected output is empty, not even a line end.
TEST(AppendPointRecord, PositionOutsideTheListGivesNothing) {
    EXPECT_EQ(Record(kTree, static_cast<PointLayout>(-1), ","), "");
    EXPECT_EQ(Record(kTree, static_cast<PointLayout>(9), ","), "");
}

// With Disk line ends each "\n" becomes "\r\n", including the one inside the code field; Memory
// line ends leave both as "\n".
TEST(AppendPointRecord, DiskLineEndsAreCrLfEvenInsideAField) {
    const PointFields point{"12", "TWO\nLINES", "1", "2", "3"};
    RecordBuffer memory;
    AppendPointRecord(memory, point, PointLayout::PtXYZCode, ",", 1, LineEnds::Memory);
    EXPECT_EQ(memory, "12,1,2,3,TWO\nLINES\n");
    RecordBuffer disk;
    AppendPointRecord(disk, point, PointLayout::PtXYZCode, ",", 1, LineEnds::Disk);
    EXPECT_EQ(disk, "12,1,2,3,TWO\r\nLINES\r\n");
}

// The high bytes in the code field are expected byte for byte, with no re-encoding.
TEST(AppendPointRecord, CodePageBytesPassUnchanged) {
    RecordBuffer out;
    AppendPointRecord(out, {"1", "\xB2\xE2\xD5\xBE", "1", "2", "3"}, PointLayout::PtCodeXYZ, "\t",
                      1, LineEnds::Disk);
    EXPECT_EQ(out, "1\t\xB2\xE2\xD5\xBE\t1\t2\t3\r\n");
}

// "%.3f" must read as the C library writes it, whatever the value.
TEST(AppendFixed3, MatchesPrintfInTheCLocale) {
    // The ties round to even: 0.0625 gives 0.062, 0.1875 gives 0.188 and -2.5625 gives -2.562. The
    // other values cover both zeros, values near a half thousandth, values near 2^53, extremes,
    // infinities and NaN.
    const double values[] = {0.0,
                             -0.0,
                             1000.0,
                             2100.0000000000005,
                             0.0005,
                             0.0015,
                             1.0005,
                             2.675,
                             0.0625,  // exact ties: to even, as printf
                             0.1875,
                             1.0625,
                             -2.5625,
                             8999999999999999.0,
                             9000000000000001.0,
                             123456789012.3455,
                             -0.0004,
                             -1234.5675,
                             999999999.9995,
                             1e300,
                             -1e-300,
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::denorm_min()};
    // The reference is printf under the C locale, whatever the test's environment chose.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // uselocale changes only this thread, and EXPECT_EQ never leaves the loop early, so the old
    // locale is always put back.
    const locale_t previous = uselocale(cLocale);
    for (double value : values) {
        // 400 bytes hold the widest result: the 309 digits of the largest double, plus a sign, a
        // point and three decimals.
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.3f", value);
        RecordBuffer out;
        AppendFixed3(out, value);
        EXPECT_EQ(out, expected) << "value " << value;
    }
    uselocale(previous);
    freelocale(cLocale);
}

// Survey-sized values, values next to a half thousandth and exact binary ties, in bulk.
TEST(AppendFixed3, MatchesPrintfOnManyValues) {
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(cLocale);
    // A fixed seed makes any failure repeat on the next run.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> coordinate(-1e7, 1e7);
    // Thousandths from -1e10 to 1e10 span the same -1e7 to 1e7 units as the coordinates.
    std::uniform_int_distribution<std::int64_t> thousandths(-10'000'000'000, 10'000'000'000);
    int mismatches = 0;
    // The loop stops after five mismatches, so one fault does not bury the report under 200000
    // failures.
    for (int i = 0; i < 200000 && mismatches < 5; ++i) {
        double value = 0;
        switch (i % 4) {
            case 0:
                value = coordinate(random);
                break;
            case 1:  // just around a half thousandth
                // (n + 0.5) / 1000 lands on a half thousandth, and nextafter moves it one step off
                // it. Bit 4 of i flips on every other pass through this case, so the step goes
                // alternately up and down.
                value = (static_cast<double>(thousandths(random)) + 0.5) / 1000;
                value = std::nextafter(value, (i & 4) != 0 ? 1e300 : -1e300);
                break;
            case 2:  // exact binary ties such as 0.0625
                // NOLINTNEXTLINE(bugprone-integer-division): whole units, then sixteenths
                value = static_cast<double>(thousandths(random) / 1000) / 16;
                break;
            default:
                // The scale runs from 2^-40 to 2^39, which tests very small and very large
                // magnitudes alike.
                value = std::ldexp(coordinate(random), static_cast<int>(i % 80) - 40);
                break;
        }
        char expected[400];
        std::snprintf(expected, sizeof expected, "%.3f", value);
        RecordBuffer out;
        AppendFixed3(out, value);
        if (out != expected) {
            ++mismatches;
            ADD_FAILURE() << "value " << value << ": " << out << " instead of " << expected;
        }
    }
    uselocale(previous);
    freelocale(cLocale);
}

TEST(RecordFormat, ConversionsInOrder) {
    const RecordFormat format("[%s|%d|%.3f]\n");
    RecordBuffer out;
    // 2.0 / 3 rounds to 0.667. The second call writes Disk line ends, so its "\n" becomes "\r\n"
    // in the same buffer.
    format.Append(out, {QByteArrayView("a b"), -7, 2.0 / 3}, LineEnds::Memory);
    format.Append(out, {QByteArrayView(""), 0, -1.0}, LineEnds::Disk);
    EXPECT_EQ(out, "[a b|-7|0.667]\n[|0|-1.000]\r\n");
}

// Records are written in place into room reserved up front: the widest arguments (a number
// written out in full, text whose every byte is a line feed on disk, the extreme ints) and
// pieces longer than one copy block must all fit, and the record must follow what was there.
TEST(RecordFormat, WidestArgumentsAndLongPieces) {
    const RecordFormat format("%s|a literal piece of more than sixteen bytes|%.3f|%d|%d\n");
    // The record must be appended after the text already in the buffer.
    RecordBuffer out = "before;";
    // 40 line feeds become 80 bytes with disk line ends.
    const QByteArray feeds(40, '\n');
    format.Append(out,
                  {QByteArrayView(feeds), -1e300, std::numeric_limits<int>::min(),
                   std::numeric_limits<int>::max()},
                  LineEnds::Disk);

    char number[400];
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    const locale_t previous = uselocale(cLocale);
    // -1e300 written in full is about 300 digits, so the expected text comes from snprintf in the
    // C locale, like the writer's reference.
    std::snprintf(number, sizeof number, "%.3f", -1e300);
    uselocale(previous);
    freelocale(cLocale);
    std::string expected = "before;";
    for (int i = 0; i < 40; ++i) {
        expected += "\r\n";
    }
    // INT_MIN, at 11 characters, is the widest %d output.
    expected += "|a literal piece of more than sixteen bytes|" + std::string(number) +
                "|-2147483648|2147483647\r\n";
    EXPECT_EQ(out, expected);
}

}  // namespace
