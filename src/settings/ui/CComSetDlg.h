#pragma once

#include <QDialog>

#include "settings/SettingsStore.h"

class CComSettingLists;
class Desktop;
class PortTestRunner;
class QPushButton;

// "Comm set": the six port parameters, stored all at once by OK. No Cancel: the
// close box and Escape end it storing nothing. ComTest tests the values the lists show.
// A detected port picked for the chosen COM number is stored with OK too.
// Opened by the Rset buttons of the Download and Upload dialogs, which read the store after.
class CComSetDlg : public QDialog {
    Q_OBJECT

public:
    explicit CComSetDlg(Desktop& desktop, QWidget* parent = nullptr);

    CComSettingLists* Lists() const { return m_lists; }

public Q_SLOTS:
    // OK: stores the six positions; the dialog stays open when the key cannot be opened.
    void accept() override;
    void OnComTest();
    // Diagnose...: the link diagnosis of the port and line settings the lists show.
    void OnDiagnose();

private:
    Desktop& m_desktop;
    CComSettingLists* m_lists = nullptr;
    QPushButton* m_comTestButton = nullptr;
    QPushButton* m_diagnoseButton = nullptr;
    PortTestRunner* m_portTest = nullptr;
    QPushButton* m_okButton = nullptr;
};
