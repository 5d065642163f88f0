/*
 * Tests COutputTypeDlg, the export dialog, against a scratch folder, a scratch settings file and a
 * ScriptedDesktop. The tests cover the captions and layout list, texts taken from
 * COM_LANGUAGE.ini, choices preselected from SettingsStore, the Browse flow, how the separator
 * group and the path's extension follow the chosen layout, what OK and Cancel store, and whether
 * everything fits on screen. The fixture's SetUp creates the settings keys, as the COM setting
 * page does. The Browse flow is driven by queued saveAnswers and is checked through the recorded
 * saveRequests. Child and Click find widgets by object name, so those names are part of what the
 * tests pin down.
 */
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "convert/PointLayout.h"
#include "convert/ui/COutputTypeDlg.h"
#include "platform/Desktop.h"
#include "settings/SettingsStore.h"
#include "support/ScriptedDesktop.h"
#include "support/TestDirs.h"

namespace {

// Members are constructed in declaration order (folder, then settings, then desktop) before SetUp
// runs, so the keys that SetUp creates go into the scoped settings file.
class OutputTypeDlg : public ::testing::Test {
protected:
    void SetUp() override {
        // As the COM setting page does at start.
        ASSERT_TRUE(SettingsStore::CreateSettingsKeys().Ok());
    }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions
    // returning void. A missing widget is reported with its object name and null is still
    // returned.
    template <typename T>
    static T* Child(COutputTypeDlg& dialog, const char* name) {
        T* found = dialog.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Sends a real mouse click through QTest, so the clicked signals fire and radio buttons take
    // their usual exclusive behaviour.
    static void Click(COutputTypeDlg& dialog, const char* button) {
        QTest::mouseClick(Child<QAbstractButton>(dialog, button), Qt::LeftButton);
    }

    ScopedCurrentDir dir;
    ScopedSettingsFile settings;
    ScriptedDesktop desktop;
};

TEST_F(OutputTypeDlg, ShowsTheLayoutsSeparatorsAndThePrompt) {
    COutputTypeDlg dialog(desktop);
    EXPECT_EQ(dialog.windowTitle(), "Export NEZ data");
    EXPECT_EQ(Child<QGroupBox>(dialog, "formatGroup")->title(), "Object file format");
    EXPECT_EQ(Child<QGroupBox>(dialog, "separatorGroup")->title(), "Separator");
    EXPECT_EQ(Child<QGroupBox>(dialog, "pathGroup")->title(), "Save as");
    EXPECT_EQ(Child<QPushButton>(dialog, "browseButton")->text(), "Browse");
    EXPECT_EQ(Child<QRadioButton>(dialog, "commaButton")->text(), "\",\"");
    EXPECT_EQ(Child<QRadioButton>(dialog, "spaceButton")->text(), "\"Space\"");
    EXPECT_EQ(Child<QRadioButton>(dialog, "tabButton")->text(), "\"Tab\"");
    // The path edit starts out holding the prompt text, not an empty string. It is read-only, so a
    // path can only arrive through Browse.
    EXPECT_EQ(Child<QLineEdit>(dialog, "pathEdit")->text(), "Select the save path first");
    EXPECT_TRUE(Child<QLineEdit>(dialog, "pathEdit")->isReadOnly());

    // The entries are numbered from (1) while the combo indices start at 0, so index 5 is "(6)
    // *.DXF" and index 9 is "(10)  DXF for CAD".
    QComboBox* list = Child<QComboBox>(dialog, "layoutList");
    QStringList entries;
    for (int i = 0; i < list->count(); ++i) {
        entries.append(list->itemText(i));
    }
    EXPECT_EQ(entries,
              (QStringList{"(1)  PT#,X,Y,Z,PCode", "(2)  PT#,Y,X,Z,PCode", "(3)  PT#,PCode,X,Y,Z",
                           "(4)  PT#,PCode,Y,X,Z", "(5)  Num,PT#,PCode,Y,X,Z(KQ700)", "(6)  *.DXF",
                           "(7)  GeoJSON (*.geojson)", "(8)  LandXML 1.2 (*.xml)",
                           "(9)  CSV name,code,x,y,z,kind (*.csv)",
                           "(10)  DXF for CAD (layers, blocks, lines)",
                           "(11)  GeoPackage for GIS (*.gpkg)", "(12)  Shapefile for GIS (*.shp)",
                           "(13)  KML for globe viewers (*.kml)"}));
}

TEST_F(OutputTypeDlg, TextsComeFromTheInterfaceTextFile) {
    dir.WriteFile("COM_LANGUAGE.ini",
                  "[DataType]\nOutputTitle=导出坐标\nSimple=分隔符\nBrowse=浏览\n"
                  "Savepath=另存为\nObjectformat=目标格式\n");
    COutputTypeDlg dialog(desktop);
    EXPECT_EQ(dialog.windowTitle(), "导出坐标");
    EXPECT_EQ(Child<QGroupBox>(dialog, "separatorGroup")->title(), "分隔符");
    EXPECT_EQ(Child<QPushButton>(dialog, "browseButton")->text(), "浏览");
    EXPECT_EQ(Child<QGroupBox>(dialog, "pathGroup")->title(), "另存为");
    EXPECT_EQ(Child<QGroupBox>(dialog, "formatGroup")->title(), "目标格式");
}

// A stored layout index and separator digit written to the settings, the combo index the dialog
// should then show, and the radio button expected to be checked.
struct StoredCase {
    const char* name;
    int storedLayout;
    int storedSeparator;
    int shownLayout;
    const char* checkedButton;
};

// gtest uses this overload to print a failing parameter by its name instead of dumping its bytes.
void PrintTo(const StoredCase& c, std::ostream* os) {
    *os << c.name;
}

class StoredChoices : public OutputTypeDlg, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredChoices, ArePreselected) {
    // The separator digits map as 0 to comma, 1 to space and 2 to tab, as the table below shows.
    ASSERT_TRUE(
        SettingsStore::SaveOutputType(GetParam().storedLayout, GetParam().storedSeparator).Ok());
    COutputTypeDlg dialog(desktop);
    EXPECT_EQ(Child<QComboBox>(dialog, "layoutList")->currentIndex(), GetParam().shownLayout);
    EXPECT_TRUE(Child<QRadioButton>(dialog, GetParam().checkedButton)->isChecked());
}

// The lambda names each instance after its case, for example
// Table/StoredChoices.ArePreselected/DxfSpace.
INSTANTIATE_TEST_SUITE_P(
    Table, StoredChoices,
    ::testing::Values(StoredCase{"FirstLayoutComma", 0, 0, 0, "commaButton"},
                      StoredCase{"DxfSpace", 5, 1, 5, "spaceButton"},
                      StoredCase{"NumberedTab", 4, 2, 4, "tabButton"},
                      // Any other separator digit turns the tab button on.
                      StoredCase{"OddSeparatorIsTab", 2, 7, 2, "tabButton"},
                      StoredCase{"LandXmlComma", 7, 0, 7, "commaButton"},
                      StoredCase{"DxfForCadComma", 9, 0, 9, "commaButton"},
                      // A layout beyond the list (a hand-edited file): no selection.
                      StoredCase{"LayoutBeyondTheList", 40, 0, -1, "commaButton"}),
    [](const auto& test) { return std::string(test.param.name); });

TEST_F(OutputTypeDlg, NoSettingsFileGivesTheFirstLayoutAndComma) {
    ScopedSettingsFile fresh;  // no groups at all: defaults, no message
    COutputTypeDlg dialog(desktop);
    EXPECT_EQ(Child<QComboBox>(dialog, "layoutList")->currentIndex(), 0);
    EXPECT_TRUE(Child<QRadioButton>(dialog, "commaButton")->isChecked());
    EXPECT_TRUE(desktop.messages.isEmpty());
}

// The expected filter string, written as pipe-separated description and pattern pairs ending in a
// pipe, and the default extension, which is empty for the plain text layouts.
struct BrowseCase {
    const char* name;
    int layout;
    const char* filters;
    const char* defaultExtension;
};

void PrintTo(const BrowseCase& c, std::ostream* os) {
    *os << c.name;
}

class Browse : public OutputTypeDlg, public ::testing::WithParamInterface<BrowseCase> {};

TEST_P(Browse, OffersTheFiltersOfTheLayoutAndTakesTheChosenFile) {
    COutputTypeDlg dialog(desktop);
    dialog.show();
    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(GetParam().layout);
    // Only one answer is queued, so the second Browse below finds none, which the dialog treats as
    // a cancelled file dialog.
    desktop.saveAnswers = {QStringLiteral("/data/site.out")};
    Click(dialog, "browseButton");
    ASSERT_EQ(desktop.saveRequests.size(), 1);
    const Desktop::FileDialogRequest& request = desktop.saveRequests.constFirst();
    EXPECT_EQ(request.filters, GetParam().filters);
    EXPECT_EQ(request.defaultExtension, GetParam().defaultExtension);
    // Every save request asks the file dialog to confirm overwriting an existing file.
    EXPECT_TRUE(request.promptOverwrite);
    EXPECT_EQ(Child<QLineEdit>(dialog, "pathEdit")->text(), "/data/site.out");

    Click(dialog, "browseButton");  // cancelled: the path stays
    EXPECT_EQ(Child<QLineEdit>(dialog, "pathEdit")->text(), "/data/site.out");
}

// The last three cases take their indices from PointLayout, so the table follows that enum's
// values.
INSTANTIATE_TEST_SUITE_P(
    Table, Browse,
    ::testing::Values(
        BrowseCase{"TextLayout", 0, "*.xyz|*.xyz|*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|", ""},
        BrowseCase{"NumberedLayout", 4, "*.xyz|*.xyz|*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|",
                   ""},
        BrowseCase{"Dxf", 5, "*.dxf|*.dxf|", "*.dxf"},
        BrowseCase{"GeoJson", 6, "*.geojson|*.geojson|", "*.geojson"},
        BrowseCase{"LandXml", 7, "*.xml|*.xml|", "*.xml"},
        BrowseCase{"Csv", 8, "*.csv|*.csv|", "*.csv"},
        BrowseCase{"DxfForCad", 9, "*.dxf|*.dxf|", "*.dxf"},
        BrowseCase{"GeoPackage", static_cast<int>(PointLayout::GeoPackage), "*.gpkg|*.gpkg|",
                   "*.gpkg"},
        BrowseCase{"Shapefile", static_cast<int>(PointLayout::Shapefile), "*.shp|*.shp|", "*.shp"},
        BrowseCase{"Kml", static_cast<int>(PointLayout::Kml), "*.kml|*.kml|", "*.kml"}),
    [](const auto& test) { return std::string(test.param.name); });

// DXF and the outputs for other programs have separators of their own: the choice is greyed
// out.
TEST_F(OutputTypeDlg, SeparatorsApplyToTheTextLayoutsOnly) {
    COutputTypeDlg dialog(desktop);
    QComboBox* list = Child<QComboBox>(dialog, "layoutList");
    QGroupBox* separators = Child<QGroupBox>(dialog, "separatorGroup");
    // Indices 0 to 4 are the plain text layouts. From index 5 (DXF) onward, the separator group is
    // disabled.
    for (int layout = 0; layout < list->count(); ++layout) {
        list->setCurrentIndex(layout);
        EXPECT_EQ(separators->isEnabled(), layout < 5) << layout;
    }
}

// A path chosen for one format takes the next format's extension while it still has the old
// one: DXF picked after "points.xyz" writes "points.dxf", not a DXF named .xyz.
TEST_F(OutputTypeDlg, ThePathsExtensionFollowsTheFormat) {
    // Each case browses with one layout, then switches to another. For example, "plan.dxf" chosen
    // under DXF becomes "plan.xyz" under text layout 2. "points.csv" stays as it is under layout
    // 1, whose filters list *.csv. "my.survey.out" is left alone because no format uses .out.
    const struct {
        int browsedWith;
        const char* chosen;
        int then;
        const char* shown;
    } cases[] = {
        {0, "points.xyz", 5, "points.dxf"},       {0, "points.txt", 6, "points.geojson"},
        {5, "plan.dxf", 2, "plan.xyz"},           {8, "points.csv", 7, "points.xml"},
        {8, "points.csv", 1, "points.csv"},       {0, "points.xyz", 3, "points.xyz"},
        {0, "my.survey.out", 5, "my.survey.out"},  // an extension of the user's own stays
    };
    // Each case makes a fresh dialog, so it starts from the prompt, while the shared desktop gets
    // a new answer queued every time.
    for (const auto& c : cases) {
        COutputTypeDlg dialog(desktop);
        QComboBox* list = Child<QComboBox>(dialog, "layoutList");
        list->setCurrentIndex(c.browsedWith);
        desktop.saveAnswers = {QDir(dir.Path()).filePath(QString::fromLatin1(c.chosen))};
        Click(dialog, "browseButton");
        list->setCurrentIndex(c.then);
        const QString expected = QDir(dir.Path()).filePath(QString::fromLatin1(c.shown));
        EXPECT_EQ(Child<QLineEdit>(dialog, "pathEdit")->text(), expected) << c.chosen;
        EXPECT_EQ(dialog.findChild<QGroupBox*>(QStringLiteral("separatorGroup"))->isEnabled(),
                  c.then < 5);
    }
}

// OK is pressed twice: first while the edit still holds the prompt, then with the bare name
// "points.txt". Neither is an absolute path, so each press gives the same exclamation message.
// Even so, layout 4 and the tab digit 2 are stored.
TEST_F(OutputTypeDlg, OkWithoutAnAbsolutePathStoresTheChoicesAndStaysOpen) {
    COutputTypeDlg dialog(desktop);
    dialog.show();
    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(4);
    Click(dialog, "tabButton");
    Click(dialog, "okButton");  // still the prompt
    desktop.saveAnswers = {QStringLiteral("points.txt")};
    Click(dialog, "browseButton");
    Click(dialog, "okButton");  // a bare file name
    ASSERT_EQ(desktop.messages.size(), 2);
    for (const ScriptedDesktop::Message& message : desktop.messages) {
        EXPECT_EQ(message.text, "Select the save path first");
        EXPECT_EQ(message.icon, Desktop::Icon::Exclamation);
    }
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    const SettingsStore::OutputType stored = SettingsStore::LoadOutputType();
    EXPECT_EQ(stored.layout, 4);
    EXPECT_EQ(stored.separator, 2);
}

// After an accepted OK, the dialog's getters return the chosen layout 3, separator 1 (space) and
// path, and the same values are in the settings.
TEST_F(OutputTypeDlg, OkWithAChosenFileStoresAndCloses) {
    COutputTypeDlg dialog(desktop);
    dialog.show();
    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(3);
    Click(dialog, "spaceButton");
    const QString path = QDir(dir.Path()).filePath("plan.xyz");
    desktop.saveAnswers = {path};
    Click(dialog, "browseButton");
    Click(dialog, "okButton");
    EXPECT_TRUE(desktop.messages.isEmpty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.Layout(), 3);
    EXPECT_EQ(dialog.Separator(), 1);
    EXPECT_EQ(dialog.Path(), path);
    const SettingsStore::OutputType stored = SettingsStore::LoadOutputType();
    EXPECT_EQ(stored.layout, 3);
    EXPECT_EQ(stored.separator, 1);

    // A new dialog reads the stored layout and separator back, but not the path, which returns to
    // the prompt.
    COutputTypeDlg next(desktop);  // the next run starts from them
    EXPECT_EQ(Child<QComboBox>(next, "layoutList")->currentIndex(), 3);
    EXPECT_TRUE(Child<QRadioButton>(next, "spaceButton")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(next, "pathEdit")->text(), "Select the save path first");
}

// Stored layout 40 is beyond the list. setCurrentIndex(-1) then leaves no layout selected, the
// dialog still accepts with Layout() -1, and the stored 40 and 1 are not overwritten.
TEST_F(OutputTypeDlg, NoLayoutSelectedStoresNothing) {
    ASSERT_TRUE(SettingsStore::SaveOutputType(40, 1).Ok());
    COutputTypeDlg dialog(desktop);
    dialog.show();
    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(-1);
    Click(dialog, "commaButton");
    desktop.saveAnswers = {QDir(dir.Path()).filePath("out.txt")};
    Click(dialog, "browseButton");
    Click(dialog, "okButton");
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.Layout(), -1);
    EXPECT_EQ(dialog.Separator(), 0);
    const SettingsStore::OutputType stored = SettingsStore::LoadOutputType();
    EXPECT_EQ(stored.layout, 40);
    EXPECT_EQ(stored.separator, 1);
}

