#pragma once

#include <QDialog>

#include "codes/CodeTable.h"

class Desktop;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// "Codes": the code table in a grid (code, layer, colour shown as its colour, symbol, line) with
// the three control words above it. OK checks the table and saves it as the user's own, which
// from then on is the table in use; a table with a fault names the row and keeps the dialog
// open. "Default table" puts the shipped table back in the grid.
class CCodeTableDlg : public QDialog {
    Q_OBJECT

public:
    CCodeTableDlg(Desktop& desktop, const QString& programDir, QWidget* parent = nullptr);

    // The entries as the grid holds them now.
    QList<CodeStyle> Entries() const;
    ControlWords Controls() const;

public Q_SLOTS:
    void accept() override;

private:
    void BuildControls();
    void Show(const CodeTable& table);
    void AddRow(const CodeStyle& style);

    Desktop& m_desktop;
    QLabel* m_pathLabel = nullptr;
    QLineEdit* m_startEdit = nullptr;
    QLineEdit* m_endEdit = nullptr;
    QLineEdit* m_closeEdit = nullptr;
    QTableWidget* m_table = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_removeButton = nullptr;
    QPushButton* m_defaultButton = nullptr;
};
