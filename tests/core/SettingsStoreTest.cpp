/*
 * Runs the settings store against a real file, end to end. Each test gets its own settings file
 * from ScopedSettingsFile, or points the config path elsewhere through the environment, writes raw
 * INI bytes, and then calls the static Create, Load and Save functions. Results are checked both
 * by reading values back and by inspecting the bytes on disk. Every load reads the file again, so
 * a save is visible at once. Saves work only after CreateSettingsKeys has made the ComStatus and
 * OtherSet groups; without them a save reports not opened and creates no file. Parameterised
 * suites cover each serial key, malformed stored values and the position-to-parameter conversions.
 */
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "settings/SettingsStore.h"
#include "support/TestDirs.h"

namespace {

// ASSERT_TRUE in a void helper returns only from the helper, so a failed open skips the write
// while the calling test goes on. Truncate lets a test replace the whole file between two reads.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Points VELLCOMM_CONFIG somewhere else for one test.
class ScopedConfigPath {
public:
    // The current value is kept before overriding it. An unset variable comes back from qgetenv as
    // empty, and the destructor then restores it as an empty value rather than removing it.
    explicit ScopedConfigPath(const QString& path) : m_previous(qgetenv("VELLCOMM_CONFIG")) {
        qputenv("VELLCOMM_CONFIG", path.toLocal8Bit());
    }
    // Restoring in the destructor keeps the override inside the scope, even when an assertion
    // returns early.
    ~ScopedConfigPath() { qputenv("VELLCOMM_CONFIG", m_previous); }

private:
    QByteArray m_previous;
};

// Every key holds a value other than its default, so any read that silently falls back shows up.
// Character=0, for example, differs from the data-bits default of 1. The same bytes serve as the
// expected file content when an operation must change nothing.
const QByteArray kFullStore =
    "[ComStatus]\nPort=2\nBaud=3\nCharacter=0\nStopBit=2\nParity=1\nProtocol=1\n\n"
    "[OtherSet]\nDefaultpath=/srv/survey\nOutputdatatype=4\nOutputFenge=2\nInputdatatype=3\n";

// All defaults are position 0 except dataBitsIndex, which is 1. Traced through ConversionTest,
// position 1 gives 7 data bits.
void ExpectDefaults(const SerialSettings& s) {
    EXPECT_EQ(s.portIndex, 0);
    EXPECT_EQ(s.baudIndex, 0);
    EXPECT_EQ(s.dataBitsIndex, 1);
    EXPECT_EQ(s.stopBitsIndex, 0);
    EXPECT_EQ(s.parityIndex, 0);
    EXPECT_EQ(s.flowControlIndex, 0);
}

}  // namespace

// While ScopedSettingsFile is active, FilePath is that file. An empty override counts as unset,
// and the path then falls back to the per-user config folder.
TEST(SettingsStore, FilePathFollowsEnvironmentOrConfigFolder) {
    ScopedSettingsFile settings;
    EXPECT_EQ(SettingsStore::FilePath(), settings.Path());
    {
        ScopedConfigPath empty(QString{});
        EXPECT_TRUE(SettingsStore::FilePath().endsWith(QStringLiteral("/VellSoft/VellComm.conf")));
    }
}

// Reading never creates the file. Every load returns its default, the default path is the home
// folder, and the file is still absent afterwards.
TEST(SettingsStore, NeverCreatedKeysReadAsDefaultsWithoutMessage) {
    ScopedSettingsFile settings;
    ExpectDefaults(SettingsStore::LoadSerialSettings());
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QDir::homePath());
    EXPECT_EQ(SettingsStore::LoadOutputType().layout, 0);
    EXPECT_EQ(SettingsStore::LoadOutputType().separator, 0);
    EXPECT_EQ(SettingsStore::LoadInputType(), 0);
    EXPECT_FALSE(QFileInfo::exists(settings.Path()));
}

