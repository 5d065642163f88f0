#include "settings/ui/CComSettingPage.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "diag/ui/DiagnosisDlg.h"
#include "geo/ui/CoordinateSystemRow.h"
#include "platform/Desktop.h"
#include "settings/PortDevice.h"
#include "settings/SettingsStore.h"
#include "settings/ui/CComSettingLists.h"
#include "settings/ui/PortTestRunner.h"
#include "transfer/PortProbe.h"

CComSettingPage::CComSettingPage(Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CComSettingPage"));
    // The keys exist before anything on the page reads them.
    m_desktop.ShowMessages(SettingsStore::CreateSettingsKeys().messages);

    m_lists = new CComSettingLists(CComSettingLists::Shape::TwoColumns);
    m_comTestButton = new QPushButton(LookupText(Texts::kComTest), this);
    m_comTestButton->setObjectName(QStringLiteral("comTestButton"));
    m_comTestButton->setAutoDefault(false);
    m_diagnoseButton = new QPushButton(LookupCaption(Texts::kDiagnose), this);
    m_diagnoseButton->setObjectName(QStringLiteral("diagnoseButton"));
    m_diagnoseButton->setAutoDefault(false);

    m_defaultPathLabel = new QLabel(LookupText(Texts::kDefaultSavePath), this);
    m_defaultPathLabel->setObjectName(QStringLiteral("defaultPathLabel"));
    m_defaultPath = new QLineEdit(this);
    m_defaultPath->setObjectName(QStringLiteral("defaultPathEdit"));
    m_defaultPath->setReadOnly(true);  // the folder changes only through Browse
    m_defaultPathLabel->setBuddy(m_defaultPath);
    m_browseButton = new QPushButton(LookupText(Texts::kOtherBrowse), this);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setAutoDefault(false);

    auto* testRow = new QHBoxLayout;
    testRow->addStretch(1);
    testRow->addWidget(m_comTestButton);
    testRow->addWidget(m_diagnoseButton);

    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_defaultPath, 1);
    pathRow->addWidget(m_browseButton);

    // The content keeps to the left of the tab, wide enough for a long folder path.
    auto* content = new QWidget(this);
    content->setObjectName(QStringLiteral("pageContent"));
    content->setMaximumWidth(900);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_lists);
    column->addLayout(testRow);
    column->addSpacing(16);
    column->addWidget(m_defaultPathLabel);
    column->addLayout(pathRow);
    column->addSpacing(16);
    m_systemRow = new CoordinateSystemRow(m_desktop, content);
    column->addWidget(m_systemRow);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(content);
    layout->addStretch(1);

    SetTabOrderAsLaidOut();

    m_lists->Select(SettingsStore::LoadSerialSettings());
    m_defaultPath->setText(SettingsStore::LoadDefaultPath());

    connect(m_lists, &CComSettingLists::ValueChanged, this, &CComSettingPage::OnListChanged);
    connect(m_lists, &CComSettingLists::DeviceChosen, this, &CComSettingPage::OnDeviceChosen);
    connect(m_comTestButton, &QPushButton::clicked, this, &CComSettingPage::OnComTest);
    connect(m_browseButton, &QPushButton::clicked, this, &CComSettingPage::OnBrowse);
    connect(m_diagnoseButton, &QPushButton::clicked, this, &CComSettingPage::OnDiagnose);
}

void CComSettingPage::SetTabOrderAsLaidOut() {
    // The lists are created before the page's own widgets but join the page last, so without
    // this Tab would start at ComTest and reach the port list after the coordinate system.
    QList<QWidget*> chain;
    chain << m_lists->PortList() << m_lists->BaudList() << m_lists->CharacterList()
          << m_lists->StopBitList() << m_lists->ParityList() << m_lists->ProtocolList()
          << m_lists->findChild<QListWidget*>(QStringLiteral("detectedPortList")) << m_comTestButton
          << m_diagnoseButton << m_defaultPath << m_browseButton
          << m_systemRow->findChild<QLineEdit*>(QStringLiteral("coordinateSystemEdit"))
          << m_systemRow->findChild<QPushButton*>(QStringLiteral("chooseSystemButton"));
    for (qsizetype i = 1; i < chain.size(); ++i) {
        if (chain[i - 1] != nullptr && chain[i] != nullptr) {
            setTabOrder(chain[i - 1], chain[i]);
        }
    }
}

