/*
 * Tests IniDocument, which holds an INI file's bytes and rewrites only the line that a SetValue
 * touches. Parameterised cases feed damaged or unusual files, read one value from each, change
 * ComStatus/Baud and check that every other line is unchanged. Another test fixes where new keys
 * and new groups are placed. The last one checks that texts written by IniDocument read back
 * unchanged through QSettings, and that texts written by QSettings read back unchanged through
 * IniDocument.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <ostream>

#include "settings/IniDocument.h"

namespace {

// Damaged or unusual files: each is read line by line, and a change rewrites one line only.
struct DamagedCase {
    const char* name;
    QByteArray file;
    QString group;
    QString key;
    // Compared to Value by QVariant equality, so it holds the string form of the value.
    QVariant expected;  // what the file gives for group/key
};

void PrintTo(const DamagedCase& c, std::ostream* out) {
    *out << c.name;
}

class IniDocumentDamagedTest : public ::testing::TestWithParam<DamagedCase> {};

TEST_P(IniDocumentDamagedTest, ReadsItsValueAndChangesOnlyOneLine) {
    const DamagedCase& c = GetParam();
    IniDocument document(c.file);
    EXPECT_EQ(document.Value(c.group, c.key), c.expected);

    // Some files already hold ComStatus/Baud and others do not, so this covers both rewriting a
    // line and adding one.
    document.SetValue(QStringLiteral("ComStatus"), QStringLiteral("Baud"), QStringLiteral("5"));
    EXPECT_EQ(document.Value(QStringLiteral("ComStatus"), QStringLiteral("Baud")), QVariant("5"));
    EXPECT_EQ(document.Value(c.group, c.key), c.expected) << "the change touched another value";
    // Every line of the original file but the one changed is still there, byte for byte.
    const QByteArray before = c.file;
    const QByteArray after = document.Bytes();
    // Splitting on LF only leaves any CR on its line, so CR LF lines must reappear with their CR.
    const QList<QByteArray> oldLines = before.split('\n');
    for (const QByteArray& line : oldLines) {
        // The Baud line is the only one allowed to change or appear.
        if (!line.contains("Baud=")) {
            EXPECT_TRUE(after.contains(line)) << "lost line: " << line.toStdString();
        }
    }
}

// 1 << 20 is 1048576 bytes, expected back as a Latin-1 string of the same length.
const QByteArray kBig(1 << 20, 'v');

INSTANTIATE_TEST_SUITE_P(
    Files, IniDocumentDamagedTest,
    ::testing::Values(
        DamagedCase{"StrayQuote", "[ComStatus]\nPort=\"1\nBaud=2\n[OtherSet]\nDefaultpath=/srv\n",
                    "OtherSet", "Defaultpath", QVariant("/srv")},
        DamagedCase{"StrayQuoteValue", "[ComStatus]\nPort=\"1\nBaud=2\n", "ComStatus", "Port",
                    QVariant("1")},
        DamagedCase{"BinaryBytes",
                    QByteArray("[ComStatus]\nBaud=2\n") + QByteArray("\x01\xff\xfe=\0junk\n", 10) +
                        "[Ports]\nCOM1=/dev/x\n",
                    "Ports", "COM1", QVariant("/dev/x")},
        DamagedCase{"MegabyteValue", "[OtherSet]\nBig=" + kBig + "\n[ComStatus]\nBaud=1\n",
                    "OtherSet", "Big", QVariant(QString::fromLatin1(kBig))},
        DamagedCase{"DuplicateKeysLastWins", "[ComStatus]\nBaud=1\nPort=3\nPort=4\n", "ComStatus",
                    "Port", QVariant("4")},
        DamagedCase{"NoNewlineAtEnd", "[Ports]\nCOM2=/dev/ttyS1", "Ports", "COM2",
                    QVariant("/dev/ttyS1")},
        DamagedCase{"CommentsAndCrLf", "; ours\r\n[ComStatus]\r\nPort=1 ; note\r\n# hash\r\n",
                    "ComStatus", "Port", QVariant("1")},
        DamagedCase{"LoneCarriageReturns", "[Ports]\rCOM1=/dev/a\r[ComStatus]\rBaud=1\r", "Ports",
                    "COM1", QVariant("/dev/a")}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(IniDocument, AddsValuesAfterTheirGroupAndNewGroupsAtTheEnd) {
    IniDocument document("; keep me\n[ComStatus]\nBaud=1\n\n[Other]\nx=1\n");
    document.SetValue(QStringLiteral("ComStatus"), QStringLiteral("Port"), QStringLiteral("2"));
    document.SetValue(QStringLiteral("Ports"), QStringLiteral("COM1"), QStringLiteral("/dev/a"));
    // Port=2 goes straight after the group's last key, before the blank line, and the new Ports
    // group is appended after a blank line.
    EXPECT_EQ(document.Bytes(),
              "; keep me\n[ComStatus]\nBaud=1\nPort=2\n\n[Other]\nx=1\n\n[Ports]\nCOM1=/dev/a\n");
    IniDocument fresh;
    fresh.SetValue(QStringLiteral("ComStatus"), QStringLiteral("Created"), QString());
    // A fresh document starts with the header and no blank line, and an empty value is written as
    // "Created=".
    EXPECT_EQ(fresh.Bytes(), "[ComStatus]\nCreated=\n");
    EXPECT_TRUE(fresh.HasGroup(QStringLiteral("ComStatus")));
}

// What we write QSettings reads back the same, and what QSettings writes we read the same: the
// file stays readable by earlier versions, and theirs by us.
TEST(IniDocument, TextsRoundTripWithQSettings) {
    // Texts that INI writers must quote or escape: separators, leading and trailing spaces,
    // quotes, backslashes, leading @, non-ASCII, control characters, a newline, an empty value and
    // a long path.
    const QStringList texts = {
        "plain",     "/home/a b", "a,b",     "a;b",
        "a=b",       " lead",     "trail ",  "q\"uote",
        "back\\",    "@at",       "@@twice", QString::fromUtf8("中文路径"),
        "tab\there", "x\x01y",    "",        "#hash",
        "a\nb",      "\\x41",     "1",       "/dev/serial/by-id/usb-FTDI_FT232R_A1-if00-port0"};
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ours = dir.filePath(QStringLiteral("ours.ini"));
    const QString theirs = dir.filePath(QStringLiteral("theirs.ini"));
    IniDocument document;
    {
        // QSettings writes its file when destroyed at the end of this block, so theirs.ini is
        // complete before it is read below.
        QSettings settings(theirs, QSettings::IniFormat);
        for (int i = 0; i < texts.size(); ++i) {
            const QString key = QStringLiteral("k%1").arg(i);
            // The group name holds a space, so both writers must spell the header in a way the
            // other side reads.
            document.SetValue(QStringLiteral("Other Group"), key, texts[i]);
            settings.setValue(QStringLiteral("Other Group/") + key, texts[i]);
        }
    }
    QFile file(ours);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(document.Bytes());
    // Closing flushes the bytes before QSettings opens the same path.
    file.close();

    QFile theirFile(theirs);
    ASSERT_TRUE(theirFile.open(QIODevice::ReadOnly));
    // Each side now reads the other's file: theirDocument parses the QSettings output and readBack
    // parses ours.
    const IniDocument theirDocument(theirFile.readAll());
    QSettings readBack(ours, QSettings::IniFormat);
    for (int i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(texts[i].toStdString());
        const QString key = QStringLiteral("k%1").arg(i);
        EXPECT_EQ(readBack.value(QStringLiteral("Other Group/") + key).toString(), texts[i]);
        EXPECT_EQ(theirDocument.Value(QStringLiteral("Other Group"), key).toString(), texts[i]);
    }
}

}  // namespace