// Keys count only inside their own group, so Port=5 under [Other] is ignored.
TEST(SettingsStore, ValuesInAFileWithoutTheGroupsAreNotRead) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), "[Ports]\nCOM1=/dev/null\n[Other]\nPort=5\n");
    ExpectDefaults(SettingsStore::LoadSerialSettings());
}

// Creation writes only the two group headers. The loop checks that none of the ten key names is
// followed by '=', so no key line with a value was written.
TEST(SettingsStore, CreateKeysMakesBothGroupsAndWritesNoValue) {
    ScopedSettingsFile settings;
    EXPECT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    const QByteArray file = ReadFileBytes(settings.Path());
    EXPECT_TRUE(file.contains("[ComStatus]"));
    EXPECT_TRUE(file.contains("[OtherSet]"));
    for (const char* name : {"Port", "Baud", "Character", "StopBit", "Parity", "Protocol",
                             "Defaultpath", "Outputdatatype", "OutputFenge", "Inputdatatype"}) {
        EXPECT_FALSE(file.contains(QByteArray(name) + '=')) << name;
    }
    // Existing keys without values still read as the defaults.
    ExpectDefaults(SettingsStore::LoadSerialSettings());
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QDir::homePath());
}

// On a complete store, two creations leave the bytes identical: nothing is rewritten, reordered or
// reformatted.
TEST(SettingsStore, CreatingExistingKeysChangesNothing) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), kFullStore);
    EXPECT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    EXPECT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    EXPECT_EQ(ReadFileBytes(settings.Path()), kFullStore);
}

// A group that does not belong to the store, with its key, survives creation unchanged.
TEST(SettingsStore, CreateKeysKeepsOtherGroupsOfTheFile) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), "[Ports]\nCOM1=/dev/pts/7\n");
    EXPECT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    const QByteArray file = ReadFileBytes(settings.Path());
    EXPECT_TRUE(file.contains("COM1=/dev/pts/7")) << file.constData();
    EXPECT_TRUE(file.contains("[ComStatus]"));
}

// The application's own name holds a slash, which once broke the scratch copies.
TEST(SettingsStore, WorksUnderTheApplicationsRealName) {
    // The previous application name is kept so that the end of the test can restore it for later
    // tests.
    const QString previous = QCoreApplication::applicationName();
    QCoreApplication::setApplicationName(QStringLiteral("VelL_Vavirura930/940"));
    ScopedSettingsFile settings;
    ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    // The messages are joined with '|' only to print them if the save fails.
    const SettingsStore::SaveResult saved =
        SettingsStore::SaveSerialValue(QStringLiteral("Baud"), 4);
    EXPECT_TRUE(saved.Ok()) << saved.messages.join(u'|').toStdString();
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 4);
    QCoreApplication::setApplicationName(previous);
}

// Each key of kFullStore reads back as stored, including Character=0 overriding the default of 1
// and Protocol=1 landing in flowControlIndex.
TEST(SettingsStore, ReadsEveryStoredValue) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), kFullStore);
    const SerialSettings s = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(s.portIndex, 2);
    EXPECT_EQ(s.baudIndex, 3);
    EXPECT_EQ(s.dataBitsIndex, 0);
    EXPECT_EQ(s.stopBitsIndex, 2);
    EXPECT_EQ(s.parityIndex, 1);
    EXPECT_EQ(s.flowControlIndex, 1);
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QStringLiteral("/srv/survey"));
    EXPECT_EQ(SettingsStore::LoadOutputType().layout, 4);
    EXPECT_EQ(SettingsStore::LoadOutputType().separator, 2);
    EXPECT_EQ(SettingsStore::LoadInputType(), 3);
}

// Each value name, a position, and the exact line the file must hold afterwards.
struct SerialValueRow {
    // This is the key name inside ComStatus, both as passed to SaveSerialValue and as written in
    // the file.
    const char* name;
    int position;
    // A pointer to member lets one test body check whichever SerialSettings field
    // LoadSerialSettings fills from this key.
    int SerialSettings::*field;
};

