#include <gtest/gtest.h>

#include <QString>

#include "text/CSpace.h"
#include "text/CodePage.h"

namespace {

struct TrimCase {
    const char* name;
    QString text;
    QString leading;   // TrimLeading
    QString trailing;  // TrimTrailing
};

void PrintTo(const TrimCase& c, std::ostream* os) {
    *os << c.name;
}

class CSpaceTrim : public ::testing::TestWithParam<TrimCase> {};

// Cells are trimmed the same whether held as text or as code-page bytes.
TEST_P(CSpaceTrim, TextAndBytesAlike) {
    const TrimCase& c = GetParam();
    EXPECT_EQ(CSpace::TrimLeading(QStringView(c.text)), c.leading);
    EXPECT_EQ(CSpace::TrimTrailing(QStringView(c.text)), c.trailing);
    const QByteArray bytes = CodePage::Encode(c.text);
    EXPECT_EQ(CSpace::TrimLeading(QByteArrayView(bytes)).toByteArray(),
              CodePage::Encode(c.leading));
    EXPECT_EQ(CSpace::TrimTrailing(QByteArrayView(bytes)).toByteArray(),
              CodePage::Encode(c.trailing));
}

INSTANTIATE_TEST_SUITE_P(
    Table, CSpaceTrim,
    ::testing::Values(
        TrimCase{"SixCSpaces", QStringLiteral(" \t\n\v\f\rA B\r\f\v\n\t "),
                 QStringLiteral("A B\r\f\v\n\t "), QStringLiteral(" \t\n\v\f\rA B")},
        // A full-width space (A1 A1 in the code page) is part of a code, not white space.
        TrimCase{"FullWidthSpaceIsText", QString::fromUtf16(u"\u3000A\u3000"),
                 QString::fromUtf16(u"\u3000A\u3000"), QString::fromUtf16(u"\u3000A\u3000")},
        TrimCase{"OnlySpaces", QStringLiteral(" \t "), QString(), QString()},
        TrimCase{"Empty", QString(), QString(), QString()}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
