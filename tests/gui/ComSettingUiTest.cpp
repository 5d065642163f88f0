// The COM setting page (tab 1) and the "Comm set" dialog with real widgets, dialogs answered by
// the scripted desktop.

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

#include "platform/ui/QtDesktop.h"
#include "serial/PortListing.h"
#include "settings/PortDevice.h"
#include "settings/SettingsStore.h"
#include "settings/ui/CComSetDlg.h"
#include "settings/ui/CComSettingLists.h"
#include "settings/ui/CComSettingPage.h"
#include "settings/ui/CDetectedPortList.h"
#include "support/PtyPair.h"
#include "support/ScriptedDesktop.h"
#include "support/StandIn.h"
#include "support/TestDirs.h"

namespace {

// Looks a child up by object name. When none is found it records a failure naming it and returns
// the null that findChild gave.
template <typename T>
T* Find(QWidget& parent, const char* name) {
    T* child = parent.findChild<T*>(QLatin1String(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
}

// Reads the current text of the six lists in the order port, baud, character, stop bit, parity,
// protocol, so one comparison checks them all.
QStringList ShownTexts(CComSettingLists* lists) {
    return {lists->PortList()->currentText(),      lists->BaudList()->currentText(),
            lists->CharacterList()->currentText(), lists->StopBitList()->currentText(),
            lists->ParityList()->currentText(),    lists->ProtocolList()->currentText()};
}

// Compares each field on its own, so a failure names the field that differs.
void ExpectStored(const SerialSettings& expected) {
    const SerialSettings stored = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(stored.portIndex, expected.portIndex);
    EXPECT_EQ(stored.baudIndex, expected.baudIndex);
    EXPECT_EQ(stored.dataBitsIndex, expected.dataBitsIndex);
    EXPECT_EQ(stored.stopBitsIndex, expected.stopBitsIndex);
    EXPECT_EQ(stored.parityIndex, expected.parityIndex);
    EXPECT_EQ(stored.flowControlIndex, expected.flowControlIndex);
}

// An ASSERT in a void helper only returns from the helper; the test goes on after a failed write.
void WriteSettings(const QString& path, const QByteArray& bytes) {
    ASSERT_TRUE(StandIn::WriteFile(path, bytes));
}

// The stored numbers are positions in the lists, not values. The page shows these as port 3, 9600,
// 8, 2, ODD and XON/XOFF.
const QByteArray kStored =
    "[ComStatus]\nPort=2\nBaud=3\nCharacter=0\nStopBit=2\nParity=1\nProtocol=1\n"
    "[OtherSet]\nDefaultpath=/srv/survey\n";

class ComSettingUiTest : public ::testing::Test {
protected:
    ScopedCurrentDir m_currentDir;  // no COM_LANGUAGE.ini unless a test writes one
    // The settings file of this test alone.
    ScopedSettingsFile m_settings;
    // Scripted answers for the chooser and questions; it records the messages, questions and
    // chooser start folders the code produced.
    ScriptedDesktop m_desktop;
};

}  // namespace

// ---- the page ----

TEST_F(ComSettingUiTest, PageCreatesTheKeysAndShowsTheDefaults) {
    // With no settings file, building the page creates both sections and shows no message.
    CComSettingPage page(m_desktop);
    EXPECT_TRUE(m_desktop.messages.isEmpty());
    const QByteArray file = ReadFileBytes(m_settings.Path());
    EXPECT_TRUE(file.contains("[ComStatus]"));
    EXPECT_TRUE(file.contains("[OtherSet]"));
    EXPECT_EQ(ShownTexts(page.Lists()), QStringList({"1", "1200", "7", "1", "NONE", "NONE"}));
    // With no default path stored, the box shows the home folder, and it cannot be typed into.
    EXPECT_EQ(Find<QLineEdit>(page, "defaultPathEdit")->text(), QDir::homePath());
    EXPECT_TRUE(Find<QLineEdit>(page, "defaultPathEdit")->isReadOnly());
}

TEST_F(ComSettingUiTest, PageShowsWhatIsStoredAndTheTexts) {
    WriteSettings(m_settings.Path(), kStored);
    // COM_LANGUAGE.ini in the current folder gives the texts. A label with no key in it, such as
    // Baud, keeps its own text.
    m_currentDir.WriteFile(QStringLiteral("COM_LANGUAGE.ini"),
                           "[ComSetting]\nComPort=Port no.\nComTest=Test it\nComSetting=Line\n"
                           "[OtherSetting]\nDefaultSavePath=Save into\nBrowse=Choose...\n");
    CComSettingPage page(m_desktop);
    EXPECT_EQ(ShownTexts(page.Lists()), QStringList({"3", "9600", "8", "2", "ODD", "XON/XOFF"}));
    EXPECT_EQ(Find<QLineEdit>(page, "defaultPathEdit")->text(), QStringLiteral("/srv/survey"));
    EXPECT_EQ(Find<QLabel>(page, "portLabel")->text(), QStringLiteral("Port no."));
    EXPECT_EQ(Find<QLabel>(page, "baudLabel")->text(), QStringLiteral("Baud"));
    EXPECT_EQ(Find<QGroupBox>(page, "comSettingGroup")->title(), QStringLiteral("Line"));
    EXPECT_EQ(Find<QPushButton>(page, "comTestButton")->text(), QStringLiteral("Test it"));
    EXPECT_EQ(Find<QLabel>(page, "defaultPathLabel")->text(), QStringLiteral("Save into"));
    EXPECT_EQ(Find<QPushButton>(page, "browseButton")->text(), QStringLiteral("Choose..."));
    EXPECT_EQ(ReadFileBytes(m_settings.Path()), kStored);  // creating existing keys changes nothing
}

// Each list, the entry chosen, and the value that must be stored at once.
struct ListRow {
    const char* list;
    int position;
    int SerialSettings::*field;
    QByteArray line;
};

// Lets gtest name a failing case by its list.
void PrintTo(const ListRow& c, std::ostream* os) {
    *os << c.list;
}

class PageListTest : public ComSettingUiTest, public ::testing::WithParamInterface<ListRow> {};

// Home goes to position 0 and each Down moves one further, so position 7 takes seven presses. The
// change must be in the store and in the file with no OK pressed.
TEST_P(PageListTest, StoresEachChangeAtOnce) {
    const ListRow& row = GetParam();
    CComSettingPage page(m_desktop);
    page.show();
    QComboBox* list = Find<QComboBox>(page, row.list);
    list->setFocus();
    // Choose with the keyboard, as a user scrolling a closed list does.
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < row.position; ++i) {
        QTest::keyClick(list, Qt::Key_Down);
    }
    ASSERT_EQ(list->currentIndex(), row.position);
    EXPECT_EQ(SettingsStore::LoadSerialSettings().*row.field, row.position);
    EXPECT_TRUE(ReadFileBytes(m_settings.Path()).contains(row.line));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

// Each case is named after its list; the port list's position 7 is written as Port=7.
INSTANTIATE_TEST_SUITE_P(
    Lists, PageListTest,
    ::testing::Values(ListRow{"portList", 7, &SerialSettings::portIndex, "Port=7\n"},
                      ListRow{"baudList", 4, &SerialSettings::baudIndex, "Baud=4\n"},
                      ListRow{"characterList", 0, &SerialSettings::dataBitsIndex, "Character=0\n"},
                      ListRow{"stopBitList", 1, &SerialSettings::stopBitsIndex, "StopBit=1\n"},
                      ListRow{"parityList", 2, &SerialSettings::parityIndex, "Parity=2\n"},
                      ListRow{"protocolList", 1, &SerialSettings::flowControlIndex,
                              "Protocol=1\n"}),
    [](const auto& test) { return std::string(test.param.list); });

// The config path lies inside "plain", which is a file, so no settings file can be made there. The
// page says so once, then shows the defaults.
TEST_F(ComSettingUiTest, PageThatCannotStoreSaysSoAndKeepsTheChoice) {
    QTemporaryDir dir;
    ASSERT_TRUE(StandIn::WriteFile(dir.filePath(QStringLiteral("plain")), "x"));
    qputenv("VELLCOMM_CONFIG", dir.filePath(QStringLiteral("plain/VellComm.conf")).toLocal8Bit());
    CComSettingPage page(m_desktop);
    ASSERT_EQ(m_desktop.messages.size(), 1);
    EXPECT_TRUE(m_desktop.messages.first().text.startsWith("Create regedit1 key failed!\n"));
    EXPECT_EQ(ShownTexts(page.Lists()), QStringList({"1", "1200", "7", "1", "NONE", "NONE"}));
    EXPECT_EQ(Find<QLineEdit>(page, "defaultPathEdit")->text(), QDir::homePath());

    m_desktop.messages.clear();
    // The store fails again: the message is shown, the list keeps 9600, and the stored baud stays
    // 0.
    page.Lists()->BaudList()->setCurrentIndex(3);
    EXPECT_EQ(m_desktop.MessageTexts(), QStringList{"Save Com set failed"});
    EXPECT_EQ(page.Lists()->BaudList()->currentText(), QStringLiteral("9600"));
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 0);
}

// The store opens but its file cannot be replaced: the message is shown, and the box shows the
// chosen folder all the same.
TEST_F(ComSettingUiTest, BrowseThatCannotStoreSaysSoAndShowsTheChosenFolder) {
    UnwritableSettingsFile store("[ComStatus]\nPort=1\n[OtherSet]\nDefaultpath=/srv/survey\n");
    CComSettingPage page(m_desktop);
    ASSERT_TRUE(m_desktop.messages.isEmpty());
    // The next folder chooser returns this folder.
    m_desktop.folderAnswers << QStringLiteral("/data/elsewhere");
    QTest::mouseClick(Find<QPushButton>(page, "browseButton"), Qt::LeftButton);
    EXPECT_EQ(m_desktop.MessageTexts(), QStringList{"Serial Port Write Failed"});
    EXPECT_EQ(Find<QLineEdit>(page, "defaultPathEdit")->text(), QStringLiteral("/data/elsewhere"));
    // The store still holds the old folder.
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QStringLiteral("/srv/survey"));
}

