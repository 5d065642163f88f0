#pragma once

#include <QStatusBar>

class Desktop;
class QLabel;
class QPushButton;

// The main window's status bar: what the last command wrote, with a button that opens the
// folder holding it, and the running transfer's figures beside the grid's progress row.
class MainStatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit MainStatusBar(Desktop& desktop, QWidget* parent = nullptr);

    QString Message() const;
    QString TransferText() const;
    QString ChecksText() const;

public Q_SLOTS:
    void ShowFileWritten(const QString& summary, const QString& path, bool opened);
    void ShowTransfer(const QString& text);
    // What the survey checks say of the grid: "3 checks need a look", "All checks passed".
    void ShowChecks(const QString& text);
    void OpenFolder();

private:
    Desktop& m_desktop;
    QLabel* m_message = nullptr;
    QPushButton* m_openFolder = nullptr;
    QLabel* m_transfer = nullptr;
    QLabel* m_checks = nullptr;
    QString m_folder;
};
