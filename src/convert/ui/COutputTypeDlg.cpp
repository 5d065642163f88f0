/*
 * Builds the coordinate-export dialog: a layout list joined from three entry lists, a comma, space
 * or tab separator, and a read-only target path with a browse button. The constructor restores the
 * stored layout and separator. OnLayoutChanged enables the separator only for layouts before Dxf
 * and rewrites the extension of an already chosen path, tracking in m_pathLayout which layout that
 * path suits. OnBrowse narrows the file filter to the current format's pattern. accept stores
 * layout and separator before checking the path, so they are saved even when a missing path keeps
 * the dialog open.
 */
#include "convert/ui/COutputTypeDlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "convert/ExportExtension.h"
#include "convert/PointLayout.h"
#include "platform/Desktop.h"
#include "settings/SettingsStore.h"
#include "settings/ui/RecentFolderChoosers.h"

namespace {

// Both the initial path text and the warning accept shows; being relative, it fails
// QDir::isAbsolutePath, which is how a missing path is detected.
const QString kNoPathYet = QStringLiteral("Select the save path first");

}  // namespace

COutputTypeDlg::COutputTypeDlg(Desktop& desktop, QWidget* parent)
    : QDialog(parent), m_desktop(desktop), m_strPath(kNoPathYet) {
    setObjectName(QStringLiteral("COutputTypeDlg"));
    BuildControls();
    ApplyInterfaceTexts();
    // Runs before the path box gets its text; OnLayoutChanged leaves the prompt alone since it is
    // not absolute.
    ShowStoredChoices();
    m_pathEdit->setText(m_strPath);
}

void COutputTypeDlg::BuildControls() {
    m_formatGroup = new QGroupBox(this);
    m_formatGroup->setObjectName(QStringLiteral("formatGroup"));
    m_layoutList = new QComboBox(m_formatGroup);
    m_layoutList->setObjectName(QStringLiteral("layoutList"));
    // Appended in this order, a combo index is cast straight to PointLayout in OnBrowse and
    // compared with PointLayout::Dxf in OnLayoutChanged, so the lists must follow the enum's
    // order.
    m_layoutList->addItems(PointLayouts::OutputListEntries());
    m_layoutList->addItems(PointLayouts::OtherProgramEntries());
    m_layoutList->addItems(PointLayouts::GisFileEntries());
    auto* formatLayout = new QVBoxLayout(m_formatGroup);
    formatLayout->addWidget(m_layoutList);

    m_separatorGroup = new QGroupBox(this);
    m_separatorGroup->setObjectName(QStringLiteral("separatorGroup"));
    m_commaButton = new QRadioButton(QStringLiteral("\",\""), m_separatorGroup);
    m_commaButton->setObjectName(QStringLiteral("commaButton"));
    m_spaceButton = new QRadioButton(QStringLiteral("\"Space\""), m_separatorGroup);
    m_spaceButton->setObjectName(QStringLiteral("spaceButton"));
    m_tabButton = new QRadioButton(QStringLiteral("\"Tab\""), m_separatorGroup);
    m_tabButton->setObjectName(QStringLiteral("tabButton"));
    auto* separatorLayout = new QHBoxLayout(m_separatorGroup);
    separatorLayout->addWidget(m_commaButton);
    separatorLayout->addWidget(m_spaceButton);
    separatorLayout->addWidget(m_tabButton);
    separatorLayout->addStretch(1);

    m_pathGroup = new QGroupBox(this);
    m_pathGroup->setObjectName(QStringLiteral("pathGroup"));
    m_pathEdit = new QLineEdit(m_pathGroup);
    m_pathEdit->setObjectName(QStringLiteral("pathEdit"));
    m_pathEdit->setReadOnly(true);
    m_pathEdit->setMinimumWidth(300);
    m_browseButton = new QPushButton(m_pathGroup);
    m_browseButton->setObjectName(QStringLiteral("browseButton"));
    m_browseButton->setAutoDefault(false);
    auto* pathLayout = new QHBoxLayout(m_pathGroup);
    pathLayout->addWidget(m_pathEdit, 1);
    pathLayout->addWidget(m_browseButton);

    auto* buttons = new QDialogButtonBox(this);
    m_okButton = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    m_okButton->setObjectName(QStringLiteral("okButton"));
    m_okButton->setDefault(true);
    m_cancelButton = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    m_cancelButton->setObjectName(QStringLiteral("cancelButton"));
    m_cancelButton->setAutoDefault(false);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_formatGroup);
    layout->addWidget(m_separatorGroup);
    layout->addWidget(m_pathGroup);
    layout->addWidget(buttons);
    // The dialog takes its layout's size hint and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_browseButton, &QPushButton::clicked, this, &COutputTypeDlg::OnBrowse);
    // Connected before ShowStoredChoices, so restoring a stored layout other than the first
    // already calls OnLayoutChanged through this signal.
    connect(m_layoutList, &QComboBox::currentIndexChanged, this, &COutputTypeDlg::OnLayoutChanged);
    // OK goes to the overridden accept, so it passes through the store and path checks rather than
    // closing at once.
    connect(buttons, &QDialogButtonBox::accepted, this, &COutputTypeDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &COutputTypeDlg::reject);
}