TEST_F(ComSettingUiTest, BrowseStoresAndShowsTheChosenFolder) {
    SettingsStore::CreateSettingsKeys();
    // The stored folder exists, so the chooser starts there.
    ASSERT_TRUE(SettingsStore::SaveDefaultPath(m_currentDir.Path()).Ok());
    CComSettingPage page(m_desktop);
    m_desktop.folderAnswers << QStringLiteral("/data/Survey 2024");
    QTest::mouseClick(Find<QPushButton>(page, "browseButton"), Qt::LeftButton);
    // The chooser starts at the folder shown.
    EXPECT_EQ(m_desktop.folderRoots, QStringList{m_currentDir.Path()});
    EXPECT_EQ(Find<QLineEdit>(page, "defaultPathEdit")->text(),
              QStringLiteral("/data/Survey 2024"));
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QStringLiteral("/data/Survey 2024"));

    // Cancelled: nothing changes. A folder that is not there starts the chooser at home.
    QTest::mouseClick(Find<QPushButton>(page, "browseButton"), Qt::LeftButton);
    // With no answer queued, the chooser is cancelled. "/data/Survey 2024" is not on disk, so this
    // second chooser started at home. value(1) gives an empty string rather than failing if there
    // was no second chooser.
    EXPECT_EQ(m_desktop.folderRoots.value(1), QDir::homePath());
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QStringLiteral("/data/Survey 2024"));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

