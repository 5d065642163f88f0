#pragma once

#include <QStatusBar>

class Desktop;
class ElidedLabel;
class QLabel;
class QPushButton;

// The main window's status bar: what the last command wrote, with a button that opens the
// folder holding it, what the grid's current cell holds, and the running transfer's figures
// beside the grid's progress row. Long texts are cut in the middle, never widening the window.
class MainStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit MainStatusBar(Desktop& desktop, QWidget* parent = nullptr);

    QString Message() const;
    QString TransferText() const;
    QString ChecksText() const;
    QString CellMeaningText() const;
    QString CursorPositionText() const;

public Q_SLOTS:
    void ShowFileWritten(const QString& summary, const QString& path, bool opened);
    void ShowTransfer(const QString& text);
    // What the survey checks say of the grid: "3 checks need a look", "All checks passed".
    void ShowChecks(const QString& text);
    // What the current cell holds for its row's kind ("Zenith angle"); empty hides it.
    void ShowCellMeaning(const QString& text);
    // The plan's north and east under the mouse; empty hides it.
    void ShowCursorPosition(const QString& text);
    void OpenFolder();

private:
    Desktop& m_desktop;
    ElidedLabel* m_message = nullptr;
    QPushButton* m_openFolder = nullptr;
    QLabel* m_checks = nullptr;
    ElidedLabel* m_cellMeaning = nullptr;
    ElidedLabel* m_cursorPosition = nullptr;
    ElidedLabel* m_transfer = nullptr;
    QString m_folder;
};
