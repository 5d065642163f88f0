/*
 * Builds the modal "Comm set" dialog: one column of serial lists filled from the stored settings,
 * ComTest and Diagnose buttons, and OK. OK saves the six positions through SettingsStore, then
 * stores each device picked for a COM number under "Ports". ComTest and Diagnose read the lists'
 * current selection, not the store, so they act on choices not yet saved.
 */
#include "settings/ui/CComSetDlg.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "diag/ui/DiagnosisDlg.h"
#include "platform/Desktop.h"
#include "settings/ui/CComSettingLists.h"
#include "settings/ui/PortTestRunner.h"
#include "transfer/PortProbe.h"

CComSetDlg::CComSetDlg(Desktop& desktop, QWidget* parent) : QDialog(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CComSetDlg"));
    setWindowTitle(QStringLiteral("Comm set"));
    setModal(true);

    m_lists = new CComSettingLists(CComSettingLists::Shape::OneColumn, this);
    m_comTestButton = new QPushButton(LookupText(Texts::kComTest), this);
    m_comTestButton->setObjectName(QStringLiteral("comTestButton"));
    m_diagnoseButton = new QPushButton(LookupCaption(Texts::kDiagnose), this);
    m_diagnoseButton->setObjectName(QStringLiteral("diagnoseButton"));
    // With autoDefault off, this button does not become the default when it has focus, so Enter
    // still goes to OK.
    m_diagnoseButton->setAutoDefault(false);
    m_okButton = new QPushButton(QStringLiteral("OK"), this);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);

    auto* testRow = new QHBoxLayout;
    testRow->addStretch(1);
    testRow->addWidget(m_comTestButton);
    testRow->addWidget(m_diagnoseButton);
    auto* okRow = new QHBoxLayout;
    okRow->addStretch(1);
    okRow->addWidget(m_okButton);
    okRow->addStretch(1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_lists);
    layout->addLayout(testRow);
    layout->addSpacing(8);
    layout->addLayout(okRow);
    // The dialog takes the layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // With no "ComStatus" group yet, this shows the SerialSettings defaults.
    m_lists->Select(SettingsStore::LoadSerialSettings());

    // A picked device is only held in the lists' pending map; nothing reaches the store until OK.
    connect(m_lists, &CComSettingLists::DeviceChosen, m_lists, &CComSettingLists::SetPendingDevice);
    connect(m_comTestButton, &QPushButton::clicked, this, &CComSetDlg::OnComTest);
    connect(m_diagnoseButton, &QPushButton::clicked, this, &CComSetDlg::OnDiagnose);
    connect(m_okButton, &QPushButton::clicked, this, &CComSetDlg::accept);
}

void CComSetDlg::accept() {
    const SettingsStore::SaveResult saved = SettingsStore::SaveSerialSettings(m_lists->Selection());
    // Shown before checking `opened`: the refusal message, or one box for each value that failed
    // to reach the file.
    m_desktop.ShowMessages(saved.messages);
    if (!saved.opened) {
        return;  // "Save Com set failed" was shown; nothing stored, the dialog stays
    }
    const QMap<int, QString> devices = m_lists->PendingDevices();
    for (auto it = devices.cbegin(); it != devices.cend(); ++it) {
        // For example, a pending entry with key 3 is stored as "Ports"/"COM3". A failed write
        // shows its message, the loop goes on to the next device, and the dialog still closes.
        if (!SettingsStore::SaveValue(QStringLiteral("Ports"),
                                      QStringLiteral("COM%1").arg(it.key()), it.value())) {
            m_desktop.ShowMessage(QString::fromLatin1(SettingsStore::kSaveComSetFailed));
        }
    }
    QDialog::accept();
}

void CComSetDlg::OnComTest() {
    // Off the window's thread; the device line shows the reason when the port did not open.
    if (m_portTest == nullptr) {
        // Created on the first click and reused afterwards, so `finished` is connected only once.
        m_portTest = new PortTestRunner(m_desktop, m_comTestButton, this);
        connect(m_portTest, &PortTestRunner::finished, this,
                [this](PortTestResult result, const PortError& error) {
                    // An empty text clears a problem shown by an earlier test.
                    m_lists->ShowPortProblem(
                        result == PortTestResult::Ok ? QString() : PortErrors::Explain(error));
                });
    }
    m_portTest->Run(PortParametersFromSettings(m_lists->Selection()));
}

void CComSetDlg::OnDiagnose() {
    Diagnosis::Request request = DiagnosisDlg::RequestFor(m_lists->Selection());
    // A detected port picked but not yet stored with OK is the one to look at.
    request.device = m_lists->PendingDevices().value(request.com);
    DiagnosisDlg dialog(m_desktop, request, this);
    // Blocks until the diagnosis dialog is closed.
    dialog.exec();
}