// What the port parameter dialog stores while the page is out of view shows once it is back.
TEST_F(ComSettingUiTest, PageShowsTheStoredValuesEachTimeItIsShown) {
    CComSettingPage page(m_desktop);
    page.show();
    // Stored as the dialog would store it, while the page is open. Hiding and showing the page
    // makes it read the store again, and baud position 4 shows as 19200.
    SerialSettings changed = SettingsStore::LoadSerialSettings();
    changed.baudIndex = 4;
    changed.portIndex = 2;
    ASSERT_TRUE(SettingsStore::SaveSerialSettings(changed).Ok());
    page.hide();
    page.show();
    EXPECT_EQ(page.Lists()->BaudList()->currentText(), QStringLiteral("19200"));
    EXPECT_EQ(page.Lists()->PortList()->currentIndex(), 2);
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

// Return in a list acts as Browse: one chooser, and its answer is stored. Escape, on the list or
// on the page, closes nothing, stores nothing and opens no chooser.
TEST_F(ComSettingUiTest, EnterOnThePageIsBrowseAndEscapeDoesNothing) {
    CComSettingPage page(m_desktop);
    page.show();
    QComboBox* list = page.Lists()->ParityList();
    list->setFocus();
    m_desktop.folderAnswers << QStringLiteral("/mnt/field");
    QTest::keyClick(list, Qt::Key_Return);
    EXPECT_EQ(m_desktop.folderRoots.size(), 1);
    EXPECT_EQ(SettingsStore::LoadDefaultPath(), QStringLiteral("/mnt/field"));

    const QByteArray before = ReadFileBytes(m_settings.Path());
    QTest::keyClick(list, Qt::Key_Escape);
    QTest::keyClick(&page, Qt::Key_Escape);
    EXPECT_TRUE(page.isVisible());
    EXPECT_EQ(ReadFileBytes(m_settings.Path()), before);
    EXPECT_EQ(m_desktop.folderRoots.size(), 1);
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

// The page is activated so that focus moves on Tab. Thirteen presses pass the thirteen widgets and
// come back to portList.
TEST_F(ComSettingUiTest, TabWalksThePageAsItReads) {
    CComSettingPage page(m_desktop);
    page.resize(900, 600);
    page.show();
    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&page));
    page.Lists()->PortList()->setFocus();
    QStringList walked{QApplication::focusWidget()->objectName()};
    for (int step = 0; step < 13; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        walked << QApplication::focusWidget()->objectName();
    }
    // Left to right, top to bottom, and round to the start again.
    EXPECT_EQ(walked,
              QStringList({"portList", "baudList", "characterList", "stopBitList", "parityList",
                           "protocolList", "detectedPortList", "comTestButton", "diagnoseButton",
                           "defaultPathEdit", "browseButton", "coordinateSystemEdit",
                           "chooseSystemButton", "portList"}));
}

