#pragma once

#include <QDialog>

// Help > About: the program's name and the instrument models it serves.
class CAboutDlg : public QDialog {
    Q_OBJECT

public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
