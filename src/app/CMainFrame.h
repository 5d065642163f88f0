#pragma once

#include <QMainWindow>

class CDUNEView;
class Desktop;

// The main window: a menu bar (File, Tool, Help) over the tabbed view; no tool bar, no status
// bar.
class CMainFrame : public QMainWindow {
    Q_OBJECT

public:
    static QString Caption() { return QStringLiteral("VELL_Vavirura930/940(2.0)"); }

    explicit CMainFrame(Desktop& desktop, QWidget* parent = nullptr);

    CDUNEView* View() const { return m_view; }

public Q_SLOTS:
    void OnAppAbout();

private:
    void BuildMenus();

    CDUNEView* m_view = nullptr;
};