TEST_F(ComSettingUiTest, PagePortTestUsesWhatIsStored) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({}));
    WriteSettings(m_settings.Path(), "[Ports]\nCOM1=" + standIn.DevicePath().toLocal8Bit() +
                                         "\nCOM3=/nonexistent/tty\n");
    CComSettingPage page(m_desktop);
    QPushButton* test = Find<QPushButton>(page, "comTestButton");
    QTest::mouseClick(test, Qt::LeftButton);
    // The test runs off the window's thread: the button waits disabled meanwhile.
    EXPECT_FALSE(test->isEnabled());
    // Events are processed for up to 5 seconds, which lets the answer from the other thread
    // arrive.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    EXPECT_TRUE(test->isEnabled());
    EXPECT_EQ(m_desktop.MessageTexts(), QStringList{"OK"});
    EXPECT_EQ(m_desktop.messages.first().icon, Desktop::Icon::None);

    // Choosing COM3 on the page stores it at once, so the next test tests COM3; the device line
    // shows the reason too.
    m_desktop.messages.clear();
    // Position 2 is COM3.
    page.Lists()->PortList()->setCurrentIndex(2);
    QTest::mouseClick(test, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    ASSERT_EQ(m_desktop.messages.size(), 1);
    const QString text = m_desktop.messages.first().text;
    EXPECT_TRUE(text.startsWith("COM3 doesn't exist or be\nopened by another program!\n\n"));
    EXPECT_EQ(m_desktop.messages.first().icon, Desktop::Icon::Exclamation);
    // The message is a headline, the reason and the advice, each after a blank line; section 1 is
    // the reason.
    const QString reason = text.section(QStringLiteral("\n\n"), 1, 1);
    EXPECT_TRUE(Find<QLabel>(page, "portDeviceLabel")->text().endsWith(reason));
    // Below the reason, what was tested and what to do.
    EXPECT_TRUE(text.endsWith(
        QStringLiteral("\n\nNothing was sent to the instrument on COM3 (/nonexistent/tty): the "
                       "port did not open. Choose the port the cable is plugged into (the "
                       "detected ports list shows them) and test again.")))
        << text.toStdString();
}

// A real box runs its own event loop, so a timer firing every 10 ms looks for the modal box. It
// reads the text and title, saves a picture if VELLCOMM_SCREENSHOT_DIR is set, and accepts the box
// to close it.
TEST_F(ComSettingUiTest, ComTestWithTheRealDesktopShowsAnOkBox) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({}));
    ASSERT_TRUE(StandIn::MapPort(1, standIn.DevicePath()));
    QtDesktop desktop;
    CComSettingPage page(desktop);
    page.show();
    QString shown;
    QString caption;
    // The box comes once the test, off the window's thread, has its answer.
    QTimer watch;
    watch.setInterval(10);
    // The page is the context, so the connection ends with the page.
    QObject::connect(&watch, &QTimer::timeout, &page, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr) {
            return;
        }
        watch.stop();
        shown = box->text();
        caption = box->windowTitle();
        const QString folder = qEnvironmentVariable("VELLCOMM_SCREENSHOT_DIR");
        if (!folder.isEmpty()) {
            box->grab().save(folder + QStringLiteral("/comtest-ok-box.png"));
        }
        box->accept();
    });
    watch.start();
    QTest::mouseClick(Find<QPushButton>(page, "comTestButton"), Qt::LeftButton);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shown.isEmpty(); }, 5000));
    EXPECT_EQ(shown, QStringLiteral("OK"));
    EXPECT_EQ(caption, Desktop::ApplicationTitle());
}

