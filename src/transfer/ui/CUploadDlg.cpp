/*
 * Builds the dialog that comes before an upload: the serial parameter group, a read-only box
 * showing the file to send, the Edit and Browse buttons, a note group and OK/Cancel. OnBrowse sets
 * m_uploadFile, which is the dialog's result, and it is also what enables Edit and OK. OnEdit
 * hands m_uploadFile to the desktop. The accept override refuses to close on OK until m_uploadFile
 * is an absolute path.
 */
#include "transfer/ui/CUploadDlg.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "platform/Desktop.h"
#include "settings/ui/RecentFolderChoosers.h"
#include "transfer/ui/SerialParameterGroup.h"
#include "transfer/ui/TransferDialogParts.h"

CUploadDlg::CUploadDlg(Desktop& desktop, QWidget* parent) : QDialog(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CUploadDlg"));
    m_parameters = new SerialParameterGroup(m_desktop, this);
    m_parameters->setObjectName(QStringLiteral("comsetGroup"));

    m_uploadFileEdit = TransferDialogParts::MakeFileBox(this, "uploadFileEdit");
    m_editButton = TransferDialogParts::MakeButton(this, "editButton");
    m_browseButton = TransferDialogParts::MakeButton(this, "browseButton");
    // Browse is the default button because OK starts out disabled, so pressing Enter first opens
    // the file chooser.
    m_browseButton->setDefault(true);

    m_noteGroup = new QGroupBox(this);
    m_noteGroup->setObjectName(QStringLiteral("noteGroup"));
    m_note = TransferDialogParts::MakeNote(m_noteGroup);

    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch(1);
    fileButtons->addWidget(m_editButton);
    fileButtons->addWidget(m_browseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_parameters);
    layout->addWidget(m_uploadFileEdit);
    layout->addLayout(fileButtons);
    layout->addWidget(m_noteGroup);
    QDialogButtonBox* okCancel = TransferDialogParts::MakeOkCancel(this);
    m_okButton = okCancel->button(QDialogButtonBox::Ok);
    m_okButton->setEnabled(false);  // nothing to send until a file is chosen
    layout->addWidget(okCancel);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(LookupText(Texts::kUploadTitle));
    m_noteGroup->setTitle(LookupText(Texts::kUploadTitle));
    m_note->setText(LookupText(Texts::kUploadNote));
    m_parameters->setTitle(LookupText(Texts::kUploadComset));
    m_browseButton->setText(LookupText(Texts::kUploadBrowse));
    m_parameters->RsetButton()->setText(LookupText(Texts::kUploadRset));
    m_editButton->setText(LookupText(Texts::kUploadEdit));
    m_editButton->setEnabled(false);  // nothing to edit until a file is chosen
    // The placeholder text is not an absolute path, so accept rejects it until a real file has
    // been chosen.
    m_uploadFile = LookupText(Texts::kUploadSelectfile);
    m_uploadFileEdit->setText(m_uploadFile);

    connect(m_browseButton, &QPushButton::clicked, this, &CUploadDlg::OnBrowse);
    connect(m_editButton, &QPushButton::clicked, this, &CUploadDlg::OnEdit);
}

// Because mustExist is false, the chooser can return a name that does not exist yet. Cancelling
// returns an empty string, which leaves the file, the box and the buttons untouched.
void CUploadDlg::OnBrowse() {
    Desktop::FileDialogRequest request;
    request.filters = TransferDialogParts::kFileFilters;
    request.promptOverwrite = true;
    request.mustExist = false;
    const QString chosen =
        RecentFolders::ChooseOpenFile(m_desktop, RecentFolders::Kind::UploadFile, request);
    if (chosen.isEmpty()) {
        return;
    }
    m_uploadFile = chosen;
    m_uploadFileEdit->setText(m_uploadFile);
    m_uploadFileEdit->setToolTip(m_uploadFile);  // a long path does not fit the box
    // Any non-empty choice enables Edit, but OK is enabled only for an absolute path.
    m_editButton->setEnabled(true);
    m_okButton->setEnabled(QDir::isAbsolutePath(m_uploadFile));
}

void CUploadDlg::OnEdit() {
    // The file is passed to the program associated with it, and the dialog stays open.
    m_desktop.OpenWithAssociatedProgram(m_uploadFile);
}

// This checks the result whichever way accept is reached. With a non-absolute m_uploadFile it
// shows a warning and returns without closing, so after OK the caller never receives the
// placeholder text.
void CUploadDlg::accept() {
    if (!QDir::isAbsolutePath(m_uploadFile)) {
        m_desktop.ShowMessage(QStringLiteral("Select the uploading file first"),
                              Desktop::Icon::Exclamation);
        return;
    }
    QDialog::accept();
}