// Without PrintTo, gtest would print the row as raw bytes; this shows the key name instead.
void PrintTo(const SerialValueRow& c, std::ostream* os) {
    *os << c.name;
}

class SaveSerialValueTest : public ::testing::TestWithParam<SerialValueRow> {};

TEST_P(SaveSerialValueTest, StoresOneDigitAndReadsBack) {
    const SerialValueRow& row = GetParam();
    ScopedSettingsFile settings;
    ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    EXPECT_TRUE(SettingsStore::SaveSerialValue(QLatin1String(row.name), row.position).Ok());
    // For the Baud row this builds "Baud=4\n". The newline makes the match exact, so a value such
    // as 40 would not pass.
    const QByteArray line = QByteArray(row.name) + '=' + QByteArray::number(row.position) + '\n';
    EXPECT_TRUE(ReadFileBytes(settings.Path()).contains(line));
    EXPECT_EQ(SettingsStore::LoadSerialSettings().*row.field, row.position);
}

// The naming lambda gives each instance its key name, for example Values/SaveSerialValueTest.Baud.
// Each position is non-default for its field.
INSTANTIATE_TEST_SUITE_P(
    Values, SaveSerialValueTest,
    ::testing::Values(SerialValueRow{"Port", 7, &SerialSettings::portIndex},
                      SerialValueRow{"Baud", 4, &SerialSettings::baudIndex},
                      SerialValueRow{"Character", 0, &SerialSettings::dataBitsIndex},
                      SerialValueRow{"StopBit", 2, &SerialSettings::stopBitsIndex},
                      SerialValueRow{"Parity", 2, &SerialSettings::parityIndex},
                      SerialValueRow{"Protocol", 1, &SerialSettings::flowControlIndex}),
    [](const auto& test) { return std::string(test.param.name); });

// All six fields are set to non-default values, so the round trip proves SaveSerialSettings writes
// every one of them.
TEST(SettingsStore, SaveSerialSettingsRoundTrip) {
    ScopedSettingsFile settings;
    ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    SerialSettings s;
    s.portIndex = 3;
    s.baudIndex = 5;
    s.dataBitsIndex = 0;
    s.stopBitsIndex = 1;
    s.parityIndex = 2;
    s.flowControlIndex = 1;
    EXPECT_TRUE(SettingsStore::SaveSerialSettings(s).Ok());
    const SerialSettings r = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(r.portIndex, 3);
    EXPECT_EQ(r.baudIndex, 5);
    EXPECT_EQ(r.dataBitsIndex, 0);
    EXPECT_EQ(r.stopBitsIndex, 1);
    EXPECT_EQ(r.parityIndex, 2);
    EXPECT_EQ(r.flowControlIndex, 1);
}

// The path contains a comma and a space, and must come back as the same single text. The
// OddDefaultPathTest List row shows that a stored list reads as the home folder instead.
TEST(SettingsStore, OtherValuesRoundTrip) {
    ScopedSettingsFile settings;
    ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    EXPECT_TRUE(SettingsStore::SaveOutputType(5, 1).Ok());
    EXPECT_TRUE(SettingsStore::SaveInputType(4).Ok());
    EXPECT_TRUE(SettingsStore::SaveDefaultPath(QStringLiteral("/home/u/Survey, 2024")).Ok());
    EXPECT_EQ(SettingsStore::LoadOutputType().layout, 5);
    EXPECT_EQ(SettingsStore::LoadOutputType().separator, 1);
    EXPECT_EQ(SettingsStore::LoadInputType(), 4);
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QStringLiteral("/home/u/Survey, 2024"));
    const QByteArray file = ReadFileBytes(settings.Path());
    EXPECT_TRUE(file.contains("Outputdatatype=5\n"));
    EXPECT_TRUE(file.contains("OutputFenge=1\n"));
    EXPECT_TRUE(file.contains("Inputdatatype=4\n"));
}