// Each entry's tooltip says where its device comes from and whether it is there. The label adds ",
// present now" for the port chosen (position 0 at first) when its device exists.
TEST_F(ComSettingUiTest, PortListSaysWhichDeviceEachPortIs) {
    WriteSettings(m_settings.Path(), "[Ports]\nCOM1=/dev/null\nCOM2=/nonexistent/tty\n");
    CComSettingPage page(m_desktop);
    QComboBox* ports = page.Lists()->PortList();
    EXPECT_EQ(ports->itemData(0, Qt::ToolTipRole).toString(),
              QStringLiteral("COM1: /dev/null (settings file)"));
    EXPECT_EQ(ports->itemData(1, Qt::ToolTipRole).toString(),
              QStringLiteral("COM2: /nonexistent/tty (settings file, not present)"));
    EXPECT_TRUE(
        ports->itemData(7, Qt::ToolTipRole).toString().startsWith(QStringLiteral("COM8: ")));
    QLabel* device = Find<QLabel>(page, "portDeviceLabel");
    EXPECT_EQ(device->text(), QStringLiteral("COM1: /dev/null (settings file), present now"));
    ports->setCurrentIndex(1);
    EXPECT_EQ(device->text(),
              QStringLiteral("COM2: /nonexistent/tty (settings file, not present)"));

    // The mapping is read again when the list drops down.
    WriteSettings(m_settings.Path(), "[Ports]\nCOM1=/dev/zero\n");
    ports->showPopup();
    EXPECT_EQ(ports->itemData(0, Qt::ToolTipRole).toString(),
              QStringLiteral("COM1: /dev/zero (settings file)"));
    ports->hidePopup();
}

// ---- the detected ports ----

