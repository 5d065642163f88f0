#pragma once

#include <QWidget>

class CComSettingPage;
class CDataPage;
class Desktop;
class PlanPage;
class QTabWidget;

// The main view: one tab control filling the window. Tab 0 shows the data page, tab 1 the COM
// setting page, tab 2 the plan of the grid's points; switching tabs only hides and shows them, so
// each keeps its whole state.
class MainView : public QWidget {
    Q_OBJECT

public:
    explicit MainView(Desktop& desktop, QWidget* parent = nullptr);

    QTabWidget* TabControl() const { return m_tab; }
    CDataPage* DataPage() const { return m_dataPage; }
    CComSettingPage* ComSettingPage() const { return m_comSettingPage; }
    PlanPage* Plan() const { return m_planPage; }

public Q_SLOTS:
    void OnToolNotepad();
    // Tool menu "Codes...": the code table dialog; a saved table redraws the plan.
    void OnToolCodes();
    void OnToolCalc();

private:
    // Starts the first of `programs` found; says what it looked for when none is.
    void StartHelper(const QString& kind, const QStringList& programs);

    Desktop& m_desktop;
    QTabWidget* m_tab = nullptr;
    CDataPage* m_dataPage = nullptr;
    CComSettingPage* m_comSettingPage = nullptr;
    PlanPage* m_planPage = nullptr;
};