// The export's list is longer than ten entries: its position takes two digits; a leading zero
// or a third digit still reads as the default.
TEST(SettingsStore, OutputLayoutTakesTwoDigits) {
    ScopedSettingsFile settings;
    ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    EXPECT_TRUE(SettingsStore::SaveOutputType(11, 2).Ok());
    EXPECT_TRUE(ReadFileBytes(settings.Path()).contains("Outputdatatype=11\n"));
    EXPECT_EQ(SettingsStore::LoadOutputType().layout, 11);
    for (const char* text : {"011", "05", "100"}) {
        ASSERT_TRUE(SettingsStore::SaveValue("OtherSet", "Outputdatatype", text));
        EXPECT_EQ(SettingsStore::LoadOutputType().layout, 0) << text;
    }
}

// Each appended segment is 26 characters long, so the path grows from 5 characters to 5 + 12 × 26
// = 317, crossing 300 on the twelfth append.
TEST(SettingsStore, LongDefaultPathIsKeptWhole) {
    ScopedSettingsFile settings;
    ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    QString path = QStringLiteral("/data");
    while (path.size() < 300) {
        path += QStringLiteral("/a-rather-long-folder-name");
    }
    EXPECT_TRUE(SettingsStore::SaveDefaultPath(path).Ok());
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), path);
}

// Saving one key on a full file with an extra group changes only Baud. The other ComStatus values,
// the OtherSet value and the foreign group all survive.
TEST(SettingsStore, WritesKeepTheOtherValues) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), kFullStore + "\n[Ports]\nCOM1=/dev/pts/3\n");
    EXPECT_TRUE(SettingsStore::SaveSerialValue(QStringLiteral("Baud"), 6).Ok());
    const SerialSettings s = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(s.baudIndex, 6);
    EXPECT_EQ(s.portIndex, 2);
    EXPECT_EQ(s.flowControlIndex, 1);
    EXPECT_EQ(SettingsStore::LoadInputType(), 3);
    EXPECT_TRUE(ReadFileBytes(settings.Path()).contains("COM1=/dev/pts/3"));
}

// The three reads follow three file states, which shows that each load reads the file again. Once
// the file is removed, Baud falls back to 0.
TEST(SettingsStore, NothingIsCachedBetweenReads) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), "[ComStatus]\nBaud=1\n");
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 1);
    WriteBytes(settings.Path(), "[ComStatus]\nBaud=5\n");
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 5);
    QFile::remove(settings.Path());
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 0);
}

// A stored value that is missing, not one digit or of another form reads as its default.
struct OddValueRow {
    // This names the instance in the test output.
    const char* label;
    // The line is appended right after each key name. So "=" gives "Character=", while "Missing=1"
    // gives the key "CharacterMissing=1", which leaves the real key absent.
    QByteArray line;
};

void PrintTo(const OddValueRow& c, std::ostream* os) {
    *os << c.label;
}

class OddValueTest : public ::testing::TestWithParam<OddValueRow> {};

// Port=4 is a valid control value that proves the group was read. The odd keys fall back to their
// defaults: Character to 1, and Baud, Inputdatatype and OutputFenge to 0.
TEST_P(OddValueTest, ReadsAsTheDefault) {
    ScopedSettingsFile settings;
    const QByteArray& line = GetParam().line;
    WriteBytes(settings.Path(), "[ComStatus]\nPort=4\nCharacter" + line + "\nBaud" + line +
                                    "\n[OtherSet]\nInputdatatype" + line + "\nOutputFenge" + line +
                                    "\n");
    const SerialSettings s = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(s.portIndex, 4);
    EXPECT_EQ(s.dataBitsIndex, 1);
    EXPECT_EQ(s.baudIndex, 0);
    EXPECT_EQ(SettingsStore::LoadInputType(), 0);
    EXPECT_EQ(SettingsStore::LoadOutputType().separator, 0);
}

