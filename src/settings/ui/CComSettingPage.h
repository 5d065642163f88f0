#pragma once

#include <QWidget>

class Desktop;

// Tab 1: the serial link parameters and the default save folder, each stored the moment it
// changes.
class CComSettingPage : public QWidget {
    Q_OBJECT

public:
    explicit CComSettingPage(Desktop& desktop, QWidget* parent = nullptr);

private:
    Desktop& m_desktop;
};
