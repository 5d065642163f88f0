#include <QApplication>

#include "app/CMainFrame.h"
#include "platform/ui/QtDesktop.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The title "VelL_Vavirura930/940" holds a slash, so it cannot name files or folders (Qt
    // builds temporary names from the application name): paths use the short name. No display
    // name either: the desktop would append it to the window caption.
    QApplication::setApplicationName(QStringLiteral("vellcomm"));
    QApplication::setOrganizationName(QStringLiteral("VellSoft"));
    // Lets the desktop match the window to the installed menu entry and its icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.vellsoft.VellComm"));

    QtDesktop desktop;
    CMainFrame frame(desktop);
    frame.show();
    return QApplication::exec();
}
