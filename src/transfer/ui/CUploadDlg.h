#pragma once

#include <QDialog>
#include <QString>

class Desktop;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SerialParameterGroup;

// Asked before an upload: shows the stored port parameters (Rset changes them) and the file to
// send, which Edit opens in its associated program. OK needs an absolute path in m_uploadFile;
// the file itself is read only by the upload.
class CUploadDlg : public QDialog {
    Q_OBJECT

public:
    explicit CUploadDlg(Desktop& desktop, QWidget* parent = nullptr);

    QString m_uploadFile;

public Q_SLOTS:
    void accept() override;

private:
    void OnBrowse();
    void OnEdit();

    Desktop& m_desktop;
    SerialParameterGroup* m_parameters = nullptr;
    QLineEdit* m_uploadFileEdit = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_browseButton = nullptr;
    QGroupBox* m_noteGroup = nullptr;
    QLabel* m_note = nullptr;
};
