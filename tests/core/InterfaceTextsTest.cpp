#include <gtest/gtest.h>

#include "support/TestDirs.h"
#include "text/CodePage.h"
#include "text/InstalledTexts.h"
#include "text/InterfaceTexts.h"

namespace {

struct TextCase {
    const char* name;
    InterfaceText text;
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
    ScopedCurrentDir dir;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), kLanguageFile);
    EXPECT_EQ(LookupText(GetParam().text), QString::fromUtf8(GetParam().expected));
}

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
    EXPECT_EQ(LookupText(Texts::kPageDownload), QString(259, u'x'));
}

TEST(TextLookupLimits, TabCaptionCutTo19Characters) {
    ScopedCurrentDir dir;
    dir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"), "[Mark]\nMark1=ABCDEFGHIJKLMNOPQRSTUVWXYZ\n");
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
    bool currentDirFile;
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
    const QString translations = InstalledTexts::TranslationsDir(programDir);
    ASSERT_EQ(translations, prefix.filePath(QStringLiteral("share/vellcomm/translations")));
    ASSERT_TRUE(QDir().mkpath(programDir));
    ASSERT_TRUE(QDir().mkpath(translations));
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

TEST(InstalledTextLookupLocation, WithoutInstallFolderCurrentDirectoryPathIsKept) {
    ScopedCurrentDir current;
    EXPECT_EQ(InstalledTexts::Choose(current.Path(), QString(), {QStringLiteral("zh-CN")}),
              current.FilePath(QStringLiteral("COM_LANGUAGE.ini")));
}

}  // namespace
