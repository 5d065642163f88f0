#include "settings/ui/CComSettingPage.h"

#include "platform/Desktop.h"

CComSettingPage::CComSettingPage(Desktop& desktop, QWidget* parent)
    : QWidget(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CComSettingPage"));
}
