/*
 * Checks FilePath, which keeps a path as raw bytes while carrying it in a QString. Bytes of any
 * encoding come back unchanged, valid UTF-8 is displayed as text, and invalid bytes are displayed
 * as \xNN escapes. A QString given directly is taken as its UTF-8. Parent, FileName, Join and
 * Absolute work on the bytes without re-encoding them.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "files/FilePath.h"

namespace {

struct CarryCase {
    const char* name;
    QByteArray bytes;
    QString display;
};

// Gives gtest the case's name to print instead of the raw QByteArray.
void PrintTo(const CarryCase& c, std::ostream* os) {
    *os << c.name;
}

class FilePathCarry : public ::testing::TestWithParam<CarryCase> {};

// Any bytes survive the trip through QString; valid text is shown as it is, the rest escaped.
TEST_P(FilePathCarry, KeepsTheBytesAndShowsTheOddOnesEscaped) {
    const CarryCase& c = GetParam();
    const QString carried = FilePath::Carry(c.bytes);
    // The bytes must survive Carry and the QString constructor together, whatever Display shows
    // for them.
    EXPECT_EQ(FilePath(carried).Bytes(), c.bytes);
    EXPECT_EQ(FilePath::FromBytes(c.bytes).Display(), c.display);
}

INSTANTIATE_TEST_SUITE_P(
    Names, FilePathCarry,
    ::testing::Values(
        CarryCase{"Ascii", "/tmp/a b.txt", QStringLiteral("/tmp/a b.txt")},
        CarryCase{"Utf8", "/tmp/\xE6\xB5\x8B\xE9\x87\x8F.raw", QStringLiteral("/tmp/测量.raw")},
        CarryCase{"FourByteUtf8", "\xF0\x9F\x93\x90", QStringLiteral("📐")},
        CarryCase{"Gbk", "/tmp/\xB2\xE2\xC1\xBF.raw",
                  QStringLiteral("/tmp/\\xB2\\xE2\\xC1\\xBF.raw")},
        CarryCase{"GbkNextToUtf8", "\xB2\xE2-\xE6\xB5\x8B", QStringLiteral("\\xB2\\xE2-测")},
        // Encodings a lax decoder accepts: an overlong '/', a surrogate, a cut sequence.
        CarryCase{"Overlong", "a\xC0\xAF", QStringLiteral("a\\xC0\\xAF")},
        CarryCase{"EncodedSurrogate", "\xED\xB2\x80", QStringLiteral("\\xED\\xB2\\x80")},
        CarryCase{"CutAtTheEnd", "x\xE6\xB5", QStringLiteral("x\\xE6\\xB5")}),
    [](const ::testing::TestParamInfo<CarryCase>& test) { return std::string(test.param.name); });

TEST(FilePath, NamesFromDialogsAreTheirUtf8) {
    EXPECT_EQ(FilePath(QStringLiteral("/home/测量.txt")).Bytes(),
              QByteArray("/home/\xE6\xB5\x8B\xE9\x87\x8F.txt"));
}

TEST(FilePath, PartsKeepTheBytes) {
    const FilePath path = FilePath::FromBytes("/data/\xB2\xE2/\xC1\xBF.raw");
    EXPECT_EQ(path.Parent().Bytes(), QByteArray("/data/\xB2\xE2"));
    EXPECT_EQ(path.FileName().Bytes(), QByteArray("\xC1\xBF.raw"));
    EXPECT_EQ(path.Parent().Join(path.FileName()), path);
    // The parent of a top-level name is "/", and the parent of a bare name is ".".
    EXPECT_EQ(FilePath::FromBytes("/x").Parent().Bytes(), QByteArray("/"));
    EXPECT_EQ(FilePath::FromBytes("x").Parent().Bytes(), QByteArray("."));
    // Absolute puts the current directory in front of a "./" path and drops the "./". An already
    // absolute path comes back equal.
    EXPECT_EQ(FilePath::FromBytes("./\xB2.raw").Absolute(),
              FilePath(QDir::currentPath()).Join(FilePath::FromBytes("\xB2.raw")));
    EXPECT_EQ(path.Absolute(), path);
}

}  // namespace
