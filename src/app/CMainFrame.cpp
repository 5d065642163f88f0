#include "app/CMainFrame.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QMenuBar>
#include <QScrollArea>
#include <QTabWidget>

#include "app/AppResources.h"
#include "app/CAboutDlg.h"
#include "app/MainStatusBar.h"
#include "app/MainView.h"
#include "captions/InterfaceTexts.h"
#include "checks/ui/ChecksPanel.h"
#include "convert/CellMeaning.h"
#include "files/FilePath.h"
#include "files/FileSystem.h"
#include "grid/ui/GridView.h"
#include "plan/ui/PlanPage.h"
#include "platform/ui/ScreenRoom.h"
#include "settings/RecentFiles.h"
#include "transfer/ui/CDataPage.h"

namespace {
constexpr int kChecksHeight = 170;
}  // namespace

CMainFrame::CMainFrame(Desktop& desktop, QWidget* parent)
    : QMainWindow(parent), m_desktop(desktop) {
    InitAppResources();
    setObjectName(QStringLiteral("CMainFrame"));
    m_view = new MainView(desktop, this);
    setCentralWidget(m_view);
    m_statusBar = new MainStatusBar(desktop, this);
    setStatusBar(m_statusBar);
    CDataPage* page = m_view->DataPage();
    connect(page, &CDataPage::FileWritten, m_statusBar, &MainStatusBar::ShowFileWritten);
    connect(page, &CDataPage::TransferStatus, m_statusBar, &MainStatusBar::ShowTransfer);
    connect(m_view->Plan(), &PlanPage::pictureWritten, m_statusBar,
            &MainStatusBar::ShowFileWritten);
    connect(m_view->Plan(), &PlanPage::cursorPosition, m_statusBar,
            &MainStatusBar::ShowCursorPosition);
    // A picture of the plan is offered the grid's file name.
    connect(&page->Document(), &GridDocument::pathChanged, m_view->Plan(),
            [plan = m_view->Plan()](const QString& path) {
                plan->SetPictureName(QFileInfo(path).completeBaseName());
            });
    BuildChecksPanel(desktop);
    BuildMenus();

    connect(&page->Document(), &GridDocument::pathChanged, this, &CMainFrame::UpdateTitle);
    connect(&page->Grid(), &GridModel::unsavedChanged, this, &CMainFrame::UpdateTitle);
    UpdateTitle();

    GridView* grid = page->GridWidget();
    connect(grid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &CMainFrame::ShowCurrentCellMeaning);
    // A new kind letter changes what the row's cells mean.
    connect(&page->Grid(), &QAbstractItemModel::dataChanged, this,
            &CMainFrame::ShowCurrentCellMeaning);
    connect(&page->Grid(), &QAbstractItemModel::modelReset, this,
            &CMainFrame::ShowCurrentCellMeaning);

    setWindowIcon(QIcon(QStringLiteral(":/vellcomm.png")));
    FitToScreen();
}

void CMainFrame::FitToScreen() {
    // At least the classic size, and wide enough for every grid column side by side, unless
    // the screen is smaller: then the grid scrolls instead.
    FitInto(RoomOnScreen(*this));
}

void CMainFrame::FitInto(const QRect& room) {
    ResizeWithin(*this, sizeHint().expandedTo(QSize(860, 560)), room);
    // On a short screen the panel takes a third, leaving the grid the most.
    resizeDocks({m_checksDock}, {std::min(m_checksHeight, height() / 3)}, Qt::Vertical);
}

