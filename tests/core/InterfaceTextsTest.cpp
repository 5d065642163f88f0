/*
 * Tests interface text lookup. LookupText reads a section and key from COM_LANGUAGE.ini and falls
 * back to the English default carried by each InterfaceText. ScopedCurrentDir gives each test a
 * fresh current directory, so the language file written there is the one found. The cases fix
 * case-insensitive names, trimming and quote removal, length cuts, access keys in captions, and
 * reading both UTF-8 and code-page files. InstalledTexts::Choose is tested on picking between the
 * current directory and an installed translations folder by UI language. A last test parses the
 * key table out of the source header and checks every key and every line of the shipped Chinese
 * file against it.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <QRegularExpression>
#include <QSet>

#include "captions/InstalledTexts.h"
#include "captions/InterfaceTexts.h"
#include "captions/ProfileText.h"
#include "support/TestDirs.h"
#include "text/CodePage.h"

namespace {

struct TextCase {
    const char* name;
    InterfaceText text;
    // UTF-8 bytes of the text LookupText must return for this case.
    const char* expected;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

// A translation file with mixed-case names, an empty value, a quoted value and a comment.
const QByteArray kLanguageFile =
    "; interface texts\r\n"
    "[download]\r\n"
    "UPLOAD = Send \r\n"
    "Open=\r\n"
    "[Mark]\r\n"
    "mark2=\"Port setup\"\r\n"
    "[DataType]\r\n"
    "Browse=Choose...\r\n";

class TextLookup : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextLookup, WithFileInCurrentDirectory) {
    // The file written below lives in this test's own current directory and goes away with it.
    ScopedCurrentDir dir;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), kLanguageFile);
    EXPECT_EQ(LookupText(GetParam().text), QString::fromUtf8(GetParam().expected));
}

// kPageUpload finds "UPLOAD = Send " under [download] and returns "Send", so names match
// regardless of case and the value is trimmed. kOtherBrowse keeps "Browse..." because the file's
// Browse sits under [DataType], which is another section.
INSTANTIATE_TEST_SUITE_P(
    Keys, TextLookup,
    ::testing::Values(TextCase{"SectionAndKeyIgnoreCase", Texts::kPageUpload, "Send"},
                      TextCase{"EmptyValueGivesEmptyText", Texts::kPageOpen, ""},
                      TextCase{"OtherKeysKeepDefault", Texts::kPageDownload, "Download"},
                      TextCase{"QuotesAroundValueDropped", Texts::kMark2, "Port setup"},
                      TextCase{"SameKeyOtherSectionIndependent", Texts::kOtherBrowse, "Browse..."},
                      TextCase{"SectionOfItsOwn", Texts::kDataTypeBrowse, "Choose..."},
                      TextCase{"MissingSectionGivesDefault", Texts::kUploadSelectfile,
                               "Select data source"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST(TextLookupDefaults, WithoutFileEveryKeyGivesItsDefault) {
    // No file is written, so each text is its default; the last lookup takes ConfigFilePath() as
    // the file to read.
    ScopedCurrentDir dir;
    EXPECT_EQ(LookupText(Texts::kPageDownload), "Download");
    EXPECT_EQ(LookupText(Texts::kMark1), "930/940");
    EXPECT_EQ(LookupText(Texts::kMark2), "setting");
    EXPECT_EQ(LookupText(Texts::kDownloadNote), "Press OK,then prepare instrument and send.");
    EXPECT_EQ(LookupText(Texts::kConfigDownloadFile, ConfigFilePath()), "Default");
}

TEST(TextLookupLimits, LongValueCutTo259Characters) {
    ScopedCurrentDir dir;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"),
                  "[DownLoad]\nDownload=" + QByteArray(300, 'x') + "\n");
    // The file's 300 characters come back as the first 259.
    EXPECT_EQ(LookupText(Texts::kPageDownload), QString(259, u'x'));
}

TEST(TextLookupLimits, TabCaptionCutTo19Characters) {
    ScopedCurrentDir dir;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), "[Mark]\nMark1=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
    // Of 26 letters, TabCaption keeps the first 19, A to S; Mark2 has no entry and keeps its
    // default.
    EXPECT_EQ(TabCaption(Texts::kMark1), "ABCDEFGHIJKLMNOPQRS");
    EXPECT_EQ(TabCaption(Texts::kMark2), "setting");
}

// A translated caption keeps the default's access key, so Alt+F still opens the File menu.
TEST(TextLookupCaptions, TranslationKeepsTheAccessKey) {
    struct Case {
        const char* caption;
        const char* fallback;
        const char* expected;
    };
    // The key letter is taken from the fallback's single "&x" and shown upper case as "(&X)",
    // placed before a trailing "...". A caption with its own key is kept as it is, and so is a
    // caption whose fallback has only "&&" or no "&".
    const Case cases[] = {
        {"File(&F)", "File(&F)", "File(&F)"},               // the default itself, byte for byte
        {"文件", "File(&F)", "文件(&F)"},                   // key appended
        {"另存为...", "Save &As...", "另存为(&A)..."},      // before the dots
        {"最近的文件", "Recent &files", "最近的文件(&F)"},  // shown upper case
        {"文件(&W)", "File(&F)", "文件(&W)"},               // the translator's own key wins
        {"距离角度导出...", "D&&A Export...", "距离角度导出..."},  // "&&" is no key
        {"记事本", "Notepad", "记事本"},                           // the default has none
        {"", "&Save", ""},  // an empty text has nothing to put a key on
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WithAccessKey(QString::fromUtf8(c.caption), QString::fromUtf8(c.fallback)),
                  QString::fromUtf8(c.expected))
            << c.caption;
    }
    ScopedCurrentDir dir;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), "[Menu]\nFile=文件\n");
    // LookupCaption adds the default's key to the translated File text; Exit has no entry and
    // returns its default.
    EXPECT_EQ(LookupCaption(Texts::kMenuFile), QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(LookupCaption(Texts::kMenuExit), "Exit(&X)");
}

TEST(TextLookupEncoding, Utf8AndSystemCodePageFilesBothRead) {
    const QString chinese = QStringLiteral("下载");
    {
        ScopedCurrentDir dir;
        dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"),
                      "[DownLoad]\nDownload=" + chinese.toUtf8() + "\n");
        EXPECT_EQ(LookupText(Texts::kPageDownload), chinese);
    }
    {
        ScopedCurrentDir dir;
        dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"),
                      "[DownLoad]\nDownload=" + CodePage::Encode(chinese) + "\n");
        EXPECT_EQ(LookupText(Texts::kPageDownload), chinese);
    }
}

TEST(TextLookupLocation, LongCurrentDirectoryIsUsedWhole) {
    ScopedCurrentDir dir;
    // A 120-character directory name makes the current path long, and the file inside it must
    // still be found.
    const QString deep = dir.Path() + u'/' + QString(120, u'd');
    ASSERT_TRUE(QDir().mkpath(deep));
    QDir::setCurrent(deep);
    QFile file(deep + QStringLiteral("/COM_LANGUAGE.ini"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[DownLoad]\nClear=Wipe\n");
    file.close();
    EXPECT_EQ(LookupText(Texts::kPageClear), "Wipe");
}

// An install tree as the package lays it out, <prefix>/bin beside
// <prefix>/share/vellcomm/translations holding the shipped Chinese file, and a current
// directory that may hold its own COM_LANGUAGE.ini.
struct InstalledCase {
    const char* name;
    // Whether a COM_LANGUAGE.ini is written to the current directory, which then takes precedence
    // over the installed translation.
    bool currentDirFile;
    // Preferred UI languages in order, as Choose receives them.
    QStringList uiLanguages;
    const char* expectedDownload;
};

void PrintTo(const InstalledCase& c, std::ostream* os) {
    *os << c.name;
}

class InstalledTextLookup : public ::testing::TestWithParam<InstalledCase> {};

TEST_P(InstalledTextLookup, DownloadButton) {
    ScopedCurrentDir current;
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    const QString programDir = prefix.filePath(QStringLiteral("bin"));
    // TranslationsDir derives the folder from the program's bin directory; the assertion pins it
    // to share/<program>/translations under the prefix.
    const QString translations = InstalledTexts::TranslationsDir(programDir);
    ASSERT_EQ(translations, prefix.filePath(QStringLiteral("share/vellcomm/translations")));
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(translations));
    // Copies the real shipped Chinese file from the source tree into the installed folder.
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(VELLCOMM_SOURCE_DIR "/res/translations/COM_LANGUAGE.zh_CN.ini"),
                    translations + QStringLiteral("/COM_LANGUAGE.zh_CN.ini")));
    if (GetParam().currentDirFile) {
        current.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), "[DownLoad]\nDownload=Fetch\n");
    }
    const QString file =
        InstalledTexts::Choose(QDir::currentPath(), translations, GetParam().uiLanguages);
    EXPECT_EQ(LookupText(Texts::kPageDownload, file),
              QString::fromUtf8(GetParam().expectedDownload));
}

// zh-Hans-CN, zh_CN and plain zh all reach the zh_CN file. With de-DE first, which has no file,
// the next language zh-CN is used. With en-US first, the built-in English is kept even though
// zh-CN follows. zh-TW, C and an empty list give the default.
INSTANTIATE_TEST_SUITE_P(
    Languages, InstalledTextLookup,
    ::testing::Values(
        InstalledCase{"CurrentDirectoryFileComesFirst", true, {"zh-CN"}, "Fetch"},
        InstalledCase{"ChineseDesktop", false, {"zh-CN"}, "下载"},
        InstalledCase{"ScriptAndTerritoryForm", false, {"zh-Hans-CN", "zh-CN"}, "下载"},
        InstalledCase{"UnderscoreForm", false, {"zh_CN"}, "下载"},
        InstalledCase{"LanguageOnly", false, {"zh"}, "下载"},
        InstalledCase{"LanguageWithoutFileFallsToNext", false, {"de-DE", "zh-CN"}, "下载"},
        InstalledCase{"EnglishPreferredKeepsBuiltIn", false, {"en-US", "zh-CN"}, "Download"},
        InstalledCase{"OtherTerritoryHasNoFile", false, {"zh-TW"}, "Download"},
        InstalledCase{"CLocale", false, {"C"}, "Download"},
        InstalledCase{"NoLanguages", false, {}, "Download"}),
    [](const auto& test) { return std::string(test.param.name); });

// Every key the program looks up, read from the table itself: section, key and English default.
struct TableKey {
    QString section;
    QString key;
    QString english;
};

// Reads InterfaceTexts.h from the source tree and extracts each {section, key, default} entry with
// a pattern, so the test follows the table without keeping a copy of it.
QList<TableKey> KeysOfTheTable() {
    QFile header(QStringLiteral(VELLCOMM_SOURCE_DIR "/src/captions/InterfaceTexts.h"));
    EXPECT_TRUE(header.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(header.readAll());
    // {"Section", "Key", "Default" "continued"} with the default split over lines by the
    // formatter.
    static const QRegularExpression entry(
        QStringLiteral(R"re(\{\s*"(\w+)",\s*"(\w+)",\s*((?:"(?:[^"\\]|\\.)*"\s*)+)\})re"));
    // Matches one quoted string, allowing backslash escapes inside; group 1 holds its contents
    // without the quotes.
    static const QRegularExpression piece(QStringLiteral(R"re("((?:[^"\\]|\\.)*)")re"));
    QList<TableKey> keys;
    for (const QRegularExpressionMatch& m : entry.globalMatch(source)) {
        QString english;
        // Joins a default split over lines: pieces "ab" and "cd" give "abcd".
        for (const QRegularExpressionMatch& p : piece.globalMatch(m.captured(3))) {
            english += p.captured(1);
        }
        // Only escaped quotes are turned back into quotes; other escapes stay as they are written
        // in the source.
        english.replace(QStringLiteral("\\\""), QStringLiteral("\""));
        keys.append({m.captured(1), m.captured(2), english});
    }
    return keys;
}

// Collects the distinct one-digit markers, so "%12" counts as "%1".
QSet<QString> Placeholders(const QString& text) {
    static const QRegularExpression marker(QStringLiteral("%[0-9]"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : marker.globalMatch(text)) {
        found.insert(m.captured());
    }
    return found;
}

// The shipped Chinese file has a text for every key, with the same %1, %2 the program fills
// in, and no line the program would never read: a misspelt key, or a key under a second
// section of the same name (only the first one counts).
TEST(ShippedChineseTexts, EveryKeyTranslatedAndEveryLineRead) {
    QFile shipped(QStringLiteral(VELLCOMM_SOURCE_DIR "/res/translations/COM_LANGUAGE.zh_CN.ini"));
    ASSERT_TRUE(shipped.open(QIODevice::ReadOnly));
    const QByteArray content = shipped.readAll();
    // A sentinel that begins with a control character tells a missing key apart from a key whose
    // value is empty.
    const QString missing = QStringLiteral("\x01missing");

    const QList<TableKey> keys = KeysOfTheTable();
    // The pattern reads one-line entries, defaults split over lines and entries of arrays.
    const auto read = [&keys](const InterfaceText& text) {
        return std::any_of(keys.begin(), keys.end(), [&text](const TableKey& k) {
            return k.section == QLatin1String(text.section) && k.key == QLatin1String(text.key) &&
                   k.english == QLatin1String(text.defaultText);
        });
    };
    ASSERT_TRUE(read(Texts::kMark1));
    ASSERT_TRUE(read(Texts::kHintDownload));
    ASSERT_TRUE(read(Texts::kCodesSymbols[4]));
    QSet<QString> known;
    for (const TableKey& k : keys) {
        // Lower case, because lookup ignores case.
        known.insert(k.section.toLower() + u'/' + k.key.toLower());
        const QString chinese = ProfileText::ReadFromContent(content, k.section, k.key, missing);
        EXPECT_NE(chinese, missing) << qPrintable(k.section + u'/' + k.key);
        EXPECT_FALSE(chinese.isEmpty()) << qPrintable(k.section + u'/' + k.key);
        // The two sets must hold the same markers, in any order and with repeats ignored.
        EXPECT_EQ(Placeholders(chinese), Placeholders(k.english))
            << qPrintable(k.section + u'/' + k.key + QStringLiteral(": ") + chinese);
    }

    QString section;
    // Splits on LF; trimmed then removes a trailing CR.
    for (const QString& raw : QString::fromUtf8(content).split(u'\n')) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u';')) {
            continue;
        }
        if (line.startsWith(u'[')) {
            // For "[Menu]", ']' is at 5 and mid(1, 4) gives "Menu".
            section = line.mid(1, line.indexOf(u']') - 1);
            continue;
        }
        // The key is the text before the first '='; the value below is everything after it, so an
        // '=' inside a value is kept.
        const QString key = line.section(u'=', 0, 0).trimmed();
        EXPECT_TRUE(known.contains(section.toLower() + u'/' + key.toLower()))
            << qPrintable(section + u'/' + key);
        // A line under a repeated section, or a repeated key, is shadowed by an earlier one, so
        // ReadFromContent would return a different value than this line holds.
        EXPECT_EQ(ProfileText::ReadFromContent(content, section, key, missing),
                  line.section(u'=', 1).trimmed())
            << qPrintable(section + u'/' + key);
    }
}

TEST(InstalledTextLookupLocation, WithoutInstallFolderCurrentDirectoryPathIsKept) {
    ScopedCurrentDir current;
    EXPECT_EQ(InstalledTexts::Choose(current.Path(), QString(), {QStringLiteral("zh-CN")}),
              current.FilePath(QStringLiteral("COM_LANGUAGE.ini")));
}

}  // namespace