// With no settings groups to write into, OK shows one message, and the dialog neither closes nor
// accepts.
TEST_F(OutputTypeDlg, SettingsThatCannotBeWrittenKeepTheDialogOpen) {
    ScopedSettingsFile fresh;  // its groups were never created
    COutputTypeDlg dialog(desktop);
    dialog.show();
    desktop.saveAnswers = {QDir(dir.Path()).filePath("out.txt")};
    Click(dialog, "browseButton");
    Click(dialog, "okButton");
    EXPECT_EQ(desktop.MessageTexts(), QStringList{"Save User set failed"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_NE(dialog.result(), QDialog::Accepted);
}

// The store opens but its file cannot be replaced: each value's message is shown and the export
// goes on, the stored choice unchanged.
TEST_F(OutputTypeDlg, ChoiceThatDoesNotReachTheFileIsReportedAndTheExportGoesOn) {
    // The store starts with layout 4 and separator 2. Each of the two values written on OK gives
    // its own write-failure message, the dialog still accepts, and the stored layout reads back as
    // 4.
    UnwritableSettingsFile store("[OtherSet]\nOutputdatatype=4\nOutputFenge=2\n");
    COutputTypeDlg dialog(desktop);
    dialog.show();
    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(1);
    Click(dialog, "commaButton");
    desktop.saveAnswers = {QDir(dir.Path()).filePath("out.txt")};
    Click(dialog, "browseButton");
    Click(dialog, "okButton");
    EXPECT_EQ(desktop.MessageTexts(),
              QStringList({"Output datatype Write Failed", "Output datatype Write Failed"}));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(SettingsStore::LoadOutputType().layout, 4);
}

// Cancel rejects, and the choices made before it (layout 3, tab) never reach the settings, which
// keep 1 and 0.
TEST_F(OutputTypeDlg, CancelStoresNothing) {
    ASSERT_TRUE(SettingsStore::SaveOutputType(1, 0).Ok());
    COutputTypeDlg dialog(desktop);
    dialog.show();
    Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(3);
    Click(dialog, "tabButton");
    Click(dialog, "cancelButton");
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(SettingsStore::LoadOutputType().layout, 1);
    EXPECT_EQ(SettingsStore::LoadOutputType().separator, 0);
}

// Every entry and caption fits its control, in English and with Chinese interface texts.
// With VELLCOMM_SCREENSHOT_DIR set, the dialog is also saved there as a picture.
TEST_F(OutputTypeDlg, EverythingFitsOnScreen) {
    // The first pass uses the built-in English texts. The ini file is written only for the second
    // pass, before that pass's dialog is built.
    for (const bool chinese : {false, true}) {
        if (chinese) {
            dir.WriteFile("COM_LANGUAGE.ini",
                          "[DataType]\nOutputTitle=导出坐标数据\nSimple=分隔符\nBrowse=浏览...\n"
                          "Savepath=保存到\nObjectformat=目标文件格式\n");
        }
        COutputTypeDlg dialog(desktop);
        Child<QComboBox>(dialog, "layoutList")->setCurrentIndex(6);  // GeoJSON
        dialog.show();
        // Waits until the window is actually exposed, so the widths read below come from a
        // finished layout.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        QComboBox* list = Child<QComboBox>(dialog, "layoutList");
        for (int i = 0; i < list->count(); ++i) {
            // The combo must be at least as wide as the horizontal advance of each entry's text in
            // its own font.
            EXPECT_GE(list->width(),
                      QFontMetrics(list->font()).horizontalAdvance(list->itemText(i)))
                << list->itemText(i).toStdString();
        }
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>()) {
            // Each button, radio buttons included, must be given at least its size hint's width.
            EXPECT_GE(button->width(), button->sizeHint().width())
                << button->objectName().toStdString();
        }
        // Pictures are written only when the environment variable is set, so ordinary runs create
        // no files.
        const QString shots = qEnvironmentVariable("VELLCOMM_SCREENSHOT_DIR");
        if (!shots.isEmpty()) {
            dialog.grab().save(QDir(shots).filePath(chinese ? "output-type-dialog-zh.png"
                                                            : "output-type-dialog.png"));
            list->showPopup();  // the list open, all nine entries
            list->view()->window()->grab().save(
                QDir(shots).filePath(chinese ? "output-type-list-zh.png" : "output-type-list.png"));
            list->hidePopup();
        }
    }
}

}  // namespace