// "=12" has two digits where only one is accepted, and "=3, 4" is a list. Every row is expected to
// read as the default.
INSTANTIATE_TEST_SUITE_P(
    Values, OddValueTest,
    ::testing::Values(OddValueRow{"Missing", "Missing=1"}, OddValueRow{"Empty", "="},
                      OddValueRow{"TwoDigits", "=12"}, OddValueRow{"Letter", "=x"},
                      OddValueRow{"Negative", "=-1"}, OddValueRow{"List", "=3, 4"},
                      OddValueRow{"ByteArray", "=@ByteArray(3)"},
                      OddValueRow{"Fullwidth", "=\xef\xbc\x93"}),
    [](const auto& test) { return std::string(test.param.label); });

// A default path that is missing, empty or not a text reads as the home folder.
class OddDefaultPathTest : public ::testing::TestWithParam<OddValueRow> {};

// Inputdatatype=2 proves the OtherSet group was read while the odd Defaultpath line falls back to
// the home folder.
TEST_P(OddDefaultPathTest, ReadsAsTheHomeFolder) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(),
               "[OtherSet]\nInputdatatype=2\nDefaultpath" + GetParam().line + "\n");
    EXPECT_EQ(SettingsStore::LoadInputType(), 2);
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QDir::homePath());
}

INSTANTIATE_TEST_SUITE_P(Values, OddDefaultPathTest,
                         ::testing::Values(OddValueRow{"Missing", "Missing=/srv"},
                                           OddValueRow{"Empty", "="},
                                           OddValueRow{"List", "=/a, /b"},
                                           OddValueRow{"ByteArray", "=@ByteArray(/a)"}),
                         [](const auto& test) { return std::string(test.param.label); });

// Loading checks only for one digit, not whether the position exists in any list. So 9 and 8 come
// back as stored, and the conversions decide what they mean; ConversionTest maps position 9 to
// port 10 and baud 9600.
TEST(SettingsStore, DigitsOutsideTheListsAreReadAsStored) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), "[ComStatus]\nPort=9\nBaud=8\n");
    EXPECT_EQ(SettingsStore::LoadSerialSettings().portIndex, 9);
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 8);
}

// Each save on a file whose groups were never made: not opened, and the one message it gives.
struct NotOpenedRow {
    const char* label;
    // A captureless lambda converts to this plain function pointer, so each row can name its own
    // save call.
    SettingsStore::SaveResult (*save)();
    // This is the only message expected. The serial saves and the default-path save give the
    // ComStatus text, while the output and input saves give the OtherSet text.
    const char* message;
};

class SaveWithoutKeysTest : public ::testing::TestWithParam<NotOpenedRow> {};

// CreateSettingsKeys is never called, so the groups are missing. The save must report not opened,
// give exactly its one message, and leave no file behind.
TEST_P(SaveWithoutKeysTest, GivesTheOpenFailureAndWritesNothing) {
    ScopedSettingsFile settings;
    const SettingsStore::SaveResult saved = GetParam().save();
    EXPECT_FALSE(saved.opened);
    EXPECT_EQ(saved.messages, QStringList{QLatin1String(GetParam().message)});
    EXPECT_FALSE(QFileInfo::exists(settings.Path()));
}

INSTANTIATE_TEST_SUITE_P(
    Saves, SaveWithoutKeysTest,
    ::testing::Values(
        NotOpenedRow{"SerialValue",
                     [] { return SettingsStore::SaveSerialValue(QStringLiteral("Baud"), 3); },
                     "Save Com set failed"},
        NotOpenedRow{"SerialSettings",
                     [] { return SettingsStore::SaveSerialSettings(SerialSettings{}); },
                     "Save Com set failed"},
        NotOpenedRow{"DefaultPath",
                     [] { return SettingsStore::SaveDefaultPath(QStringLiteral("/tmp")); },
                     "Save Com set failed"},
        NotOpenedRow{"OutputType", [] { return SettingsStore::SaveOutputType(1, 1); },
                     "Save User set failed"},
        NotOpenedRow{"InputType", [] { return SettingsStore::SaveInputType(1); },
                     "Save User set failed"}),
    [](const auto& test) { return std::string(test.param.label); });

// Stores that cannot be written even by root: a folder where the file should be, and a path
// under a regular file.
class UnusableStoreTest : public ::testing::TestWithParam<const char*> {};