void COutputTypeDlg::ApplyInterfaceTexts() {
    setWindowTitle(LookupText(Texts::kOutputTitle));
    m_separatorGroup->setTitle(LookupText(Texts::kSimple));
    m_browseButton->setText(LookupText(Texts::kDataTypeBrowse));
    m_pathGroup->setTitle(LookupText(Texts::kSavepath));
    m_formatGroup->setTitle(LookupText(Texts::kObjectformat));
}

void COutputTypeDlg::ShowStoredChoices() {
    const SettingsStore::OutputType stored = SettingsStore::LoadOutputType();
    // A stored position beyond the list leaves it without a selection.
    m_layoutList->setCurrentIndex(stored.layout < m_layoutList->count() ? stored.layout : -1);
    // Any stored value other than 0 or 1 checks tab, so exactly one button is always checked.
    switch (stored.separator) {
        case 0:
            m_commaButton->setChecked(true);
            break;
        case 1:
            m_spaceButton->setChecked(true);
            break;
        default:
            m_tabButton->setChecked(true);
            break;
    }
    // setCurrentIndex signals only when the index changes; when the stored layout is 0, the list's
    // initial index, this call is what sets the separator state.
    OnLayoutChanged(m_layoutList->currentIndex());
}

void COutputTypeDlg::OnLayoutChanged(int layout) {
    // Only the text layouts take a separator; DXF and the outputs for other programs have
    // fixed ones of their own. With no layout chosen it stays open.
    m_separatorGroup->setEnabled(layout < static_cast<int>(PointLayout::Dxf));
    // A path chosen for the previous format follows the new one: "points.xyz" becomes
    // "points.dxf" when DXF is picked after it.
    if (QDir::isAbsolutePath(m_strPath)) {
        // m_pathLayout is the layout the path was last chosen or followed for, so Follow knows
        // which extension the path has now.
        m_strPath = ExportExtension::Follow(m_strPath, m_pathLayout, layout);
        m_pathEdit->setText(m_strPath);
    }
    // Recorded even while no path is chosen, so a path chosen later is followed from the list's
    // current layout.
    m_pathLayout = layout;
}

void COutputTypeDlg::OnBrowse() {
    Desktop::FileDialogRequest request;
    // A format with a single pattern offers only it, and a name typed without extension gets it.
    QString onlyPattern;
    switch (static_cast<PointLayout>(m_layoutList->currentIndex())) {
        case PointLayout::Dxf:
        case PointLayout::DxfCad:
            onlyPattern = QStringLiteral("*.dxf");
            break;
        case PointLayout::GeoJson:
            onlyPattern = QStringLiteral("*.geojson");
            break;
        case PointLayout::LandXml:
            onlyPattern = QStringLiteral("*.xml");
            break;
        case PointLayout::Csv:
            onlyPattern = QStringLiteral("*.csv");
            break;
        case PointLayout::GeoPackage:
            onlyPattern = QStringLiteral("*.gpkg");
            break;
        case PointLayout::Shapefile:
            onlyPattern = QStringLiteral("*.shp");
            break;
        case PointLayout::Kml:
            onlyPattern = QStringLiteral("*.kml");
            break;
        default:
            break;
    }
    // Layouts with no single pattern, the text layouts among them, offer the general list with no
    // default extension.
    if (onlyPattern.isEmpty()) {
        request.filters =
            QStringLiteral("*.xyz|*.xyz|*.txt|*.txt|*.dat|*.dat|*.csv|*.csv|*.*|*.*|");
    } else {
        // For KML this gives "*.kml|*.kml|", and "*.kml" becomes the extension added to a bare
        // name.
        request.filters = QStringLiteral("%1|%1|").arg(onlyPattern);
        request.defaultExtension = onlyPattern;
    }
    request.promptOverwrite = true;
    const QString chosen =
        RecentFolders::ChooseSaveFile(m_desktop, RecentFolders::Kind::CoordinateExport, request);
    if (chosen.isEmpty()) {
        return;
    }
    m_strPath = chosen;
    // The new path was chosen for the current layout, so later layout changes follow from this
    // one.
    m_pathLayout = m_layoutList->currentIndex();
    m_pathEdit->setText(m_strPath);
}

void COutputTypeDlg::accept() {
    m_nLayout = m_layoutList->currentIndex();
    // Neither comma nor space checked counts as tab, matching the default branch in
    // ShowStoredChoices.
    m_nSeparator = m_commaButton->isChecked() ? 0 : (m_spaceButton->isChecked() ? 1 : 2);
    // With no layout selected nothing is stored: there is no position to store.
    if (m_nLayout >= 0) {
        const SettingsStore::SaveResult saved =
            SettingsStore::SaveOutputType(m_nLayout, m_nSeparator);
        m_desktop.ShowMessages(saved.messages);
        if (!saved.opened) {
            return;  // "Save User set failed" was shown; the dialog stays open
        }
    }
    // Checked after storing, so the choices persist even when this keeps the dialog open.
    if (!QDir::isAbsolutePath(m_strPath)) {
        m_desktop.ShowMessage(kNoPathYet, Desktop::Icon::Exclamation);
        return;
    }
    // The base class closes the dialog; calling accept() here instead would re-enter this
    // override.
    QDialog::accept();
}
