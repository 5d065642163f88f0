/*
 * Lays out six serial-setting drop-down lists in a grid of one or two label/list column pairs,
 * with the detected-port list beside them and a device line below. RefreshPortDevices is the
 * shared update step. It reads the port entries once, writes each port item's tool tip and the
 * line for the chosen COM number (list position + 1), and hands the mapped path to the detected
 * list for marking. A path held in m_pending wins over the stored one until the owner stores it.
 * Each list change is reported as ValueChanged, and a detected-port pick as DeviceChosen.
 */
#include "settings/ui/CComSettingLists.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "settings/PortDetection.h"
#include "settings/PortDevice.h"
#include "settings/ui/CDetectedPortList.h"

namespace {

// The port list reads the port mapping again each time it drops down, so its tool tips say
// where each port goes now.
class PortComboBox : public QComboBox {
public:
    PortComboBox(CComSettingLists* lists, QWidget* parent) : QComboBox(parent), m_lists(lists) {}

    // The refresh runs before the base popup opens, so hovering an entry already shows the new
    // tool tip.
    void showPopup() override {
        m_lists->RefreshPortDevices();
        QComboBox::showPopup();
    }

private:
    // The box is created with the lists as its parent (see AddList), so this pointer lives at
    // least as long as the box.
    CComSettingLists* m_lists;
};

// Where COM<com> goes and whether that device is present now.
QString DeviceLine(int com, const QString& pending, const PortDevice::Entries& entries) {
    if (!pending.isEmpty()) {
        return LookupText(Texts::kTipPortChosen).arg(com).arg(pending);
    }
    QString described = PortDevice::Describe(com, entries);
    const QString device = PortDevice::DeviceForPort(com, entries);
    const QString real = device.isEmpty() ? QString() : PortDetection::ResolveDevice(device);
    if (real.isEmpty()) {
        return described;  // says "not present" or "absent" itself
    }
    return real == device ? LookupText(Texts::kTipPortPresent).arg(described)
                          : LookupText(Texts::kTipPortPresentAs).arg(described, real);
}

void SelectPosition(QComboBox* list, int position) {
    // For example, position 7 in the seven-entry baud list becomes -1, which leaves the list with
    // no selection.
    list->setCurrentIndex(position >= 0 && position < list->count() ? position : -1);
}

}  // namespace

CComSettingLists::CComSettingLists(Shape shape, QWidget* parent) : QGroupBox(parent) {
    setObjectName(QStringLiteral("comSettingGroup"));
    setTitle(LookupText(Texts::kComSetting));
    auto* layout = new QGridLayout;
    layout->setHorizontalSpacing(12);

    QStringList ports;
    // Entry n stands for COM n, so a list position p is COM p+1 everywhere in this file.
    for (int n = 1; n <= 8; ++n) {
        ports << QString::number(n);
    }
    // Index 0 is the port list; AddList makes only that one a PortComboBox.
    m_port = AddList(layout, 0, shape, "port", QStringLiteral("Port"), ports, &m_portLabel);
    m_baud = AddList(layout, 1, shape, "baud", QStringLiteral("Baud"),
                     {"1200", "2400", "4800", "9600", "19200", "38400", "115200"}, &m_baudLabel);
    m_character = AddList(layout, 2, shape, "character", QStringLiteral("Character"), {"8", "7"},
                          &m_characterLabel);
    m_stopBit = AddList(layout, 3, shape, "stopBit", QStringLiteral("StopBit"), {"1", "1.5", "2"},
                        &m_stopBitLabel);
    m_parity = AddList(layout, 4, shape, "parity", QStringLiteral("Parity"),
                       {"NONE", "ODD", "EVEN"}, &m_parityLabel);
    m_protocol = AddList(layout, 5, shape, "protocol", QStringLiteral("Protocol"),
                         {"NONE", "XON/XOFF"}, &m_protocolLabel);

    m_portLabel->setText(LookupText(Texts::kComPort));
    m_baudLabel->setText(LookupText(Texts::kBaud));
    m_characterLabel->setText(LookupText(Texts::kCharacter));
    m_stopBitLabel->setText(LookupText(Texts::kStopBit));
    m_parityLabel->setText(LookupText(Texts::kParity));
    m_protocolLabel->setText(LookupText(Texts::kProtocol));

    // Extra width goes to the lists, not to the gaps after the labels.
    layout->setColumnStretch(1, 1);
    // Two columns use grid columns 0 and 2 for labels and 1 and 3 for lists, so only the list
    // columns take extra width.
    if (shape == Shape::TwoColumns) {
        layout->setColumnStretch(3, 1);
        layout->setColumnMinimumWidth(2, 0);
    }

    // The lists stay at the top of their column when the detected list is taller.
    layout->setRowStretch(shape == Shape::OneColumn ? 6 : 3, 1);

    m_detected = new CDetectedPortList(this);
    m_portDevice = new QLabel(this);
    m_portDevice->setObjectName(QStringLiteral("portDeviceLabel"));
    m_portDevice->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_portDevice->setWordWrap(true);
    m_portDevice->setForegroundRole(QPalette::PlaceholderText);

    auto* columns = new QHBoxLayout;
    columns->addLayout(layout, 1);
    columns->addSpacing(12);
    columns->addWidget(m_detected, 1);
    auto* outer = new QVBoxLayout(this);
    outer->addLayout(columns);
    outer->addWidget(m_portDevice);

    // Choosing another port changes which device the line and the marked detected entry describe.
    connect(m_port, &QComboBox::currentIndexChanged, this, [this] { RefreshPortDevices(); });
    connect(m_detected, &CDetectedPortList::PortsChanged, this,
            &CComSettingLists::RefreshPortDevices);
    // With no port selected (position -1), a pick is dropped, because there is no COM number to
    // report it for.
    connect(m_detected, &CDetectedPortList::PortPicked, this, [this](const QString& path) {
        const int position = m_port->currentIndex();
        if (position >= 0) {
            Q_EMIT DeviceChosen(position + 1, path);
        }
    });
    // At this point no port is selected, so this first pass fills the tool tips and the detected
    // list and leaves the device line empty.
    RefreshPortDevices();
}