// There are two unusable layouts. In "Folder" a directory stands where the file should be; in
// "UnderFile" the file's parent path is a regular file.
TEST_P(UnusableStoreTest, CreateFailsOnceAndEverythingReadsAsDefault) {
    QTemporaryDir dir;
    const QString kind = QLatin1String(GetParam());
    QString path;
    if (kind == QLatin1String("Folder")) {
        path = dir.filePath(QStringLiteral("VellComm.conf"));
        ASSERT_TRUE(QDir().mkpath(path));
    } else {
        WriteBytes(dir.filePath(QStringLiteral("plain")), "x");
        path = dir.filePath(QStringLiteral("plain/VellComm.conf"));
    }
    ScopedConfigPath config(path);
    // A failed creation gives one message split into lines. The first line is the fixed text, the
    // third is the path, and the fourth is a non-empty reason.
    const SettingsStore::SaveResult created = SettingsStore::CreateSettingsKeys();
    EXPECT_FALSE(created.opened);
    // The classic first line, then the file and why it cannot be used.
    ASSERT_EQ(created.messages.size(), 1);
    const QStringList lines = created.messages.first().split(u'\n');
    EXPECT_EQ(lines.first(), "Create regedit1 key failed!");
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines.at(2), path);
    EXPECT_FALSE(lines.at(3).isEmpty());
    // After the failed creation, every load still returns its default.
    ExpectDefaults(SettingsStore::LoadSerialSettings());
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QDir::homePath());

    // A later save on the same store reports not opened, with the ComStatus message.
    const SettingsStore::SaveResult saved =
        SettingsStore::SaveSerialValue(QStringLiteral("Port"), 1);
    EXPECT_FALSE(saved.opened);
    EXPECT_EQ(saved.messages, QStringList{"Save Com set failed"});
    ExpectDefaults(SettingsStore::LoadSerialSettings());
}

INSTANTIATE_TEST_SUITE_P(Kinds, UnusableStoreTest, ::testing::Values("Folder", "UnderFile"));

TEST(SettingsStore, SecondKeyFailureShowsItsOwnMessage) {
    // The ComStatus group already exists but OtherSet does not, so creation fails only on the
    // second group.
    UnwritableSettingsFile store("[ComStatus]\nPort=1\n");
    const SettingsStore::SaveResult created = SettingsStore::CreateSettingsKeys();
    EXPECT_FALSE(created.opened);
    ASSERT_EQ(created.messages.size(), 1);
    // The message is the second group's text, then an empty line, then the path and a newline.
    EXPECT_TRUE(created.messages.first().startsWith("Create regedit key2 failed!\n\n" +
                                                    SettingsStore::FilePath() + u'\n'))
        << created.messages.first().toStdString();
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QDir::homePath());
}

// The group opens but the file cannot be replaced: each save still counts as opened (the caller
// goes on) and gives the messages of the values that did not reach the file, in order.
TEST(SettingsStore, FailedValueWritesGiveTheirMessagesAndKeepOldValues) {
    UnwritableSettingsFile store(kFullStore);
    const auto expect = [](const SettingsStore::SaveResult& saved, const QStringList& messages) {
        EXPECT_TRUE(saved.opened);
        EXPECT_EQ(saved.messages, messages);
    };
    // The failed write leaves the old Baud=3 in place.
    expect(SettingsStore::SaveSerialValue(QStringLiteral("Baud"), 6), {"Serial Baud Write Failed"});
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 3);

    SerialSettings s;
    s.portIndex = 7;
    // Every key is attempted even after a failure. The messages come in the order Port, Baud,
    // Stopbits, Parity, Character, Protocol, which is not the order of the struct's fields.
    expect(SettingsStore::SaveSerialSettings(s),
           {"Serial Port Write Failed", "Serial Baud Write Failed", "Serial Stopbits Write Failed",
            "Serial Parity Write Failed", "Serial Character Write Failed",
            "Serial Protocol Write Failed"});
    expect(SettingsStore::SaveDefaultPath(QStringLiteral("/elsewhere")),
           {"Serial Port Write Failed"});
    // There are two messages because layout and separator are written separately, and each write
    // fails with the same text.
    expect(SettingsStore::SaveOutputType(1, 1),
           {"Output datatype Write Failed", "Output datatype Write Failed"});
    expect(SettingsStore::SaveInputType(1), {"Input datatype Write Failed"});

    // The file and every later reader keep the old values.
    EXPECT_EQ(ReadFileBytes(store.Path()), kFullStore);
    const SerialSettings r = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(r.portIndex, 2);
    EXPECT_EQ(r.baudIndex, 3);
    EXPECT_EQ(r.dataBitsIndex, 0);
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QStringLiteral("/srv/survey"));
    EXPECT_EQ(SettingsStore::LoadOutputType().layout, 4);
    EXPECT_EQ(SettingsStore::LoadInputType(), 3);
}

