#pragma once

#include <QDialog>
#include <QString>

class Desktop;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Export NEZ data": the layout (five text layouts and DXF, then GeoJSON, LandXML and CSV for
// other programs and the DXF for CAD, then GeoPackage, Shapefile and KML for GIS), the separator
// (for the text layouts) and the target file of the coordinate export. The layout and separator
// chosen are stored on OK, even when the path check then keeps the dialog open, and preselected
// the next time.
class COutputTypeDlg : public QDialog {
    Q_OBJECT

public:
    explicit COutputTypeDlg(Desktop& desktop, QWidget* parent = nullptr);

    // What OK confirmed: the separator position (0 comma, 1 space, 2 tab), the layout position
    // (PointLayout, -1 when the list had no selection) and the target file's full path.
    int Separator() const { return m_nSeparator; }
    int Layout() const { return m_nLayout; }
    const QString& Path() const { return m_strPath; }

public Q_SLOTS:
    // OK: stores the choices, then closes only when a file has been chosen.
    void accept() override;

private Q_SLOTS:
    void OnBrowse();
    void OnLayoutChanged(int layout);

private:
    void BuildControls();
    void ApplyInterfaceTexts();
    void ShowStoredChoices();

    Desktop& m_desktop;
    int m_nSeparator = 0;
    int m_nLayout = 0;
    QString m_strPath;
    // The layout the path's extension was chosen for, so a change of layout can follow it.
    int m_pathLayout = -1;

    QGroupBox* m_formatGroup = nullptr;
    QComboBox* m_layoutList = nullptr;
    QGroupBox* m_separatorGroup = nullptr;
    QRadioButton* m_commaButton = nullptr;
    QRadioButton* m_spaceButton = nullptr;
    QRadioButton* m_tabButton = nullptr;
    QGroupBox* m_pathGroup = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
