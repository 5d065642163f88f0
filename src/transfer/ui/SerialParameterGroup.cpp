/*
 * Shows the stored serial settings in four read-only rows, with the Rset button spanning all of
 * them. The constructor builds the rows and calls Refresh, which reads the settings store and
 * converts each stored index into the value it displays. OnRset runs the port parameter dialog
 * modally and then calls Refresh, so the boxes always show what the store holds.
 */
#include "transfer/ui/SerialParameterGroup.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "settings/PortDevice.h"
#include "settings/SettingsStore.h"
#include "settings/ui/CComSetDlg.h"

SerialParameterGroup::SerialParameterGroup(Desktop& desktop, QWidget* parent)
    : QGroupBox(parent), m_desktop(desktop) {
    auto* grid = new QGridLayout(this);
    // Each row is a label plus a line edit with no focus, so Tab passes over the values.
    auto addRow = [this, grid](int row, const char* label, const char* name) {
        grid->addWidget(new QLabel(QString::fromLatin1(label), this), row, 0);
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setReadOnly(true);
        edit->setFrame(false);
        edit->setFocusPolicy(Qt::NoFocus);
        edit->setMaximumWidth(80);
        // Read like labels: no frame, the window's own colour.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, palette.color(QPalette::Window));
        edit->setPalette(palette);
        grid->addWidget(edit, row, 1);
        return edit;
    };
    m_portEdit = addRow(0, "1 Port:", "portEdit");
    m_baudEdit = addRow(1, "2 Speed:", "baudEdit");
    m_dataBitsEdit = addRow(2, "3 Databit:", "dataBitsEdit");
    m_stopBitsEdit = addRow(3, "4 Stopbit:", "stopBitsEdit");

    m_rsetButton = new QPushButton(this);
    m_rsetButton->setObjectName(QStringLiteral("rsetButton"));
    // Without auto-default, Enter does not press Rset while it has the focus.
    m_rsetButton->setAutoDefault(false);
    m_rsetButton->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    // The button sits in column 2, spans rows 0 to 3, and stretches vertically to fill that
    // height.
    grid->addWidget(m_rsetButton, 0, 2, 4, 1);
    grid->setColumnStretch(1, 1);

    connect(m_rsetButton, &QPushButton::clicked, this, &SerialParameterGroup::OnRset);
    Refresh();
}

void SerialParameterGroup::Refresh() {
    const SerialSettings stored = SettingsStore::LoadSerialSettings();
    m_portEdit->setText(QString::number(PortNumberFromIndex(stored.portIndex)));
    m_portEdit->setToolTip(PortDevice::Describe(PortNumberFromIndex(stored.portIndex)));
    m_baudEdit->setText(QString::number(BaudRateFromIndex(stored.baudIndex)));
    m_dataBitsEdit->setText(QString::number(DataBitsFromIndex(stored.dataBitsIndex)));
    // Stop bits are computed rather than looked up: index 0 gives 1.0, 1 gives 1.5 and 2 gives
    // 2.0.
    m_stopBitsEdit->setText(QString::asprintf("%.1f", (stored.stopBitsIndex + 2) * 0.5));
}

void SerialParameterGroup::OnRset() {
    // The dialog stays on screen under the port parameter dialog: hiding a dialog would end
    // its own modal run.
    CComSetDlg portParameters(m_desktop, window());
    portParameters.exec();
    // Stored or not, what counts is what the store holds now.
    Refresh();
}
