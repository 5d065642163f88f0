/*
 * Builds and runs the coordinate-import dialog: a read-only path box filled by a browse button,
 * and a list of input layouts. The constructor builds the widgets, sets their captions, puts a
 * prompt in the path box and preselects the stored layout. OnBrowse replaces the prompt with the
 * chosen file. OnOK stores the layout first and accepts only when the store opened and the path is
 * absolute, so the prompt text itself keeps the dialog open until a file was chosen. Layout() and
 * Path() hold what OK confirmed.
 */
#include "convert/ui/CInputTypeDlg.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "convert/CoordinateReader.h"
#include "platform/Desktop.h"
#include "settings/SettingsStore.h"
#include "settings/ui/RecentFolderChoosers.h"

namespace {

// Three spaces after the parenthesis: the input list's own spelling.
const char* const kLayoutEntries[InputLayout::kCount] = {
    "(1)   PT#,X,Y,Z,PCode", "(2)   PT#,Y,X,Z,PCode", "(3)   PT#,PCode,X,Y,Z",
    "(4)   PT#,PCode,Y,X,Z", "(5)   Num,PT#,PCode,Y,X,Z(KQ700)"};

}  // namespace

CInputTypeDlg::CInputTypeDlg(Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CInputTypeDlg"));
    // BuildControls must run first: ApplyInterfaceTexts and the lines below dereference the widget
    // pointers it creates.
    BuildControls();
    ApplyInterfaceTexts();

    // The prompt is a relative text, so OnOK's absolute-path check rejects it until OnBrowse
    // replaces it with a chosen file.
    m_strPath = QStringLiteral("Select the source file first");
    m_pathEdit->setText(m_strPath);

    // A stored value outside the list (a hand-edited settings file) falls back to the first
    // layout rather than leaving nothing selected.
    const int stored = SettingsStore::LoadInputType();
    m_layoutList->setCurrentIndex(stored >= 0 && stored < InputLayout::kCount ? stored : 0);
}

void CInputTypeDlg::BuildControls() {
    m_fileGroup = new QGroupBox(this);
    m_fileGroup->setObjectName(QStringLiteral("fileGroup"));
    m_pathEdit = new QLineEdit(m_fileGroup);
    m_pathEdit->setObjectName(QStringLiteral("pathEdit"));
    m_pathEdit->setReadOnly(true);
    m_pathEdit->setMinimumWidth(320);
    m_browseButton = new QPushButton(m_fileGroup);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    // Only OK is the default button, so Enter confirms the dialog rather than opening the file
    // chooser.
    m_browseButton->setAutoDefault(false);
    auto* fileLayout = new QHBoxLayout(m_fileGroup);
    fileLayout->addWidget(m_pathEdit, 1);
    fileLayout->addWidget(m_browseButton);

    m_formatGroup = new QGroupBox(this);
    m_formatGroup->setObjectName(QStringLiteral("formatGroup"));
    m_layoutList = new QComboBox(m_formatGroup);
    m_layoutList->setObjectName(QStringLiteral("layoutList"));
    // One entry per layout in array order, so the combo index is the layout position that OnOK
    // stores and Layout() returns.
    for (const char* entry : kLayoutEntries) {
        m_layoutList->addItem(QString::fromLatin1(entry));
    }
    auto* formatLayout = new QHBoxLayout(m_formatGroup);
    formatLayout->addWidget(m_layoutList, 1);

    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_okButton);
    buttons->addWidget(m_cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fileGroup);
    layout->addWidget(m_formatGroup);
    layout->addLayout(buttons);

    connect(m_browseButton, &QPushButton::clicked, this, &CInputTypeDlg::OnBrowse);
    connect(m_okButton, &QPushButton::clicked, this, &CInputTypeDlg::OnOK);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

void CInputTypeDlg::ApplyInterfaceTexts() {
    setWindowTitle(LookupText(Texts::kInputTitle));
    m_browseButton->setText(LookupText(Texts::kDataTypeBrowse));
    m_fileGroup->setTitle(LookupText(Texts::kImportfile));
    m_formatGroup->setTitle(LookupText(Texts::kImportformat));
}

void CInputTypeDlg::OnBrowse() {
    Desktop::FileDialogRequest request;
    request.filters = QStringLiteral("*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    const QString path =
        RecentFolders::ChooseOpenFile(m_desktop, RecentFolders::Kind::CoordinateImport, request);
    // A cancelled chooser gives an empty path, which leaves the previous path and the box
    // unchanged.
    if (path.isEmpty()) {
        return;
    }
    m_strPath = path;
    m_pathEdit->setText(m_strPath);
}

void CInputTypeDlg::OnOK() {
    // Set before either check, so m_nLayout changes even when the dialog then stays open.
    m_nLayout = m_layoutList->currentIndex();
    const SettingsStore::SaveResult saved = SettingsStore::SaveInputType(m_nLayout);
    // The store's messages are shown whether or not it opened, before the result is tested.
    m_desktop.ShowMessages(saved.messages);
    if (!saved.opened) {
        return;  // the store said why; the dialog stays open
    }
    // The path box holds its prompt until a file was chosen.
    if (!QDir::isAbsolutePath(m_strPath)) {
        m_desktop.ShowMessage(QStringLiteral("Select the file first!"), Desktop::Icon::Exclamation);
        return;
    }
    // Reached only after the layout was stored and a real file was chosen.
    accept();
}
