#pragma once

#include <QWidget>

class Desktop;
class QLabel;
class QLineEdit;
class QPushButton;

// The setting tab's "Coordinate system" line: the project's system as stored, and Choose...,
// which opens the chooser and stores the choice at once.
class CoordinateSystemRow : public QWidget {
    Q_OBJECT

public:
    explicit CoordinateSystemRow(Desktop& desktop, QWidget* parent = nullptr);

    // Shows what the settings file holds now.
    void Refresh();
    QString ShownText() const;

public Q_SLOTS:
    void OnChoose();

private:
    Desktop& m_desktop;
    QLabel* m_label = nullptr;
    QLineEdit* m_system = nullptr;
    QPushButton* m_chooseButton = nullptr;
};
