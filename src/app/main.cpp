#include <QApplication>

#include "app/CMainFrame.h"
#include "platform/ui/QtDesktop.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("VelL_Vavirura930/940"));
    QApplication::setOrganizationName(QStringLiteral("VellSoft"));

    QtDesktop desktop;
    CMainFrame frame(desktop);
    frame.show();
    return QApplication::exec();
}
