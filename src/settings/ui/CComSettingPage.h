#pragma once

#include <QWidget>

class CComSettingLists;
class CoordinateSystemRow;
class Desktop;
class QLabel;
class QLineEdit;
class PortTestRunner;
class QPushButton;

// Tab 1: the serial link parameters, the default save folder and the project's coordinate
// system, each stored the moment it changes. Creating the page creates the settings keys. Enter on
// the page is Browse (or the focused button); Escape does nothing.
class CComSettingPage : public QWidget {
    Q_OBJECT

public:
    explicit CComSettingPage(Desktop& desktop, QWidget* parent = nullptr);

    CComSettingLists* Lists() const { return m_lists; }

public Q_SLOTS:
    // Browse: the folder chooser rooted at the top of the file system; the chosen folder is
    // stored and shown.
    void OnBrowse();
    // ComTest: the port test with what is stored.
    void OnComTest();
    // Diagnose...: the link diagnosis of the stored port and line settings.
    void OnDiagnose();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // Each time the page comes into view it shows what is stored: the port parameter dialog
    // may have changed it meanwhile.
    void showEvent(QShowEvent* event) override;

private:
    // Tab walks the page as it reads: the lists row by row, the detected ports, the test
    // buttons, the folder, the coordinate system.
    void SetTabOrderAsLaidOut();
    void OnListChanged(const QString& valueName, int position);
    // A detected port picked for COM<com>: the `[Ports]` entry is stored at once.
    void OnDeviceChosen(int com, const QString& path);

    Desktop& m_desktop;
    CComSettingLists* m_lists = nullptr;
    QPushButton* m_comTestButton = nullptr;
    QPushButton* m_diagnoseButton = nullptr;
    PortTestRunner* m_portTest = nullptr;
    QLabel* m_defaultPathLabel = nullptr;
    QLineEdit* m_defaultPath = nullptr;
    QPushButton* m_browseButton = nullptr;
    CoordinateSystemRow* m_systemRow = nullptr;
};
