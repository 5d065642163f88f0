#pragma once

#include <QGroupBox>

#include "settings/SettingsStore.h"

class QComboBox;
class QGridLayout;
class QLabel;

// The "Com setting" group box shared by the COM setting page and the "Comm set" dialog: the six
// drop-down lists of the stored serial settings (unsorted; a position is the order shown) with
// their labels from section ComSetting of the interface texts, and a line that says which device
// the chosen port is (each port entry's tool tip says the same, read anew when the list drops
// down).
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

    // Reads the port mapping again for the tool tips and the device line.
    void RefreshPortDevices();
    // The device line with the reason the port did not open below it (until the next change).
    void ShowPortProblem(const QString& reason);

Q_SIGNALS:
    // The user changed a list: the stored value's name ("Port", "Baud", "Character", "StopBit",
    // "Parity", "Protocol") and the new position.
    void ValueChanged(const QString& valueName, int position);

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
};
