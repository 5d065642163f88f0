/*
 * Shows the project's stored coordinate system in a read-only field and changes it only through
 * the chooser. Refresh and OnChoose each read the setting afresh through LoadProjectSystem rather
 * than keeping a copy. OnChoose saves a confirmed choice at once, and a failed save is reported
 * through the desktop.
 */
#include "geo/ui/CoordinateSystemRow.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "geo/ProjectSystem.h"
#include "geo/ui/CoordinateSystemDlg.h"
#include "platform/Desktop.h"
#include "settings/SettingsStore.h"

CoordinateSystemRow::CoordinateSystemRow(Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("coordinateSystemRow"));
    m_label = new QLabel(LookupText(Texts::kCoordinateSystem), this);
    m_system = new QLineEdit(this);
    m_system->setObjectName(QStringLiteral("coordinateSystemEdit"));
    m_system->setReadOnly(true);  // changed only through Choose...
    m_label->setBuddy(m_system);
    m_chooseButton = new QPushButton(LookupCaption(Texts::kChooseSystem), this);
    m_chooseButton->setObjectName(QStringLiteral("chooseSystemButton"));
    m_chooseButton->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(m_system, 1);
    row->addWidget(m_chooseButton);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_label);
    layout->addLayout(row);

    connect(m_chooseButton, &QPushButton::clicked, this, &CoordinateSystemRow::OnChoose);
    Refresh();
}

// An unreadable setting shows its error text instead of a system. Cursor position 0 keeps the
// start of a long caption in view.
void CoordinateSystemRow::Refresh() {
    const Geo::SystemLookup stored = Geo::LoadProjectSystem();
    // The local grid's caption is the interface's own; a code and name are the catalogue's.
    m_system->setText(!stored.Ok()               ? stored.error
                      : stored.system->IsLocal() ? LookupText(Texts::kSystemLocal)
                                                 : stored.system->Caption());
    m_system->setCursorPosition(0);
}

QString CoordinateSystemRow::ShownText() const {
    return m_system->text();
}

// An unreadable setting opens the dialog on the default system. Refresh runs even after a failed
// save, so the field shows what is stored, not the rejected choice.
void CoordinateSystemRow::OnChoose() {
    const Geo::SystemLookup stored = Geo::LoadProjectSystem();
    CoordinateSystemDlg dialog(stored.Ok() ? *stored.system : Geo::CoordinateSystem{}, this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    if (!Geo::SaveProjectSystem(dialog.Chosen())) {
        m_desktop.ShowMessage(QStringLiteral("Save User set failed"));
    }
    Refresh();
}