// Neither -1 nor 10 is a single digit, so those keys keep their stored values 2 and 3.
// dataBitsIndex 1 is a digit and replaces Character=0. The save still reports Ok.
TEST(SettingsStore, PositionsThatAreNoDigitStoreNothing) {
    ScopedSettingsFile settings;
    WriteBytes(settings.Path(), kFullStore);
    SerialSettings s;
    s.portIndex = -1;  // a list without a selection
    s.baudIndex = 10;
    s.dataBitsIndex = 1;
    EXPECT_TRUE(SettingsStore::SaveSerialSettings(s).Ok());
    const SerialSettings r = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(r.portIndex, 2);
    EXPECT_EQ(r.baudIndex, 3);
    EXPECT_EQ(r.dataBitsIndex, 1);
}

// The five conversions, one row per stored position.
struct ConversionRow {
    // One position is passed to all five conversion functions. The remaining fields hold the
    // expected results, with parity and stop bits compared as the int values of their enums.
    int position;
    int port;
    int baud;
    int dataBits;
    int parity;
    int stopBits;
};

void PrintTo(const ConversionRow& c, std::ostream* os) {
    *os << "Position" << c.position;
}

class ConversionTest : public ::testing::TestWithParam<ConversionRow> {};

TEST_P(ConversionTest, MapsPositionToParameter) {
    const ConversionRow& row = GetParam();
    EXPECT_EQ(PortNumberFromIndex(row.position), row.port);
    EXPECT_EQ(BaudRateFromIndex(row.position), row.baud);
    EXPECT_EQ(DataBitsFromIndex(row.position), row.dataBits);
    EXPECT_EQ(static_cast<int>(ParityFromIndex(row.position)), row.parity);
    EXPECT_EQ(static_cast<int>(StopBitsFromIndex(row.position)), row.stopBits);
}

// Position -1 gives port 0 and 9600 baud. Positions 7 and 9 lie past the baud values shown, and
// also give 9600.
INSTANTIATE_TEST_SUITE_P(
    Positions, ConversionTest,
    ::testing::Values(ConversionRow{-1, 0, 9600, 8, 0, 0}, ConversionRow{0, 1, 1200, 8, 0, 0},
                      ConversionRow{1, 2, 2400, 7, 1, 1}, ConversionRow{2, 3, 4800, 8, 2, 2},
                      ConversionRow{3, 4, 9600, 8, 0, 0}, ConversionRow{4, 5, 19200, 8, 0, 0},
                      ConversionRow{5, 6, 38400, 8, 0, 0}, ConversionRow{6, 7, 115200, 8, 0, 0},
                      ConversionRow{7, 8, 9600, 8, 0, 0}, ConversionRow{9, 10, 9600, 8, 0, 0}),
    [](const auto& test) {
        // gtest instance names allow only letters, digits and underscores, so -1 cannot appear in
        // a name and gets "Negative" instead.
        return test.param.position < 0 ? std::string("Negative")
                                       : "Position" + std::to_string(test.param.position);
    });
