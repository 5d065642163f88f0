// The pictures of the grid as a document: the first start, the File menu with recent files, and
// the title with its modified mark. The title bar is the desktop's: run under a window manager
// with QT_QPA_PLATFORM=xcb for it (the README says how); offscreen, the window alone is saved.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <cstdio>

#include "app/CMainFrame.h"
#include "app/MainView.h"
#include "grid/GridModel.h"
#include "platform/ui/QtDesktop.h"
#include "transfer/ui/CDataPage.h"

namespace {

bool SavePixmap(const QPixmap& shot, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = shot.save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

bool UnderWindowManager() {
    return QGuiApplication::platformName() == QStringLiteral("xcb");
}

// The window as the screen shows it: with the desktop's frame and title when there is one.
QPixmap Shoot(QWidget& window) {
    window.show();
    window.raise();
    window.activateWindow();
    QTest::qWait(UnderWindowManager() ? 800 : 50);
    if (UnderWindowManager()) {
        const QRect frame = window.frameGeometry();
        return window.screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    }
    return window.grab();
}

QString WriteSurvey(const QString& folder, const QString& name) {
    QString path = QDir(folder).filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write(
            "C,1,STN,1000.000,2000.000,50.000,1.500\r\n"
            "E,2,,0.0000,90.0000,1.500,20.000\r\n"
            "E,3,TREE,30.0000,90.0000,1.500,24.000\r\n"
            "E,4,CURB,60.0000,90.0000,1.500,28.000\r\n");
    }
    return path;
}

}  // namespace

bool SaveDocumentShots(const QString& folder) {
    // Short paths for the recent files the menu shows.
    const QString files = QDir::temp().filePath(QStringLiteral("surveys"));
    QDir().mkpath(files);
    QtDesktop desktop;
    bool ok = true;
    {
        CMainFrame frame(desktop);
        ok &= SavePixmap(Shoot(frame), folder, QStringLiteral("first-start"));
    }

    CMainFrame frame(desktop);
    for (const char* name : {"site-b.raw", "boundary.txt", "survey.txt"}) {
        frame.OpenFile(WriteSurvey(files, QString::fromLatin1(name)));
    }
    CDataPage* page = frame.View()->DataPage();
    page->Grid().setData(page->Grid().index(2, 3), QStringLiteral("HEDGE"));  // typed by hand
    ok &= SavePixmap(Shoot(frame), folder, QStringLiteral("modified-title"));

    // The File menu open under its title, drawn over the window.
    QMenu* fileMenu = frame.findChild<QMenu*>(QStringLiteral("fileMenu"));
    QMenuBar* bar = frame.menuBar();
    const QRect title = bar->actionGeometry(fileMenu->menuAction());
    fileMenu->popup(bar->mapToGlobal(title.bottomLeft()));
    QMenu* recent = frame.RecentFilesMenu();
    recent->popup(fileMenu->mapToGlobal(fileMenu->actionGeometry(recent->menuAction()).topRight()));
    QTest::qWait(100);
    QPixmap shot = frame.grab();
    {
        QPainter painter(&shot);
        for (QMenu* menu : {fileMenu, recent}) {
            painter.drawPixmap(frame.mapFromGlobal(menu->mapToGlobal(QPoint(0, 0))), menu->grab());
        }
    }
    recent->close();
    fileMenu->close();
    ok &= SavePixmap(shot, folder, QStringLiteral("file-menu"));
    page->Grid().EditState().MarkSaved();  // nothing to ask about on the way out
    QDir(files).removeRecursively();
    return ok;
}