void CComSettingPage::OnDiagnose() {
    DiagnosisDlg dialog(m_desktop, DiagnosisDlg::RequestFor(SettingsStore::LoadSerialSettings()),
                        this);
    dialog.exec();
}

void CComSettingPage::OnListChanged(const QString& valueName, int position) {
    // The list keeps the user's choice on screen whatever the store says.
    m_desktop.ShowMessages(SettingsStore::SaveSerialValue(valueName, position).messages);
}

void CComSettingPage::OnDeviceChosen(int com, const QString& path) {
    // A mapping someone set up is never replaced or dropped by a stray click: ask first. An
    // empty value is no mapping, so COM<com> goes back to its usual device.
    QString stored = path;
    const QString mapped = PortDevice::ExplicitDevice(com);
    if (mapped == path) {
        const int answer = m_desktop.Ask(
            LookupText(Texts::kMessageMapped).arg(com).arg(mapped) + u'\n' +
                LookupText(Texts::kMessageRemoveMapping).arg(com).arg(com - 1),
            {LookupCaption(Texts::kMessageRemoveButton), LookupCaption(Texts::kMessageKeepButton)},
            Desktop::Icon::None);
        if (answer != 0) {
            return;
        }
        stored.clear();
    } else if (!mapped.isEmpty()) {
        const int answer = m_desktop.Ask(
            LookupText(Texts::kMessageMapped).arg(com).arg(mapped) + u'\n' +
                LookupText(Texts::kMessageMapInstead).arg(path),
            {LookupCaption(Texts::kMessageMapButton), LookupText(Texts::kMessageCancel)},
            Desktop::Icon::None);
        if (answer != 0) {
            m_lists->RefreshPortDevices();  // the list marks the device still mapped
            return;
        }
    }
    if (!SettingsStore::SaveValue(QStringLiteral("Ports"), QStringLiteral("COM%1").arg(com),
                                  stored)) {
        m_desktop.ShowMessage(QString::fromLatin1(SettingsStore::kSaveComSetFailed));
    }
    m_lists->RefreshPortDevices();
}

void CComSettingPage::OnBrowse() {
    // From the folder shown, so a neighbouring folder is one click away; else from home.
    const QString shown = m_defaultPath->text();
    const QString folder =
        m_desktop.ChooseFolder(QFileInfo(shown).isDir() ? shown : QDir::homePath());
    if (folder.isEmpty()) {
        return;
    }
    // When the key cannot be opened the box keeps the previous folder; when only the write
    // fails it shows the chosen one.
    const SettingsStore::SaveResult saved = SettingsStore::SaveDefaultPath(folder);
    m_desktop.ShowMessages(saved.messages);
    if (saved.opened) {
        m_defaultPath->setText(folder);
    }
}

void CComSettingPage::showEvent(QShowEvent* event) {
    m_lists->Select(SettingsStore::LoadSerialSettings());
    m_defaultPath->setText(SettingsStore::LoadDefaultPath());
    m_systemRow->Refresh();
    QWidget::showEvent(event);
}

void CComSettingPage::OnComTest() {
    // Off the window's thread; the device line shows the reason when the port did not open.
    if (m_portTest == nullptr) {
        m_portTest = new PortTestRunner(m_desktop, m_comTestButton, this);
        connect(m_portTest, &PortTestRunner::finished, this,
                [this](PortTestResult result, const PortError& error) {
                    m_lists->ShowPortProblem(
                        result == PortTestResult::Ok ? QString() : PortErrors::Explain(error));
                });
    }
    m_portTest->Run(StoredPortParameters());
}

void CComSettingPage::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // As in a dialog: Enter presses the focused button, otherwise the default one,
            // which on this page is Browse.
            if (auto* button = qobject_cast<QPushButton*>(focusWidget())) {
                button->click();
            } else {
                OnBrowse();
            }
            return;
        case Qt::Key_Escape:
            return;  // the page's Cancel does nothing
        default:
            QWidget::keyPressEvent(event);
    }
}
