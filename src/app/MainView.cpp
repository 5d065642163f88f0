#include "app/MainView.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

#include "captions/InterfaceTexts.h"
#include "codes/ui/CCodeTableDlg.h"
#include "grid/ui/GridView.h"
#include "plan/ui/PlanPage.h"
#include "platform/Desktop.h"
#include "platform/ui/ScreenRoom.h"
#include "settings/ui/CComSettingPage.h"
#include "transfer/ui/CDataPage.h"

MainView::MainView(Desktop& desktop, QWidget* parent) : QWidget(parent), m_desktop(desktop) {
    setObjectName(QStringLiteral("MainView"));
    m_tab = new QTabWidget(this);
    m_tab->setObjectName(QStringLiteral("tabControl"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tab);

    // The setting page is made first: it creates the settings keys before anything reads them.
    m_comSettingPage = new CComSettingPage(m_desktop);
    m_dataPage = new CDataPage(m_desktop);
    m_tab->addTab(m_dataPage, TabCaption(Texts::kMark1));
    // The setting page is the widest; on a small screen (or at a large scale factor) it
    // scrolls rather than pushing the window past the screen's edge.
    auto* settingScroll = new QScrollArea;
    settingScroll->setObjectName(QStringLiteral("settingScroll"));
    settingScroll->setFrameShape(QFrame::NoFrame);
    settingScroll->setWidgetResizable(true);
    settingScroll->setWidget(m_comSettingPage);
    m_tab->addTab(settingScroll, TabCaption(Texts::kMark2));
    GridView* grid = m_dataPage->GridWidget();
    m_planPage = new PlanPage(m_dataPage->Grid(), *grid->selectionModel(), m_desktop);
    // The plan's controls and the line below it are the tallest of the pages: they scroll too.
    m_tab->addTab(ScrollWhenCramped(m_planPage, QStringLiteral("planScroll")),
                  TabCaption(Texts::kMark3));
    // A point clicked in the plan brings its row into the grid's view.
    connect(m_planPage, &PlanPage::rowChosen, grid, [grid](int row) {
        QAbstractItemView* view = grid;  // scrollTo is public on the view's base
        view->scrollTo(grid->model()->index(row - 1, 1));
    });
    m_tab->setCurrentIndex(0);
}

void MainView::OnToolCodes() {
    CCodeTableDlg dialog(m_desktop, QCoreApplication::applicationDirPath(), this);
    if (dialog.exec() == QDialog::Accepted) {
        m_planPage->ReloadCodes();
    }
}

void MainView::OnToolNotepad() {
    StartHelper(LookupText(Texts::kMessageTextEditor),
                {QStringLiteral("gnome-text-editor"), QStringLiteral("gedit"),
                 QStringLiteral("kate"), QStringLiteral("kwrite"), QStringLiteral("mousepad"),
                 QStringLiteral("pluma"), QStringLiteral("xed"), QStringLiteral("featherpad"),
                 QStringLiteral("leafpad"), QStringLiteral("xedit")});
}

void MainView::OnToolCalc() {
    StartHelper(
        LookupText(Texts::kMessageCalculator),
        {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
         QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")});
}

void MainView::StartHelper(const QString& kind, const QStringList& programs) {
    if (!m_desktop.StartFirstProgramOnPath(programs)) {
        // Rather than nothing at all: what was looked for, so the user knows what to install.
        m_desktop.ShowMessage(LookupText(Texts::kMessageNotFound).arg(kind) + u'\n' +
                                  programs.join(QStringLiteral(", ")),
                              Desktop::Icon::Information);
    }
}
