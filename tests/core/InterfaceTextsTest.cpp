#include <gtest/gtest.h>

#include "support/TestDirs.h"
#include "text/CodePage.h"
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
    [](const auto& info) { return std::string(info.param.name); });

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

}  // namespace
