/*
 * Pins the survey arithmetic and cell-reading helpers to exact results: degrees to radians, the
 * horizontal and vertical parts of a slope distance, degree-minute-second text, right alignment in
 * ten code-page bytes, and CellNumber's reading of the number at the start of a cell. Most checks
 * are parameterized tables whose rows carry a name, which PrintTo and the naming lambda turn into
 * the failure label and the test's suffix. The CellNumber checks use strtod_l in a freshly made C
 * locale as their reference, so expected values never depend on the process locale, and they
 * compare sign bits or whole bit patterns so that negative zero counts.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <random>
#include <string>

#include <locale.h>
#include <stdlib.h>

#include "convert/SurveyCalc.h"
#include "text/CodePage.h"

namespace {

// The double nearest π; DegToRad(180) must return exactly this, so every exact check below rests
// on this literal.
constexpr double kPi = 3.141592653589793;

// Exact comparisons on purpose: the helpers fix their order of operations so that results
// match earlier exports to the last bit.
TEST(SurveyCalc, DegToRadIsReciprocalTimesAngleTimesPi) {
    EXPECT_EQ(SurveyCalc::DegToRad(180), kPi);
    EXPECT_EQ(SurveyCalc::DegToRad(90), kPi / 2);
    EXPECT_EQ(SurveyCalc::DegToRad(0), 0.0);
    // Spells the expected order out: the reciprocal of 180 from pow, times the angle, then times
    // π. A grouping such as 45 * π / 180 need not round to the same bits, and this exact
    // comparison would then fail.
    EXPECT_EQ(SurveyCalc::DegToRad(45), (std::pow(180.0, -1.0) * 45) * kPi);
}

// One row of the distance table. degrees is counted from straight up, as the rows show: 0 puts the
// whole distance in the vertical part, 90 puts it all in the horizontal part.
struct PartCase {
    const char* name;
    double distance;
    double degrees;
    double horizontal;
    double vertical;
};

// Lets gtest print just the case name when a check fails, instead of dumping the struct's bytes.
void PrintTo(const PartCase& c, std::ostream* os) {
    *os << c.name;
}

class DistanceParts : public ::testing::TestWithParam<PartCase> {};

// The 1e-12 margin absorbs inexact trigonometry: the cosine of the double nearest π/2 is about
// 6.1e-17, so Level's vertical part comes out near 6e-15 rather than 0.
TEST_P(DistanceParts, HorizontalIsAbsoluteVerticalKeepsSign) {
    const PartCase& c = GetParam();
    EXPECT_NEAR(SurveyCalc::HorizontalPart(c.distance, c.degrees), c.horizontal, 1e-12);
    EXPECT_NEAR(SurveyCalc::VerticalPart(c.distance, c.degrees), c.vertical, 1e-12);
    // Horizontal is checked for sign separately: LevelOtherFace gives 100 · sin 270° = -100 and
    // NegativeDistance gives -100 · sin 90° = -100, and both must come back as 100, while
    // StraightDown keeps its vertical part at -100.
    EXPECT_GE(SurveyCalc::HorizontalPart(c.distance, c.degrees), 0.0);
}

// Thirty traces the general case: 100 · sin 30° = 50 across and 100 · cos 30° = 86.60254037844386
// up. The lambda makes each row's name the test's suffix, so the names must be unique and made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DistanceParts,
                         ::testing::Values(PartCase{"Level", 100, 90, 100, 0},
                                           PartCase{"LevelOtherFace", 100, 270, 100, 0},
                                           PartCase{"StraightUp", 100, 0, 0, 100},
                                           PartCase{"StraightDown", 100, 180, 0, -100},
                                           PartCase{"Thirty", 100, 30, 50, 86.60254037844386},
                                           PartCase{"NegativeDistance", -100, 90, 100, 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// One formatting row: the angle and the bytes its text must encode to, with the degree, minute and
// second signs written through the DMS macro below.
struct DmsCase {
    const char* name;
    double degrees;
    const char* codePageBytes;  // what the text becomes in a file
};

void PrintTo(const DmsCase& c, std::ostream* os) {
    *os << c.name;
}

class FormatDms : public ::testing::TestWithParam<DmsCase> {};

// Comparing after CodePage::Encode checks two things in one step: the digits FormatDms writes and
// the bytes its three signs become in the code page.
TEST_P(FormatDms, TruncatesEachPartWithoutCarry) {
    EXPECT_EQ(CodePage::Encode(SurveyCalc::FormatDms(GetParam().degrees)),
              QByteArray(GetParam().codePageBytes));
}

// The signs are A1 E3, A1 E4, A1 E5 in the code page.
#define DMS(d, m, s) d "\xA1\xE3" m "\xA1\xE4" s "\xA1\xE5"

// Each part is truncated on its own, and the seconds come from the total minutes. 30.5 gives 30°,
// 0.5 · 60 = 30′ and 0″. 12.3456 gives 12°, then 0.3456 · 60 = 20.736, so 20′; 12.3456 · 60 =
// 740.736, whose fraction times 60 is 44.16, so 44″. 359.999999 gives 59.99994′, so 59′, and
// 59.9964″, so 59″; nothing carries up to 360. Truncating toward zero gives -30.5 a minus sign on
// every part.
INSTANTIATE_TEST_SUITE_P(
    Table, FormatDms,
    ::testing::Values(
        DmsCase{"HalfDegree", 30.5, DMS("30", "30", "0")}, DmsCase{"Zero", 0, DMS("0", "0", "0")},
        // No rounding up to 360.
        DmsCase{"JustBelowFullCircle", 359.999999, DMS("359", "59", "59")},
        // (10.1 - 10) * 60 is 5.999999999999979: 5 minutes; 10.1 * 60 is exactly 606: 0 seconds.
        DmsCase{"BinaryFractionLosesAMinute", 10.1, DMS("10", "5", "0")},
        DmsCase{"NegativeSignInEveryPart", -30.5, DMS("-30", "-30", "0")},
        DmsCase{"SecondsFromTotalMinutes", 12.3456, DMS("12", "20", "44")},
        DmsCase{"NaNGivesZeros", std::numeric_limits<double>::quiet_NaN(), DMS("0", "0", "0")}),
    [](const auto& test) { return std::string(test.param.name); });

// The QString itself holds the Unicode degree, prime and double prime signs; the byte rows above
// are what these become once encoded.
TEST(SurveyCalc, FormatDmsTextCarriesUnicodeSigns) {
    EXPECT_EQ(SurveyCalc::FormatDms(30.5), QString::fromUtf16(u"30\u00B030\u20320\u2033"));
}

// One alignment row. Both texts are QStrings that the test encodes, so lengths are counted in
// code-page bytes, not in characters.
struct PadCase {
    const char* name;
    QString text;
    QString expected;  // in code-page bytes in the drawing
};

void PrintTo(const PadCase& c, std::ostream* os) {
    *os << c.name;
}

class PadLeft10 : public ::testing::TestWithParam<PadCase> {};

// room is the ten bytes of storage handed to PadLeft10. The result is turned into a QByteArray on
// the same line, while room and text are still alive.
TEST_P(PadLeft10, RightAlignsInTenCodePageBytes) {
    const PadCase& c = GetParam();
    const QByteArray text = CodePage::Encode(c.text);
    char room[10];
    EXPECT_EQ(SurveyCalc::PadLeft10(text, room).toByteArray(), CodePage::Encode(c.expected));
}

// Padding goes in front up to ten bytes: '12' gets 8 spaces and an empty text gets 10. Texts of
// ten bytes or more come back as they are and are never cut. Spaces inside a text count as bytes
// like any other.
INSTANTIATE_TEST_SUITE_P(
    Table, PadLeft10,
    ::testing::Values(
        PadCase{"EmptyIsTenSpaces", QString(), QStringLiteral("          ")},
        PadCase{"Short", QStringLiteral("12"), QStringLiteral("        12")},
        PadCase{"ExactlyTen", QStringLiteral("1234567890"), QStringLiteral("1234567890")},
        PadCase{"LongerUnchanged", QStringLiteral("123456789012"), QStringLiteral("123456789012")},
        PadCase{"SpacesKept", QStringLiteral(" 7 "), QStringLiteral("        7 ")},
        // Each Chinese character is two bytes in the code page: 2 + 2 + 1 = 5 bytes.
        PadCase{"DoubleByteCountsTwo", QStringLiteral("测站A"), QStringLiteral("     测站A")}),
    [](const auto& test) { return std::string(test.param.name); });

// One reading row: the cell text and the number CellNumber must return for it.
struct NumberCase {
    const char* name;
    QString text;
    double expected;
};

void PrintTo(const NumberCase& c, std::ostream* os) {
    *os << c.name;
}

class CellNumberTable : public ::testing::TestWithParam<NumberCase> {};

// Both overloads get the same text, once as a QString and once as code-page bytes, and must agree.
// The number is the longest prefix that reads as one; the rest of the cell is ignored.
TEST_P(CellNumberTable, ReadsTheLongestNumberPrefix) {
    const NumberCase& c = GetParam();
    EXPECT_EQ(CellNumber(c.text), c.expected);
    EXPECT_EQ(CellNumber(CodePage::Encode(c.text)), c.expected);
}

// A prefix ends at the first character that cannot continue a number: '1,5' reads as 1, '1.2.3' as
// 1.2 and '12.5m' as 12.5. A text with no digits, a lone '.' or an empty text reads as 0.
INSTANTIATE_TEST_SUITE_P(
    Table, CellNumberTable,
    ::testing::Values(NumberCase{"Plain", QStringLiteral("1000.5"), 1000.5},
                      NumberCase{"UnitSuffix", QStringLiteral("12.5m"), 12.5},
                      NumberCase{"LeadingWhiteSpace", QStringLiteral(" \t 7.25"), 7.25},
                      NumberCase{"Negative", QStringLiteral("-3.5"), -3.5},
                      NumberCase{"PlusSign", QStringLiteral("+2"), 2},
                      NumberCase{"Exponent", QStringLiteral("1.5e3"), 1500},
                      NumberCase{"DecimalCommaStopsAtComma", QStringLiteral("1,5"), 1},
                      NumberCase{"NoNumber", QStringLiteral("abc"), 0},
                      NumberCase{"Empty", QString(), 0},
                      NumberCase{"OnlyAPoint", QStringLiteral("."), 0},
                      NumberCase{"TwoPoints", QStringLiteral("1.2.3"), 1.2}),
    [](const auto& test) { return std::string(test.param.name); });

// CellNumber must read every text exactly as strtod does: signs, hexadecimal numbers, values
// out of range, exact ties between two doubles, white space in front.
TEST(CellNumber, AgreesWithStrtodOnAwkwardTexts) {
    // Besides the commented entries, the list covers signs that are doubled or followed by a
    // space, hexadecimal forms with and without digits or an exponent, infinities and NaN spelt in
    // several ways, exponents that overflow to infinity or underflow to zero, and leading zeros.
    const char* const texts[] = {"0x1A",
                                 "-0X10p1",
                                 "+.5",
                                 "+-5",
                                 "-",
                                 "-.",
                                 ".e5",
                                 "1e",
                                 "1e+",
                                 "1E3",
                                 "inf",
                                 "-Infinity",
                                 "nan",
                                 "1e400",
                                 "-1e400",
                                 "1e-400",
                                 "4.9e-324",
                                 " \n\v\f\r1",
                                 "0.1",
                                 "2.675",
                                 "1000.000",
                                 "123456789012345678901234567890",
                                 "00012",
                                 "1.5.5",
                                 "\xA3\xB1",
                                 "-0",
                                 "-0.0e5",
                                 "+ 5",
                                 "- 5",
                                 "0x",
                                 "-0x",
                                 "0xg",
                                 "0x.",
                                 "0x.8",
                                 "0x-5",
                                 "0xinf",
                                 "0x1p",
                                 "0x1.8p1m",
                                 "+0x1P-3",
                                 "0x1p-1080",
                                 "0x1p99999",
                                 "-0x1p99999",
                                 "2.4703282292062327e-324",  // half the smallest subnormal
                                 "2.4703282292062328e-324",
                                 "9007199254740993",  // a tie between two doubles: to even
                                 "9007199254740995",
                                 "1.7976931348623158e308",  // rounds down to the largest double
                                 "1.7976931348623159e308",  // rounds up to infinity
                                 "12.5m",
                                 "   12.5m",
                                 "\t+7",
                                 "infinit",
                                 "nan(12)x",
                                 "-nan"};
    // A C locale of its own makes strtod_l take '.' as the decimal point whatever locale the
    // process runs in; it is freed once all texts are checked.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    for (const char* text : texts) {
        const double expected = strtod_l(text, nullptr, cLocale);
        const double actual = CellNumber(QByteArray(text));
        // NaN never equals itself, so texts that read as NaN, such as 'nan(12)x' or '-nan', only
        // have to give some NaN; neither payload nor sign is compared.
        if (std::isnan(expected)) {
            EXPECT_TRUE(std::isnan(actual)) << text;
        } else {
            EXPECT_EQ(actual, expected) << text;
            // EXPECT_EQ counts -0.0 and 0.0 as equal, so the sign bit is compared as well: '-0'
            // and '-0.0e5' must read as negative zero.
            EXPECT_EQ(std::signbit(actual), std::signbit(expected)) << text;
        }
    }
    freelocale(cLocale);
}

// The same on many survey-like texts: signs, up to twenty digits, a point anywhere, a unit or
// an exponent behind.
TEST(CellNumber, AgreesWithStrtodOnManyDecimals) {
    // As above, the reference reading uses a C locale of its own.
    const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // A fixed seed gives the same 100000 texts on every run, so a reported mismatch can be
    // replayed.
    std::mt19937 random(7);
    // The empty tail is listed three times, so one text in three ends with its digits. The others
    // add a unit, an exponent, a second point, a space and more digits, or a letter.
    const char* const tails[] = {"", "", "", "m", "e3", "E-2", ".5", " 12", "x"};
    int mismatches = 0;
    // The run stops after five mismatches, which keeps a broken reader from flooding the output.
    for (int i = 0; i < 100000 && mismatches < 5; ++i) {
        // random() % 4 == 0 makes about one text in four negative.
        std::string text = (random() % 4 == 0) ? "-" : "";
        const int digits = 1 + static_cast<int>(random() % 20);
        // point runs from 0 to digits + 1, and a point is written only when it matches a digit
        // index below digits. With digits 3, point 0 gives '.ddd', 1 and 2 put the point inside,
        // and 3 or 4 leave an integer.
        const int point = static_cast<int>(random() % (digits + 2));
        for (int d = 0; d < digits; ++d) {
            if (d == point) {
                text += '.';
            }
            text += static_cast<char>('0' + random() % 10);
        }
        text += tails[random() % std::size(tails)];
        const double expected = strtod_l(text.c_str(), nullptr, cLocale);
        const double actual = CellNumber(QByteArray::fromStdString(text));
        // Comparing bit patterns is stricter than ==: it also tells negative zero from positive
        // zero.
        if (std::bit_cast<std::uint64_t>(actual) != std::bit_cast<std::uint64_t>(expected)) {
            ++mismatches;
            ADD_FAILURE() << text << ": " << actual << " instead of " << expected;
        }
    }
    freelocale(cLocale);
}

}  // namespace
