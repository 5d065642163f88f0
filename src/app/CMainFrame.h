#pragma once

#include <QMainWindow>

class MainView;
class ChecksPanel;
class Desktop;
class MainStatusBar;
class QDockWidget;
class QMenu;

// The main window: a menu bar (File, Tool, Help) over the tabbed view and a status bar that
// tells what the last command wrote, what the grid's current cell holds and how a transfer goes;
// no tool bar. The title names the grid's file with a mark while it holds unsaved changes.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    static QString Caption() { return QStringLiteral("VELL_Vavirura930/940(2.0)"); }

    explicit CMainFrame(Desktop& desktop, QWidget* parent = nullptr);

    MainView* View() const { return m_view; }
    MainStatusBar* StatusBar() const { return m_statusBar; }
    ChecksPanel* Checks() const { return m_checks; }
    QMenu* RecentFilesMenu() const { return m_recentFiles; }

    // `vellcomm FILE` and File > Recent files: the file into the grid, asking first about
    // unsaved content. False when the grid was kept.
    bool OpenFile(const QString& path);

    // Sizes the window to what it wants, but never more than `room` (the screen's room at start).
    void FitInto(const QRect& room);

public Q_SLOTS:
    void OnAppAbout();

protected:
    // A running transfer or unsaved grid content is not closed away unasked.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildChecksPanel(Desktop& desktop);
    void FillRecentFilesMenu();
    void UpdateTitle();
    void ShowCurrentCellMeaning();
    // The window's first size: what it wants, but never more than the screen has room for.
    void FitToScreen();

    Desktop& m_desktop;
    MainView* m_view = nullptr;
    MainStatusBar* m_statusBar = nullptr;
    QDockWidget* m_checksDock = nullptr;
    int m_checksHeight = 0;
    ChecksPanel* m_checks = nullptr;
    QMenu* m_recentFiles = nullptr;
};