QComboBox* CComSettingLists::AddList(QGridLayout* layout, int index, Shape shape, const char* name,
                                     const QString& valueName, const QStringList& entries,
                                     QLabel** label) {
    // Both parent arguments are this: the box calls back into the lists and is owned by them.
    QComboBox* list = index == 0 ? new PortComboBox(this, this) : new QComboBox(this);
    list->setObjectName(QLatin1String(name) + QStringLiteral("List"));
    list->addItems(entries);
    list->setMinimumContentsLength(8);
    *label = new QLabel(this);
    (*label)->setObjectName(QLatin1String(name) + QStringLiteral("Label"));
    (*label)->setBuddy(list);

    // For index 3, two columns give row 1, label column 2 and list column 3; one column gives row
    // 3, label column 0 and list column 1.
    const int row = shape == Shape::OneColumn ? index : index / 2;
    const int column = shape == Shape::OneColumn ? 0 : (index % 2) * 2;
    layout->addWidget(*label, row, column);
    layout->addWidget(list, row, column + 1);

    // The value name is captured by copy, because the argument does not outlive this call.
    connect(list, &QComboBox::currentIndexChanged, this,
            [this, valueName](int position) { Q_EMIT ValueChanged(valueName, position); });
    return list;
}

void CComSettingLists::Select(const SerialSettings& settings) {
    // Blocking this group box stops ValueChanged, which is emitted from the box itself. The lists'
    // own signals still fire, so changing the port still refreshes the device line.
    const QSignalBlocker blocker(this);
    SelectPosition(m_port, settings.portIndex);
    SelectPosition(m_baud, settings.baudIndex);
    SelectPosition(m_character, settings.dataBitsIndex);
    SelectPosition(m_stopBit, settings.stopBitsIndex);
    SelectPosition(m_parity, settings.parityIndex);
    SelectPosition(m_protocol, settings.flowControlIndex);
    RefreshPortDevices();
}

SerialSettings CComSettingLists::Selection() const {
    SerialSettings settings;
    // currentIndex is -1 for a list with no selection, and that -1 is stored as is.
    settings.portIndex = m_port->currentIndex();
    settings.baudIndex = m_baud->currentIndex();
    settings.dataBitsIndex = m_character->currentIndex();
    settings.stopBitsIndex = m_stopBit->currentIndex();
    settings.parityIndex = m_parity->currentIndex();
    settings.flowControlIndex = m_protocol->currentIndex();
    return settings;
}

void CComSettingLists::RefreshPortDevices() {
    // Every port's line below comes from this one reading of the settings file.
    const PortDevice::Entries entries = PortDevice::Entries::Load();
    for (int i = 0; i < m_port->count(); ++i) {
        // Tool tips come from the stored entries only; a pending path appears in the device line
        // alone.
        m_port->setItemData(i, PortDevice::Describe(i + 1, entries), Qt::ToolTipRole);
    }
    const int position = m_port->currentIndex();
    // With no selection, com becomes 0; the text below is then left empty.
    const int com = position + 1;
    const QString text = position >= 0 ? DeviceLine(com, m_pending.value(com), entries) : QString();
    m_portDevice->setText(text);
    m_port->setToolTip(text);
    // The path to mark follows the same order as the device line: pending first, then the stored
    // mapping.
    const QString mapped =
        m_pending.contains(com)
            ? m_pending.value(com)
            : (position >= 0 ? PortDevice::DeviceForPort(com, entries) : QString());
    m_detected->Refresh(mapped, entries);
}

void CComSettingLists::SetPendingDevice(int com, const QString& path) {
    // A second pending path for the same COM number replaces the first.
    m_pending.insert(com, path);
    RefreshPortDevices();
}

void CComSettingLists::ShowPortProblem(const QString& reason) {
    // Refreshing first rebuilds the line, so a reason shown earlier is dropped and never stacks.
    // An empty reason therefore just clears it.
    RefreshPortDevices();
    if (reason.isEmpty()) {
        return;
    }
    // The tool tip gets the same text, so the reason can also be read from the port list itself.
    const QString text = m_portDevice->text() + u'\n' + reason;
    m_portDevice->setText(text);
    m_port->setToolTip(text);
}
