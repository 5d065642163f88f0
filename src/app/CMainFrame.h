#pragma once

#include <QMainWindow>

class CDUNEView;
class ChecksPanel;
class Desktop;
class MainStatusBar;
class QDockWidget;

// The main window: a menu bar (File, Tool, Help) over the tabbed view and a status bar that
// tells what the last command wrote and how a transfer goes; no tool bar.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    static QString Caption() { return QStringLiteral("VELL_Vavirura930/940(2.0)"); }

    explicit CMainFrame(Desktop& desktop, QWidget* parent = nullptr);

    CDUNEView* View() const { return m_view; }
    MainStatusBar* StatusBar() const { return m_statusBar; }
    ChecksPanel* Checks() const { return m_checks; }

public Q_SLOTS:
    void OnAppAbout();

protected:
    // A running transfer or unsaved grid content is not closed away unasked.
    void closeEvent(QCloseEvent* event) override;

private:
    void BuildMenus();
    void BuildChecksPanel(Desktop& desktop);

    CDUNEView* m_view = nullptr;
    MainStatusBar* m_statusBar = nullptr;
    QDockWidget* m_checksDock = nullptr;
    ChecksPanel* m_checks = nullptr;
};
