// vellcomm-screenshots OUTPUT_DIR (absolute or relative): grabs the main window on each tab and
// every dialog into PNG files, using the interface texts of the current directory. Runs headless
// (offscreen).
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QPainter>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "ShotSupport.h"
#include "app/CAboutDlg.h"
#include "app/CMainFrame.h"
#include "app/MainView.h"
#include "codes/ui/CCodeTableDlg.h"
#include "grid/GridModel.h"
#include "platform/ui/QtDesktop.h"
#include "settings/ui/CComSetDlg.h"
#include "settings/ui/CComSettingPage.h"
#include "transfer/ui/CDataPage.h"

namespace {

// Real message boxes and questions; the file chooser answers with a fixed file, and the
// desktop pretends to open what it is given.
class ShotDesktop final : public Desktop {
public:
    explicit ShotDesktop(QString saveAnswer) : m_saveAnswer(std::move(saveAnswer)) {}
    void ShowMessage(const QString& text, Icon icon, const QString& caption) override {
        m_qt.ShowMessage(text, icon, caption);
    }
    int Ask(const QString& text, const QStringList& answers, Icon icon,
            const QString& caption) override {
        return m_qt.Ask(text, answers, icon, caption);
    }
    QString ChooseSaveFile(const FileDialogRequest&) override { return m_saveAnswer; }
    QString ChooseOpenFile(const FileDialogRequest&) override { return {}; }
    QString ChooseFolder(const QString&) override { return {}; }
    bool OpenWithAssociatedProgram(const QString&) override { return true; }
    bool StartFirstProgramOnPath(const QStringList&) override { return true; }

private:
    QtDesktop m_qt;
    QString m_saveAnswer;
};

// A station and eleven points measured from it, one typed by hand.
void FillSurvey(GridModel& grid) {
    const QStringList station = {"C", "1", "STN", "1000.000", "2000.000", "50.000", "1.500"};
    for (int col = 1; col <= 7; ++col) {
        grid.SetTextMatrix(1, col, station.at(col - 1));
    }
    for (int i = 0; i < 11; ++i) {
        const int row = i + 2;
        const QStringList cells = {"E",
                                   QString::number(row),
                                   "",
                                   QStringLiteral("%1.0000").arg(i * 30),
                                   "90.0000",
                                   "1.500",
                                   QStringLiteral("%1.000").arg(20 + i * 4)};
        for (int col = 1; col <= 7; ++col) {
            grid.SetTextMatrix(row, col, cells.at(col - 1));
        }
    }
}

// The window with the modal widget that is up drawn over its middle, as the screen shows them.
bool SaveWithModal(QWidget& window, const QString& folder, const QString& name) {
    QWidget* modal = QApplication::activeModalWidget();
    if (modal == nullptr) {
        std::printf("FAILED %s: no dialog\n", qPrintable(name));
        return false;
    }
    QPixmap shot = window.grab();
    const QPixmap box = modal->grab();
    {
        QPainter painter(&shot);
        const QPoint at((shot.width() - box.width()) / 2, (shot.height() - box.height()) / 2);
        painter.fillRect(QRect(at, box.size()).adjusted(-1, -1, 1, 1), Qt::darkGray);
        painter.drawPixmap(at, box);
    }
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// The question before an edited grid is cleared, and the status bar after a DXF export.
bool SaveEverydayShots(const QString& folder) {
    ShotDesktop desktop(QDir(folder).filePath(QStringLiteral("survey.dxf")));
    CMainFrame frame(desktop);
    frame.show();
    CDataPage* page = frame.View()->DataPage();
    FillSurvey(page->Grid());
    page->Grid().setData(page->Grid().index(12, 3), QStringLiteral("CURB"));  // typed by hand
    bool ok = false;
    QTimer::singleShot(100, &frame, [&] {
        ok = SaveWithModal(frame, folder, QStringLiteral("discard-question"));
        QApplication::activeModalWidget()->close();  // Cancel: the grid stays
    });
    page->OnClear();

    QTimer::singleShot(100, &frame, [&] {
        QWidget* dialog = QApplication::activeModalWidget();
        dialog->findChild<QComboBox*>(QStringLiteral("layoutList"))->setCurrentIndex(5);
        dialog->findChild<QPushButton*>(QStringLiteral("browseButton"))->click();
        dialog->findChild<QPushButton*>(QStringLiteral("okButton"))->click();
    });
    page->ExportCoordinates();
    QApplication::processEvents();
    ok &= SaveShot(frame, folder, QStringLiteral("export-status"));
    return ok;
}

}  // namespace

bool SavePlanShots(CMainFrame& frame, const QString& folder);
bool SaveChecksShots(CMainFrame& frame, const QString& folder);
bool SaveDiagnosisShots(const QString& folder);
bool SaveGeoShots(CMainFrame& frame, Desktop& desktop, const QString& folder);
bool SaveDocumentShots(const QString& folder);

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    // Absolute: the export dialog takes a chosen file only with a full path, and would stop on
    // its "choose a path" message with a relative one.
    const QString folder =
        QDir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".")).absolutePath();
    QDir().mkpath(folder);

    QtDesktop desktop;
    CMainFrame frame(desktop);
    bool ok = SaveShot(frame, folder, QStringLiteral("main-data-page"));
    frame.View()->TabControl()->setCurrentIndex(1);
    ok &= SaveShot(frame, folder, QStringLiteral("main-setting-page"));
    // The Plan tab before anything is in the grid: it says what to do.
    frame.View()->TabControl()->setCurrentIndex(2);
    ok &= SaveShot(frame, folder, QStringLiteral("plan-empty"));
    ok &= SavePlanShots(frame, folder);
    ok &= SaveChecksShots(frame, folder);

    CComSetDlg commSet(desktop);
    ok &= SaveShot(commSet, folder, QStringLiteral("comm-set"));
    commSet.close();

    // The setting page alone, at the size it has in the window.
    CComSettingPage settingPage(desktop);
    settingPage.resize(760, 520);
    ok &= SaveShot(settingPage, folder, QStringLiteral("com-setting-page"));

    CCodeTableDlg codes(desktop, QCoreApplication::applicationDirPath());
    codes.resize(720, 520);
    ok &= SaveShot(codes, folder, QStringLiteral("code-table-dialog"));

    CAboutDlg about;
    ok &= SaveShot(about, folder, QStringLiteral("about"));
    ok &= SaveEverydayShots(folder);
    ok &= SaveDiagnosisShots(folder);
    ok &= SaveGeoShots(frame, desktop, folder);
    ok &= SaveDocumentShots(folder);
    return ok ? 0 : 1;
}
