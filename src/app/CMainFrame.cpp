#include "app/CMainFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QMenuBar>

#include "app/AppResources.h"
#include "app/CAboutDlg.h"
#include "app/CDUNEView.h"
#include "app/MainStatusBar.h"
#include "checks/ui/ChecksPanel.h"
#include "plan/ui/PlanPage.h"
#include "transfer/ui/CDataPage.h"
#include "transfer/ui/CMSFlexGrid.h"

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
    BuildChecksPanel(desktop);
    BuildMenus();
    setWindowTitle(Caption());
    setWindowIcon(QIcon(QStringLiteral(":/vellcomm.png")));
    // At least the classic size, and wide enough for every grid column side by side.
    resize(sizeHint().expandedTo(QSize(860, 560)));
}

// The checks sit under the tabs, so a finding and its rows (or its point in the plan) are in
// view together.
void CMainFrame::BuildChecksPanel(Desktop& desktop) {
    CDataPage* page = m_view->DataPage();
    CMSFlexGrid* grid = page->GridView();
    m_checks = new ChecksPanel(page->Grid(), *grid->selectionModel(), desktop);
    m_checksDock = new QDockWidget(QStringLiteral("Checks"), this);
    m_checksDock->setObjectName(QStringLiteral("checksDock"));
    m_checksDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                              QDockWidget::DockWidgetFloatable);
    m_checksDock->setWidget(m_checks);
    addDockWidget(Qt::BottomDockWidgetArea, m_checksDock);
    auto showChecks = [this] {
        m_view->Plan()->SetMarkedRows(m_checks->MarkedRows());
        m_statusBar->ShowChecks(m_checks->StatusText());
    };
    connect(m_checks, &ChecksPanel::checked, this, showChecks);
    showChecks();
    connect(m_checks, &ChecksPanel::reportWritten, m_statusBar, &MainStatusBar::ShowFileWritten);
    // A finding chosen brings its first row into the grid's view.
    connect(m_checks, &ChecksPanel::rowChosen, grid, [grid](int row) {
        QAbstractItemView* view = grid;  // scrollTo is public on the view's base
        view->scrollTo(grid->model()->index(row - 1, 1));
    });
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
    QAction* checks = m_checksDock->toggleViewAction();
    checks->setObjectName(QStringLiteral("actionChecks"));
    tool->addAction(checks);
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
