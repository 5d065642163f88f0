// vellcomm-screenshots OUTPUT_DIR: grabs the main window on each tab and every dialog into PNG
// files, using the interface texts of the current directory. Runs headless (offscreen).
#include <QApplication>
#include <QDir>
#include <QTabWidget>
#include <QTimer>

#include <cstdio>

#include "app/CAboutDlg.h"
#include "app/CDUNEView.h"
#include "app/CMainFrame.h"
#include "platform/ui/QtDesktop.h"
#include "settings/ui/CComSetDlg.h"

namespace {

bool Save(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

}  // namespace

bool SavePlanShots(CMainFrame& frame, const QString& folder);

int main(int argc, char* argv[]) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(folder);

    QtDesktop desktop;
    CMainFrame frame(desktop);
    bool ok = Save(frame, folder, QStringLiteral("main-data-page"));
    frame.View()->TabControl()->setCurrentIndex(1);
    ok &= Save(frame, folder, QStringLiteral("main-setting-page"));
    ok &= SavePlanShots(frame, folder);

    CComSetDlg commSet(desktop);
    ok &= Save(commSet, folder, QStringLiteral("comm-set"));
    commSet.close();

    CAboutDlg about;
    ok &= Save(about, folder, QStringLiteral("about"));
    return ok ? 0 : 1;
}
