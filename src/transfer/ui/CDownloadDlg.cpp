/*
 * Builds the dialog that comes before a download: the serial parameter group, a read-only box
 * showing the save target, the Default and Browse buttons, a note group and OK/Cancel. The
 * dialog's result is m_savePath. OnBrowse and OnDefault each replace m_savePath and then call
 * ShowSavePath, which keeps the box and its tooltip in step with that value. A value that is not
 * an absolute path is shown together with the default folder from the settings store.
 */
#include "transfer/ui/CDownloadDlg.h"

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
#include "settings/SettingsStore.h"
#include "settings/ui/RecentFolderChoosers.h"
#include "transfer/ui/SerialParameterGroup.h"
#include "transfer/ui/TransferDialogParts.h"

CDownloadDlg::CDownloadDlg(Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CDownloadDlg"));
    m_parameters = new SerialParameterGroup(m_desktop, this);
    m_parameters->setObjectName(QStringLiteral("comsetGroup"));

    // The factories in TransferDialogParts parent each widget to this dialog, so Qt deletes them
    // along with it.
    m_savePathEdit = TransferDialogParts::MakeFileBox(this, "savePathEdit");
    m_defaultButton = TransferDialogParts::MakeButton(this, "defaultButton");
    m_browseButton = TransferDialogParts::MakeButton(this, "browseButton");
    // Enter presses Browse only while it has the focus; otherwise it is OK.
    m_browseButton->setAutoDefault(true);

    m_noteGroup = new QGroupBox(this);
    m_noteGroup->setObjectName(QStringLiteral("noteGroup"));
    m_note = TransferDialogParts::MakeNote(m_noteGroup);

    auto* fileButtons = new QHBoxLayout;
    fileButtons->addStretch(1);
    fileButtons->addWidget(m_defaultButton);
    fileButtons->addWidget(m_browseButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_parameters);
    layout->addWidget(m_savePathEdit);
    layout->addLayout(fileButtons);
    layout->addWidget(m_noteGroup);
    QDialogButtonBox* okCancel = TransferDialogParts::MakeOkCancel(this);
    // OK is the explicit default, so Enter accepts the dialog unless the focus sits on Browse,
    // which is auto-default.
    okCancel->button(QDialogButtonBox::Ok)->setDefault(true);
    layout->addWidget(okCancel);
    // A fixed size constraint makes the dialog take its layout's size hint, so the user cannot
    // resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    setWindowTitle(LookupText(Texts::kDownloadTitle));
    m_noteGroup->setTitle(LookupText(Texts::kDownloadTitle));
    m_note->setText(LookupText(Texts::kDownloadNote));
    m_parameters->setTitle(LookupText(Texts::kDownloadComset));
    m_browseButton->setText(LookupText(Texts::kDownloadBrowse));
    m_defaultButton->setText(LookupText(Texts::kDownloadDefault));
    m_parameters->RsetButton()->setText(LookupText(Texts::kDownloadRset));
    // The starting value is an interface text, not an absolute path, so ShowSavePath shows it with
    // the default folder after it.
    m_savePath = LookupText(Texts::kDownloadFile);
    ShowSavePath();

    connect(m_browseButton, &QPushButton::clicked, this, &CDownloadDlg::OnBrowse);
    connect(m_defaultButton, &QPushButton::clicked, this, &CDownloadDlg::OnDefault);
}

// The chooser asks before overwriting an existing file. An empty result means the chooser was
// cancelled, and the previous target stays as it was.
void CDownloadDlg::OnBrowse() {
    Desktop::FileDialogRequest request;
    request.filters = TransferDialogParts::kFileFilters;
    request.promptOverwrite = true;
    const QString chosen =
        RecentFolders::ChooseSaveFile(m_desktop, RecentFolders::Kind::DownloadFile, request);
    if (chosen.isEmpty()) {
        return;
    }
    m_savePath = chosen;
    ShowSavePath();
}

void CDownloadDlg::OnDefault() {
    // This replaces any chosen file with the looked-up default text. As long as that text is not
    // an absolute path, the caller reads it as the default folder with a time-stamped name.
    m_savePath = LookupText(Texts::kConfigDownloadFile, ConfigFilePath());
    ShowSavePath();
}

void CDownloadDlg::ShowSavePath() {
    // Without a chosen file the download goes to the default folder under a time-stamped
    // name: say which folder that is.
    const QString shown =
        QDir::isAbsolutePath(m_savePath)
            ? m_savePath
            : QStringLiteral("%1 (%2)").arg(m_savePath, SettingsStore::LoadDefaultPath());
    m_savePathEdit->setText(shown);
    m_savePathEdit->setToolTip(shown);  // a long path does not fit the box
}
