#include "app/CMainFrame.h"

#include <QApplication>
#include <QMenuBar>

#include "app/AppResources.h"
#include "app/CAboutDlg.h"
#include "app/CDUNEView.h"

CMainFrame::CMainFrame(Desktop& desktop, QWidget* parent) : QMainWindow(parent) {
    InitAppResources();
    setObjectName(QStringLiteral("CMainFrame"));
    m_view = new CDUNEView(desktop, this);
    setCentralWidget(m_view);
    BuildMenus();
    setWindowTitle(Caption());
    setWindowIcon(QIcon(QStringLiteral(":/vellcomm.png")));
    resize(860, 560);
}

void CMainFrame::BuildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("File(&F)"));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->addAction(QStringLiteral("Exit(&X)"), this, &QWidget::close)
        ->setObjectName(QStringLiteral("actionExit"));

    QMenu* tool = menuBar()->addMenu(QStringLiteral("Tool(&T)"));
    tool->setObjectName(QStringLiteral("toolMenu"));
    tool->addAction(QStringLiteral("Notepad"), m_view, &CDUNEView::OnToolNotepad)
        ->setObjectName(QStringLiteral("actionNotepad"));
    tool->addAction(QStringLiteral("Calc"), m_view, &CDUNEView::OnToolCalc)
        ->setObjectName(QStringLiteral("actionCalc"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(QStringLiteral("About(&A)..."), this, &CMainFrame::OnAppAbout)
        ->setObjectName(QStringLiteral("actionAbout"));
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.exec();
}
