#pragma once

#include <QGroupBox>
#include <QMap>

#include "settings/SettingsStore.h"

class CDetectedPortList;
class QComboBox;
class QGridLayout;
class QLabel;

// The "Com setting" group box shared by the COM setting page and the "Comm set" dialog: the six
// drop-down lists of the stored serial settings (unsorted; a position is the order shown) with
// their labels from section ComSetting of the interface texts, beside them the serial ports
// present (CDetectedPortList), and a line that says which device the chosen port is and whether
// it is present now (each port entry's tool tip says where it goes, read anew when the list drops
// down). Picking a detected port reports DeviceChosen for the chosen COM number; the owner
// stores it (the page at once, the dialog with OK) or marks it pending here.
class CComSettingLists : public QGroupBox {
    Q_OBJECT

public:
    enum class Shape { OneColumn, TwoColumns };

    explicit CComSettingLists(Shape shape, QWidget* parent = nullptr);

    // Selects the stored positions without reporting them as changes. A position outside a
    // list leaves that list without a selection.
    void Select(const SerialSettings& settings);
    // The lists' positions; -1 for a list without a selection.
    SerialSettings Selection() const;

    QComboBox* PortList() const { return m_port; }
    QComboBox* BaudList() const { return m_baud; }
    QComboBox* CharacterList() const { return m_character; }
    QComboBox* StopBitList() const { return m_stopBit; }
    QComboBox* ParityList() const { return m_parity; }
    QComboBox* ProtocolList() const { return m_protocol; }

    CDetectedPortList* DetectedPorts() const { return m_detected; }

    // Reads the port mapping and the ports present again for the tool tips, the detected list
    // and the device line.
    void RefreshPortDevices();
    // The device line with the reason the port did not open below it (until the next change).
    void ShowPortProblem(const QString& reason);

    // A mapping chosen but not stored yet (the dialog's, until OK): shown as where COM<com> goes.
    void SetPendingDevice(int com, const QString& path);
    QMap<int, QString> PendingDevices() const { return m_pending; }

Q_SIGNALS:
    // The user changed a list: the stored value's name ("Port", "Baud", "Character", "StopBit",
    // "Parity", "Protocol") and the new position.
    void ValueChanged(const QString& valueName, int position);
    // The user picked a detected port for COM<com>: `path` is what the mapping stores.
    void DeviceChosen(int com, const QString& path);

private:
    QComboBox* AddList(QGridLayout* layout, int index, Shape shape, const char* name,
                       const QString& valueName, const QStringList& entries, QLabel** label);

    QComboBox* m_port = nullptr;
    QComboBox* m_baud = nullptr;
    QComboBox* m_character = nullptr;
    QComboBox* m_stopBit = nullptr;
    QComboBox* m_parity = nullptr;
    QComboBox* m_protocol = nullptr;
    QLabel* m_portLabel = nullptr;
    QLabel* m_baudLabel = nullptr;
    QLabel* m_characterLabel = nullptr;
    QLabel* m_stopBitLabel = nullptr;
    QLabel* m_parityLabel = nullptr;
    QLabel* m_protocolLabel = nullptr;
    QLabel* m_portDevice = nullptr;
    CDetectedPortList* m_detected = nullptr;
    QMap<int, QString> m_pending;
};