namespace {

// The row of the detected list whose entry names `device`, or -1.
int RowOf(QListWidget* list, const QString& device) {
    for (int row = 0; row < list->count(); ++row) {
        if (list->item(row)->text().startsWith(device + u' ')) {
            return row;
        }
    }
    return -1;
}

// Clicks the middle of the row on the viewport, as a user would.
void ClickRow(QListWidget* list, int row) {
    const QRect rect = list->visualItemRect(list->item(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

}  // namespace

TEST_F(ComSettingUiTest, PickingADetectedPortMapsTheSelectedComAtOnce) {
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    const QString device = pty.SlavePath();
    WriteSettings(m_settings.Path(), kStored + "[Ports]\nCOM1=" + device.toLocal8Bit() + "\n");
    CComSettingPage page(m_desktop);
    page.resize(900, 520);
    page.show();
    auto* list = Find<QListWidget>(page, "detectedPortList");
    // A pseudo-terminal the settings file names is listed beside the detected ports.
    const int row = RowOf(list, device);
    ASSERT_GE(row, 0) << "no entry for " << device.toStdString();
    EXPECT_EQ(list->item(row)->text(), device + QStringLiteral("  pseudo-terminal  \u2192 COM1"));

    // The stored port is COM3 (position 2): picking maps COM3 as well.
    ClickRow(list, row);
    // The entry that maps COM3 is written to the [Ports] section at once.
    EXPECT_EQ(SettingsStore::LoadValue(QStringLiteral("Ports"), QStringLiteral("COM3")).toString(),
              device);
    EXPECT_EQ(list->item(RowOf(list, device))->text(),
              device + QStringLiteral("  pseudo-terminal  \u2192 COM1, COM3"));
    EXPECT_EQ(Find<QLabel>(page, "portDeviceLabel")->text(),
              QStringLiteral("COM3: %1 (settings file), present now").arg(device));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

// A COM number that already has a mapping: clicking asks before it replaces or removes it.
TEST_F(ComSettingUiTest, PickingAsksBeforeItChangesOrRemovesAMapping) {
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    const QString device = pty.SlavePath();
    // Reads COM1's mapping from the store.
    const auto mapping = [] {
        return SettingsStore::LoadValue(QStringLiteral("Ports"), QStringLiteral("COM1")).toString();
    };
    struct Case {
        const char* mapped;  // COM1 before the click; "" is the picked device itself
        const char* answer;
        QString after;
    };
    // Cancel leaves the old device; Map replaces it with the one picked. Picking the device COM1
    // already has offers Keep or Remove mapping.
    const QList<Case> cases = {
        {"/dev/ttyUSB7", "Cancel", "/dev/ttyUSB7"},
        {"/dev/ttyUSB7", "&Map", device},
        {"", "&Keep", device},
        {"", "&Remove mapping", QString()},
    };
    for (const Case& c : cases) {
        // An empty string stands for the picked device, giving COM1 its own device before the
        // click.
        const QByteArray mapped = *c.mapped ? QByteArray(c.mapped) : device.toLocal8Bit();
        // COM2 keeps the pseudo-terminal in the list whatever happens to COM1.
        WriteSettings(m_settings.Path(), "[ComStatus]\nPort=0\n[Ports]\nCOM1=" + mapped +
                                             "\nCOM2=" + device.toLocal8Bit() + "\n");
        m_desktop.questions.clear();
        // The first question the page asks gets this button as its answer.
        m_desktop.askAnswers = {QString::fromLatin1(c.answer)};
        CComSettingPage page(m_desktop);
        page.resize(900, 520);
        page.show();
        auto* list = Find<QListWidget>(page, "detectedPortList");
        const int row = RowOf(list, device);
        ASSERT_GE(row, 0);
        ClickRow(list, row);
        ASSERT_EQ(m_desktop.questions.size(), 1) << c.answer;
        EXPECT_TRUE(m_desktop.questions.first().text.startsWith(
            QStringLiteral("COM1 is mapped to %1.\n").arg(QString::fromLocal8Bit(mapped))));
        EXPECT_EQ(mapping(), c.after) << c.answer;
    }
}

TEST_F(ComSettingUiTest, ListFollowsADeviceThatGoesAway) {
    // Held by pointer so the device can be destroyed halfway through the test.
    auto pty = std::make_unique<PtyPair>();
    ASSERT_TRUE(pty->IsValid());
    const QString device = pty->SlavePath();
    WriteSettings(m_settings.Path(),
                  "[ComStatus]\nPort=0\n[Ports]\nCOM1=" + device.toLocal8Bit() + "\n");
    CComSettingPage page(m_desktop);
    page.show();
    auto* list = Find<QListWidget>(page, "detectedPortList");
    ASSERT_GE(RowOf(list, device), 0);

    pty.reset();  // the device goes away, as an unplugged adapter does
    const QString gone = QStringLiteral("COM1: not present  ") + device;
    // Polls for up to 10 seconds. The device's entry must be gone and an entry must say COM1's
    // device is not present.
    QTRY_VERIFY_WITH_TIMEOUT(
        !list->findItems(gone, Qt::MatchExactly).isEmpty() && RowOf(list, device) < 0, 10000);
    EXPECT_EQ(Find<QLabel>(page, "portDeviceLabel")->text(),
              QStringLiteral("COM1: %1 (settings file, not present)").arg(device));
}

// The loop runs Escape first, then OK. Each run writes the file again, so each dialog starts from
// the same store.
TEST_F(ComSettingUiTest, DialogStoresAPickedPortWithOkOnly) {
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    const QString device = pty.SlavePath();
    const QByteArray stored = kStored + "[Ports]\nCOM1=" + device.toLocal8Bit() + "\n";
    for (const bool ok : {false, true}) {
        WriteSettings(m_settings.Path(), stored);
        CComSetDlg dialog(m_desktop);
        dialog.show();
        auto* list = Find<QListWidget>(dialog, "detectedPortList");
        dialog.Lists()->PortList()->setCurrentIndex(1);
        const int row = RowOf(list, device);
        ASSERT_GE(row, 0);
        ClickRow(list, row);
        // In the dialog the pick is only shown; the label says it is stored with OK.
        EXPECT_EQ(Find<QLabel>(dialog, "portDeviceLabel")->text(),
                  QStringLiteral("COM2: %1 (chosen, stored with OK)").arg(device));
        EXPECT_EQ(ReadFileBytes(m_settings.Path()), stored);  // nothing before OK
        if (ok) {
            QTest::mouseClick(Find<QPushButton>(dialog, "okButton"), Qt::LeftButton);
            // The dialog's position 1 is COM2, so OK stores the device for COM2.
            EXPECT_EQ(PortDevice::ExplicitDevice(2), device);
        } else {
            QTest::keyClick(dialog.Lists()->BaudList(), Qt::Key_Escape);
            EXPECT_EQ(ReadFileBytes(m_settings.Path()), stored);
        }
    }
}

TEST_F(ComSettingUiTest, SaysWhenNoSerialPortIsPresent) {
    CComSettingPage page(m_desktop);
    page.show();
    auto* detected = Find<CDetectedPortList>(page, "detectedPorts");
    auto* noPort = Find<QLabel>(page, "noPortLabel");
    // Whatever this machine has: the message shows exactly when no serial port is listed.
    EXPECT_EQ(noPort->isVisible(), !PortListing::AnySerialPortPresent(detected->Lines()));
    EXPECT_EQ(noPort->text(),
              QStringLiteral("No serial port is present. Plug in the instrument's cable (or its "
                             "USB serial adapter): the port appears in this list by itself."));
}

TEST_F(ComSettingUiTest, ComTestNamesTheProgramWhoseLockFileHoldsThePort) {
    // The lock file has to be written in /var/lock, so the test is skipped where it cannot be.
    if (!QFileInfo(QStringLiteral("/var/lock")).isWritable()) {
        GTEST_SKIP() << "no writable /var/lock";
    }
    PtyPair pty;
    ASSERT_TRUE(pty.IsValid());
    WriteSettings(m_settings.Path(),
                  "[ComStatus]\nPort=0\n[Ports]\nCOM1=" + pty.SlavePath().toLocal8Bit() + "\n");
    QProcess owner;
    // A sleeping process gives a live pid to put in the lock file.
    owner.start(QStringLiteral("sleep"), {QStringLiteral("60")});
    ASSERT_TRUE(owner.waitForStarted());
    // The lock file is named LCK.. and the device path without "/dev/", with any further slashes
    // as underscores; /dev/pts/3 gives LCK..pts_3.
    const QString lockPath =
        QStringLiteral("/var/lock/LCK..") + pty.SlavePath().mid(5).replace(u'/', u'_');
    {
        QFile lock(lockPath);
        ASSERT_TRUE(lock.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // The pid is written as ten right-justified characters and a newline.
        lock.write(QByteArray::number(owner.processId()).rightJustified(10) + '\n');
    }
    const qint64 pid = owner.processId();
    CComSettingPage page(m_desktop);
    QTest::mouseClick(Find<QPushButton>(page, "comTestButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    // The message has come, so the lock and the process can go before the text is checked.
    QFile::remove(lockPath);
    owner.kill();
    owner.waitForFinished();
    // The reason names the device, the pid, the program's name and the lock file.
    EXPECT_EQ(m_desktop.MessageTexts(),
              QStringList{QStringLiteral("COM1 doesn't exist or be\nopened by another program!\n\n"
                                         "%1 is held by another program. In use by process %2 "
                                         "(sleep): %3\nClose that program and try again.\n\n"
                                         "Nothing was sent to the instrument on COM1 (%1): the "
                                         "port did not open. Choose the port the cable is "
                                         "plugged into (the detected ports list shows them) and "
                                         "test again.")
                              .arg(pty.SlavePath())
                              .arg(pid)
                              .arg(lockPath)});
}

// ---- the dialog ----

TEST_F(ComSettingUiTest, DialogShowsTheDefaultsWithoutKeys) {
    // No keys were made, so the dialog shows the defaults and says nothing.
    CComSetDlg dialog(m_desktop);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Comm set"));
    EXPECT_EQ(ShownTexts(dialog.Lists()), QStringList({"1", "1200", "7", "1", "NONE", "NONE"}));
    EXPECT_TRUE(m_desktop.messages.isEmpty());
    QStringList buttons;
    for (const QPushButton* button : dialog.findChildren<QPushButton*>()) {
        buttons << button->text();
    }
    // Sorted so the check does not depend on the layout order.
    buttons.sort();
    EXPECT_EQ(buttons, QStringList({"ComTest", "Diagnose...", "OK"}));  // no Cancel
}

TEST_F(ComSettingUiTest, DialogStoresOnOkOnly) {
    WriteSettings(m_settings.Path(), kStored);
    CComSetDlg dialog(m_desktop);
    dialog.show();
    EXPECT_EQ(ShownTexts(dialog.Lists()), QStringList({"3", "9600", "8", "2", "ODD", "XON/XOFF"}));
    dialog.Lists()->PortList()->setCurrentIndex(4);
    dialog.Lists()->BaudList()->setCurrentIndex(5);
    dialog.Lists()->CharacterList()->setCurrentIndex(1);
    dialog.Lists()->StopBitList()->setCurrentIndex(0);
    dialog.Lists()->ParityList()->setCurrentIndex(2);
    dialog.Lists()->ProtocolList()->setCurrentIndex(0);
    // Changes in the dialog stay there until OK.
    EXPECT_EQ(ReadFileBytes(m_settings.Path()), kStored);  // nothing before OK

    QTest::mouseClick(Find<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_FALSE(dialog.isVisible());
    SerialSettings expected;
    expected.portIndex = 4;
    expected.baudIndex = 5;
    expected.dataBitsIndex = 1;
    expected.stopBitsIndex = 0;
    expected.parityIndex = 2;
    expected.flowControlIndex = 0;
    ExpectStored(expected);
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

TEST_F(ComSettingUiTest, DialogEnterIsOk) {
    SettingsStore::CreateSettingsKeys();
    CComSetDlg dialog(m_desktop);
    dialog.show();
    // Baud is changed first, so the stored 6 shows that Return stored the change and closed the
    // dialog.
    dialog.Lists()->BaudList()->setCurrentIndex(6);
    dialog.Lists()->BaudList()->setFocus();
    QTest::keyClick(dialog.Lists()->BaudList(), Qt::Key_Return);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 6);
}

// A way of closing the dialog without OK: Escape when escape is set, otherwise the close box.
struct DismissRow {
    const char* name;
    bool escape;
};

void PrintTo(const DismissRow& c, std::ostream* os) {
    *os << c.name;
}

class DialogDismissTest : public ComSettingUiTest,
                          public ::testing::WithParamInterface<DismissRow> {};

TEST_P(DialogDismissTest, StoresNothing) {
    WriteSettings(m_settings.Path(), kStored);
    CComSetDlg dialog(m_desktop);
    dialog.show();
    dialog.Lists()->PortList()->setCurrentIndex(0);
    dialog.Lists()->BaudList()->setCurrentIndex(6);
    if (GetParam().escape) {
        QTest::keyClick(dialog.Lists()->BaudList(), Qt::Key_Escape);
    } else {
        dialog.close();  // the close box
    }
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // A rejected dialog leaves the file byte for byte as it was.
    EXPECT_EQ(ReadFileBytes(m_settings.Path()), kStored);
    EXPECT_TRUE(m_desktop.messages.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Ways, DialogDismissTest,
                         ::testing::Values(DismissRow{"Escape", true},
                                           DismissRow{"CloseBox", false}),
                         [](const auto& test) { return std::string(test.param.name); });

TEST_F(ComSettingUiTest, DialogStaysOpenWhenTheKeyCannotBeOpened) {
    // The keys are missing, so OK cannot store. It says so and leaves the dialog open with the
    // stored baud still 0.
    CComSetDlg dialog(m_desktop);  // the keys were never created
    dialog.show();
    dialog.Lists()->BaudList()->setCurrentIndex(2);
    QTest::mouseClick(Find<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(m_desktop.MessageTexts(), QStringList{"Save Com set failed"});
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(SettingsStore::LoadSerialSettings().baudIndex, 0);
    // The dialog is still open at the end, so it is closed by hand.
    dialog.close();
}

TEST_F(ComSettingUiTest, DialogKeepsStoredValuesOfListsWithoutSelection) {
    // No list entry is at Port=9 or Baud=8, so those two lists show no selection.
    WriteSettings(m_settings.Path(), "[ComStatus]\nPort=9\nBaud=8\nCharacter=1\n");
    CComSetDlg dialog(m_desktop);
    dialog.show();
    EXPECT_EQ(dialog.Lists()->PortList()->currentIndex(), -1);
    EXPECT_EQ(dialog.Lists()->BaudList()->currentIndex(), -1);
    dialog.Lists()->ParityList()->setCurrentIndex(1);
    // For a list with no selection, OK writes back the value that was stored, not -1.
    QTest::mouseClick(Find<QPushButton>(dialog, "okButton"), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    const SerialSettings stored = SettingsStore::LoadSerialSettings();
    EXPECT_EQ(stored.portIndex, 9);
    EXPECT_EQ(stored.baudIndex, 8);
    EXPECT_EQ(stored.parityIndex, 1);
}

TEST_F(ComSettingUiTest, DialogPortTestUsesTheValuesShown) {
    StandIn standIn;
    ASSERT_TRUE(standIn.Start({}));
    WriteSettings(m_settings.Path(),
                  "[ComStatus]\nPort=2\n[Ports]\nCOM1=" + standIn.DevicePath().toLocal8Bit() +
                      "\nCOM3=/nonexistent/tty\n");
    CComSetDlg dialog(m_desktop);
    dialog.show();
    // The test uses COM1 as shown, not COM3 as stored; only COM1 has a device, so the answer is
    // OK.
    dialog.Lists()->PortList()->setCurrentIndex(0);  // COM1 shown, COM3 stored
    QTest::mouseClick(Find<QPushButton>(dialog, "comTestButton"), Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_desktop.messages.isEmpty(); }, 5000));
    EXPECT_EQ(m_desktop.MessageTexts(), QStringList{"OK"});
    // The dialog stays open after the test.
    EXPECT_TRUE(dialog.isVisible());
    dialog.close();
}
