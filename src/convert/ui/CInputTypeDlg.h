#pragma once

#include <QDialog>
#include <QString>

class Desktop;
class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

// The Input data type dialog of Coor Import: the layout of the coordinate file and the file
// itself. The layout is stored as Inputdatatype when OK is pressed; the caller reads Layout()
// and Path() after the dialog closed with OK.
class CInputTypeDlg : public QDialog {
    Q_OBJECT

public:
    explicit CInputTypeDlg(Desktop& desktop, QWidget* parent = nullptr);

    int Layout() const { return m_nLayout; }           // input layout position 0-4
    const QString& Path() const { return m_strPath; }  // absolute once a file was chosen

private Q_SLOTS:
    void OnBrowse();
    void OnOK();

private:
    void BuildControls();
    void ApplyInterfaceTexts();

    Desktop& m_desktop;
    int m_nLayout = 0;
    QString m_strPath;
    QGroupBox* m_fileGroup = nullptr;
    QGroupBox* m_formatGroup = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    QPushButton* m_browseButton = nullptr;
    QComboBox* m_layoutList = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
};
