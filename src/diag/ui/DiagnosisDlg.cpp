/*
 * Runs the diagnosis against a SystemView and shows the findings as an HTML table, with the bundle
 * contents listed beneath. OnDiagnose is the one place that refreshes m_result and m_items
 * together; the constructor calls it and so does the "again" button. OnSaveBundle writes m_items
 * unchanged, so a saved bundle matches the on-screen list until the next OnDiagnose. Desktop
 * supplies the save dialog and the messages.
 */
#include "diag/ui/DiagnosisDlg.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "diag/SystemView.h"
#include "platform/Desktop.h"
#include "platform/ui/ScreenRoom.h"
#include "transfer/RawDownloadFile.h"

namespace {

// A finding as a row of the list: its level marked in colour, what was looked at, what was
// found, and the fix below it.
QString FindingHtml(const Finding& finding) {
    // kColours and kDiagnoseLevels are both indexed by the level's integer value, so their order
    // must follow the level enum.
    static const char* const kColours[] = {"#2e7d32", "#1565c0", "#c62828"};
    const auto level = static_cast<int>(finding.level);
    // Every text is HTML-escaped, so a finding containing '<' or '&' shows literally. The last
    // cell is left open here so the advice line can follow inside it.
    QString html = QStringLiteral(
                       "<tr><td style='color:%1; font-weight:bold; padding-right:8px'>%2</td>"
                       "<td style='padding-right:8px'><b>%3</b></td><td>%4")
                       .arg(QLatin1String(kColours[level]),
                            LookupText(Texts::kDiagnoseLevels[level]).toHtmlEscaped(),
                            finding.check.toHtmlEscaped(), finding.text.toHtmlEscaped());
    if (!finding.fix.isEmpty()) {
        // Only problems get the label before their advice; findings at other levels show the
        // advice text alone.
        html += QStringLiteral("<br><i>%1%2</i>")
                    .arg(finding.level == Finding::Level::Problem
                             ? LookupText(Texts::kDiagnoseFix).toHtmlEscaped() + u' '
                             : QString(),
                         finding.fix.toHtmlEscaped());
    }
    return html + QStringLiteral("</td></tr>");
}

}  // namespace

DiagnosisDlg::DiagnosisDlg(Desktop& desktop, Diagnosis::Request request, QWidget* parent,
                           std::shared_ptr<const SystemView> system)
    : QDialog(parent),
      m_desktop(desktop),
      m_request(std::move(request)),
      m_system(system ? std::move(system) : std::make_shared<const SystemView>()) {
    setObjectName(QStringLiteral("DiagnosisDlg"));
    setWindowTitle(LookupText(Texts::kDiagnoseTitle));
    setModal(true);

    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("diagnosisHeading"));
    m_findings = new QTextBrowser(this);
    m_findings->setObjectName(QStringLiteral("findingsView"));
    auto* bundleLabel = new QLabel(LookupText(Texts::kDiagnoseBundle), this);
    m_bundleContents = new QListWidget(this);
    m_bundleContents->setObjectName(QStringLiteral("bundleContents"));
    m_bundleContents->setMaximumHeight(120);
    bundleLabel->setBuddy(m_bundleContents);

    m_againButton = new QPushButton(LookupCaption(Texts::kDiagnoseAgain), this);
    m_againButton->setObjectName(QStringLiteral("diagnoseAgainButton"));
    // Auto-default is off on "again" and "save", so Enter reaches the default close button and
    // does not rerun the diagnosis or start a save.
    m_againButton->setAutoDefault(false);
    m_saveButton = new QPushButton(LookupCaption(Texts::kDiagnoseSave), this);
    m_saveButton->setObjectName(QStringLiteral("saveBundleButton"));
    m_saveButton->setAutoDefault(false);
    m_closeButton = new QPushButton(LookupText(Texts::kDiagnoseClose), this);
    m_closeButton->setObjectName(QStringLiteral("closeButton"));
    m_closeButton->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_againButton);
    buttons->addStretch(1);
    buttons->addWidget(m_saveButton);
    buttons->addWidget(m_closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_heading);
    layout->addWidget(m_findings, 1);
    layout->addWidget(bundleLabel);
    layout->addWidget(m_bundleContents);
    layout->addLayout(buttons);

    connect(m_againButton, &QPushButton::clicked, this, &DiagnosisDlg::OnDiagnose);
    connect(m_saveButton, &QPushButton::clicked, this, &DiagnosisDlg::OnSaveBundle);
    connect(m_closeButton, &QPushButton::clicked, this, &QDialog::accept);
    // The findings are filled before the dialog is sized and shown, so it opens with content.
    OnDiagnose();
    OpenAtUsualSize(*this, *m_findings, QSize(720, 300));
}

Diagnosis::Request DiagnosisDlg::RequestFor(const SerialSettings& settings) {
    // The stored request supplies the download folders, with the recovery folder passed in; the
    // caller's line settings and the port number derived from the port index then override it.
    Diagnosis::Request request = Diagnosis::StoredRequest({RawDownloadFile::RecoveryFolder()});
    request.settings = settings;
    request.com = PortNumberFromIndex(settings.portIndex);
    return request;
}

void DiagnosisDlg::OnDiagnose() {
    // Run must come before Collect, which reads the new result to build the diagnosis item.
    m_result = Diagnosis::Run(*m_system, m_request);
    m_items = SupportBundle::Collect(m_result, m_request.downloadFolders);

    // The label shows the device path when the request names one, else "COM<n>" from the port
    // number.
    const QString port =
        m_request.device.isEmpty() ? QStringLiteral("COM%1").arg(m_request.com) : m_request.device;
    // The heading names both the port and the result's device only when the diagnosis reports a
    // device different from the requested one.
    m_heading->setText(m_result.device.isEmpty() || m_result.device == m_request.device
                           ? LookupText(Texts::kDiagnoseLink).arg(port)
                           : LookupText(Texts::kDiagnoseLinkAs).arg(port, m_result.device));
    QString html = QStringLiteral("<table cellspacing='4'>");
    for (const Finding& finding : std::as_const(m_result.findings)) {
        html += FindingHtml(finding);
    }
    m_findings->setHtml(html + QStringLiteral("</table>"));

    // Clearing first keeps repeated runs from stacking old items under new ones.
    m_bundleContents->clear();
    m_bundleContents->addItems(SupportBundle::Describe(m_items));
}

void DiagnosisDlg::OnSaveBundle() {
    Desktop::FileDialogRequest request;
    // The filter string takes the "label (pattern)|pattern|" form passed to Desktop.
    request.filters = LookupText(Texts::kDiagnoseFilter) + QStringLiteral(" (*.tar.gz)|*.tar.gz|");
    request.defaultExtension = QStringLiteral("tar.gz");
    request.promptOverwrite = true;
    request.startFolder = QDir::homePath();
    const QString path = m_desktop.ChooseSaveFile(request);
    // An empty path means the user cancelled, and nothing is written.
    if (path.isEmpty()) {
        return;
    }
    // Exactly the items listed above, gathered when the findings were.
    const FileResult written = SupportBundle::Write(path, m_items);
    if (!written.Ok()) {
        m_desktop.ShowMessage(FileMessages::Detailed(written), Desktop::Icon::Exclamation);
        return;
    }
    m_desktop.ShowMessage(LookupText(Texts::kDiagnoseSaved) + u'\n' + path,
                          Desktop::Icon::Information);
}
