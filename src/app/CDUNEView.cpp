/*
 * Builds a tab widget holding the data page and the setting page, both working through one shared
 * Desktop, and offers Tool commands that hand the desktop a list of text editors or calculators to
 * start.
 */
#include "app/CDUNEView.h"

#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/Desktop.h"
#include "settings/ui/CComSettingPage.h"
#include "text/InterfaceTexts.h"
#include "transfer/ui/CDataPage.h"

CDUNEView::CDUNEView(Desktop& desktop, QWidget* parent) : QWidget(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("CDUNEView"));
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("tabControl"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tab);

    // The setting page is made first: it creates the settings keys before anything reads them.
    m_comSettingPage = new CComSettingPage(m_desktop);
    // Both pages are made without a parent; addTab reparents each into the tab widget, which then
    // owns and deletes it.
    m_dataPage = new CDataPage(m_desktop);
    m_tab->addTab(m_dataPage, TabCaption(Texts::kMark1));
    m_tab->addTab(m_comSettingPage, TabCaption(Texts::kMark2));
    // The data page was added first, so index 0 puts it in front at start.
    m_tab->setCurrentIndex(0);
}

// The editors are listed in order of preference, the desktop-environment editors first and the
// minimal xedit last.
void CDUNEView::OnToolNotepad() {
    m_desktop.StartFirstProgramOnPath({QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                                       QStringLiteral("kate"), QStringLiteral("kwrite"),
                                       QStringLiteral("mousepad"), QStringLiteral("pluma"),
                                       QStringLiteral("xed"), QStringLiteral("featherpad"),
                                       QStringLiteral("leafpad"), QStringLiteral("xedit")});
}

// The same ordered hand-over as for the editors, with xcalc as the last resort.
void CDUNEView::OnToolCalc() {
    m_desktop.StartFirstProgramOnPath({QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"),
                                       QStringLiteral("galculator"), QStringLiteral("mate-calc"),
                                       QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")});
}
