#include "app/CMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenuBar>

#include "app/AppResources.h"
#include "app/CAboutDlg.h"
#include "app/CDUNEView.h"
#include "app/MainStatusBar.h"
#include "transfer/ui/CDataPage.h"

CMainFrame::CMainFrame(Desktop& desktop, QWidget* parent) : QMainWindow(parent) {
    InitAppResources();
    setObjectName(QStringLiteral("CMainFrame"));
    m_view = new CDUNEView(desktop, this);
    setCentralWidget(m_view);
    m_statusBar = new MainStatusBar(desktop, this);
    setStatusBar(m_statusBar);
    connect(m_view->DataPage(), &CDataPage::FileWritten, m_statusBar,
            &MainStatusBar::ShowFileWritten);
    connect(m_view->DataPage(), &CDataPage::TransferStatus, m_statusBar,
            &MainStatusBar::ShowTransfer);
    BuildMenus();
    setWindowTitle(Caption());
    setWindowIcon(QIcon(QStringLiteral(":/vellcomm.png")));
    // At least the classic size, and wide enough for every grid column side by side.
    resize(sizeHint().expandedTo(QSize(860, 560)));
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
    tool->addAction(QStringLiteral("Codes..."), m_view, &CDUNEView::OnToolCodes)
        ->setObjectName(QStringLiteral("actionCodes"));

    QMenu* help = menuBar()->addMenu(QStringLiteral("Help(&H)"));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(QStringLiteral("About(&A)..."), this, &CMainFrame::OnAppAbout)
        ->setObjectName(QStringLiteral("actionAbout"));
}

void CMainFrame::OnAppAbout() {
    CAboutDlg about(this);
    about.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!m_view->DataPage()->MayClose()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}