// The checks sit under the tabs, so a finding and its rows (or its point in the plan) are in
// view together.
void CMainFrame::BuildChecksPanel(Desktop& desktop) {
    CDataPage* page = m_view->DataPage();
    GridView* grid = page->GridWidget();
    m_checks = new ChecksPanel(page->Grid(), *grid->selectionModel(), desktop);
    m_checksDock = new QDockWidget(LookupText(Texts::kChecksTitle), this);
    m_checksDock->setObjectName(QStringLiteral("checksDock"));
    m_checksDock->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                              QDockWidget::DockWidgetFloatable);
    // Its rows scroll rather than setting the window's least size; but it opens, where there is
    // room, tall enough for all of them, with the dock's title bar above.
    QScrollArea* scroll = ScrollWhenCramped(m_checks, QStringLiteral("checksScroll"));
    m_checksDock->setWidget(scroll);
    const int titleBar =
        m_checksDock->minimumSizeHint().height() - scroll->minimumSizeHint().height();
    m_checksHeight = std::max(kChecksHeight, titleBar + m_checks->minimumSizeHint().height());
    addDockWidget(Qt::BottomDockWidgetArea, m_checksDock);
    // The grid and the setting tab keep most of the window; the panel can be dragged taller.
    resizeDocks({m_checksDock}, {m_checksHeight}, Qt::Vertical);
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
    CDataPage* page = m_view->DataPage();
    QMenu* file = menuBar()->addMenu(LookupCaption(Texts::kMenuFile));
    file->setObjectName(QStringLiteral("fileMenu"));
    file->addAction(page->OpenAction());
    file->addAction(page->SaveAction());
    file->addAction(page->SaveAsAction());
    file->addSeparator();
    m_recentFiles = file->addMenu(LookupCaption(Texts::kMenuRecentFiles));
    m_recentFiles->setObjectName(QStringLiteral("recentFilesMenu"));
    connect(m_recentFiles, &QMenu::aboutToShow, this, &CMainFrame::FillRecentFilesMenu);
    FillRecentFilesMenu();
    file->addSeparator();
    file->addAction(LookupCaption(Texts::kMenuCoorExport), page, &CDataPage::ExportCoordinates)
        ->setObjectName(QStringLiteral("actionCoorExport"));
    file->addAction(LookupCaption(Texts::kMenuDaExport), page, &CDataPage::ExportDistanceAngle)
        ->setObjectName(QStringLiteral("actionDaExport"));
    file->addAction(LookupCaption(Texts::kMenuAngleExport), page, &CDataPage::ExportAngles)
        ->setObjectName(QStringLiteral("actionAngleExport"));
    file->addSeparator();
    file->addAction(LookupCaption(Texts::kMenuExit), this, &QWidget::close)
        ->setObjectName(QStringLiteral("actionExit"));
    // The grid's commands work on the data page: show it, whichever tab was in front.
    connect(file, &QMenu::triggered, this, [this](QAction* action) {
        if (action->objectName() != QStringLiteral("actionExit")) {
            m_view->TabControl()->setCurrentWidget(m_view->DataPage());
        }
    });

    QMenu* tool = menuBar()->addMenu(LookupCaption(Texts::kMenuTool));
    tool->setObjectName(QStringLiteral("toolMenu"));
    tool->addAction(LookupCaption(Texts::kMenuNotepad), m_view, &MainView::OnToolNotepad)
        ->setObjectName(QStringLiteral("actionNotepad"));
    tool->addAction(LookupCaption(Texts::kMenuCalc), m_view, &MainView::OnToolCalc)
        ->setObjectName(QStringLiteral("actionCalc"));
    QAction* checks = m_checksDock->toggleViewAction();
    checks->setObjectName(QStringLiteral("actionChecks"));
    tool->addAction(checks);
    tool->addAction(LookupCaption(Texts::kMenuCodes), m_view, &MainView::OnToolCodes)
        ->setObjectName(QStringLiteral("actionCodes"));

    QMenu* help = menuBar()->addMenu(LookupCaption(Texts::kMenuHelp));
    help->setObjectName(QStringLiteral("helpMenu"));
    help->addAction(LookupCaption(Texts::kMenuAbout), this, &CMainFrame::OnAppAbout)
        ->setObjectName(QStringLiteral("actionAbout"));
}

void CMainFrame::FillRecentFilesMenu() {
    m_recentFiles->clear();
    const QStringList files = RecentFiles::Load();
    if (files.isEmpty()) {
        m_recentFiles->addAction(LookupText(Texts::kRecentNone))->setEnabled(false);
        return;
    }
    for (qsizetype i = 0; i < files.size(); ++i) {
        const QString& path = files.at(i);
        // "&1 name  (folder)": names alone may repeat across folders.
        const auto escaped = [](QString text) { return text.replace(u'&', QStringLiteral("&&")); };
        const QString text =
            QStringLiteral("&%1 %2  (%3)")
                .arg(i + 1)
                .arg(escaped(QFileInfo(path).fileName()), escaped(QFileInfo(path).path()));
        m_recentFiles->addAction(text, this, [this, path] { OpenFile(path); });
    }
}

bool CMainFrame::OpenFile(const QString& path) {
    m_view->TabControl()->setCurrentWidget(m_view->DataPage());
    // By the name's bytes: a name given in another code page stays that file.
    const QString absolute = FilePath(path).Absolute().ToQString();
    if (m_view->DataPage()->OpenGridFilePath(absolute)) {
        return true;
    }
    if (!FileSystem::Exists(absolute)) {
        RecentFiles::Remove(absolute);  // gone: no use offering it again
    }
    return false;
}

void CMainFrame::UpdateTitle() {
    CDataPage* page = m_view->DataPage();
    const bool hasFile = page->Document().HasFile();
    setWindowTitle(GridDocument::WindowTitle(page->Document().Path(), Caption()));
    // The mark needs a file to stand beside; a grid of no file keeps the plain caption.
    setWindowModified(hasFile && page->Grid().EditState().HasUnsavedChanges());
}

void CMainFrame::ShowCurrentCellMeaning() {
    CDataPage* page = m_view->DataPage();
    const QModelIndex current = page->GridWidget()->currentIndex();
    m_statusBar->ShowCellMeaning(
        current.isValid() ? CellMeaning::Describe(page->Grid(), current.row() + 1, current.column())
                          : QString());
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
