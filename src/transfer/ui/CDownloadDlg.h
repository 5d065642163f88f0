#pragma once

#include <QDialog>
#include <QString>

class Desktop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SerialParameterGroup;

// Asked before a download: shows the stored port parameters (Rset changes them) and where the
// received data goes. It opens no port and stores nothing itself; the caller reads m_savePath
// after OK: an absolute path is the file to save to, anything else (the "Default save path" or
// "Default" texts) means a time-stamped name in the default folder.
class CDownloadDlg : public QDialog {
    Q_OBJECT

public:
    explicit CDownloadDlg(Desktop& desktop, QWidget* parent = nullptr);

    QString m_savePath;

private:
    void OnBrowse();
    void OnDefault();
    void ShowSavePath();

    Desktop& m_desktop;
    SerialParameterGroup* m_parameters = nullptr;
    QLineEdit* m_savePathEdit = nullptr;
    QPushButton* m_defaultButton = nullptr;
    QPushButton* m_browseButton = nullptr;
    QGroupBox* m_noteGroup = nullptr;
    QLabel* m_note = nullptr;
};
