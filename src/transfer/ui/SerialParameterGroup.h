#pragma once

#include <QGroupBox>

class Desktop;
class QLineEdit;
class QPushButton;

// The stored serial parameters shown read-only (port, speed, data bits, stop bits) with the tall
// Rset button beside them, as the Download and Upload dialogs show them. Rset runs the port
// parameter dialog and then shows what is stored, whatever that dialog's outcome.
class SerialParameterGroup : public QGroupBox {
    Q_OBJECT

public:
    SerialParameterGroup(Desktop& desktop, QWidget* parent);

    // Reads the store again and fills the four boxes.
    void Refresh();

    QPushButton* RsetButton() const { return m_rsetButton; }

private:
    void OnRset();

    Desktop& m_desktop;
    QLineEdit* m_portEdit = nullptr;
    QLineEdit* m_baudEdit = nullptr;
    QLineEdit* m_dataBitsEdit = nullptr;
    QLineEdit* m_stopBitsEdit = nullptr;
    QPushButton* m_rsetButton = nullptr;
};
