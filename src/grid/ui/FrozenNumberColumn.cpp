/*
 * Lays a second table view, sharing the grid's model and selection model, over the grid's left
 * edge showing only column 0. Its column width follows the grid's column 0, the two vertical
 * scroll bars drive each other, and an event filter on the grid recomputes the overlay's geometry
 * on resize, show and layout requests.
 */
#include "grid/ui/FrozenNumberColumn.h"

#include <QEvent>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>

#include "grid/GridModel.h"
#include "grid/ui/GridView.h"

FrozenNumberColumn::FrozenNumberColumn(GridView& grid) : QObject(&grid), m_grid(grid) {
    m_view = new QTableView(&grid);
    m_view->setObjectName(QStringLiteral("frozenNumberColumn"));
    m_view->setModel(grid.model());
    // The shared selection model means a row selected in either view is selected in both.
    m_view->setSelectionModel(grid.selectionModel());
    // No focus and no edit triggers keep keys and editing with the grid underneath.
    m_view->setFocusPolicy(Qt::NoFocus);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setSelectionMode(grid.selectionMode());
    m_view->verticalHeader()->hide();
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(grid.verticalHeader()->defaultSectionSize());
    m_view->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->horizontalHeader()->setHighlightSections(false);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setVerticalScrollMode(grid.verticalScrollMode());
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    m_view->setStyleSheet(QStringLiteral("QTableView { border: none; }"));
    ShowOnlyColumnZero();
    m_view->show();
    m_view->raise();

    connect(grid.horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int section, int, int newSize) {
                if (section == 0) {
                    m_view->setColumnWidth(0, newSize);
                    UpdateGeometry();
                }
            });
    // The two-way link does not loop, since setValue emits valueChanged only when the value
    // changes.
    connect(grid.verticalScrollBar(), &QAbstractSlider::valueChanged, m_view->verticalScrollBar(),
            &QAbstractSlider::setValue);
    connect(m_view->verticalScrollBar(), &QAbstractSlider::valueChanged, grid.verticalScrollBar(),
            &QAbstractSlider::setValue);
    // A reset or new columns bring their sections back: hide them again.
    connect(grid.model(), &QAbstractItemModel::modelReset, this, [this] { ShowOnlyColumnZero(); });
    connect(grid.model(), &QAbstractItemModel::columnsInserted, this,
            [this] { ShowOnlyColumnZero(); });
    grid.installEventFilter(this);
    UpdateGeometry();
}

int FrozenNumberColumn::Width() const {
    return m_grid.columnWidth(0);
}

void FrozenNumberColumn::ShowOnlyColumnZero() {
    // Hides columns 1 and up; with a single column the loop does nothing.
    const int cols = m_view->model()->columnCount();
    for (int col = 1; col < cols; ++col) {
        m_view->setColumnHidden(col, true);
    }
    m_view->setColumnWidth(0, m_grid.columnWidth(0));
    UpdateGeometry();
}

bool FrozenNumberColumn::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &m_grid && (event->type() == QEvent::Resize || event->type() == QEvent::Show ||
                               event->type() == QEvent::LayoutRequest)) {
        UpdateGeometry();
    }
    // The grid's events are only observed, never consumed.
    return QObject::eventFilter(watched, event);
}

void FrozenNumberColumn::UpdateGeometry() {
    // The overlay starts inside the grid's frame at its top, so its height adds the header's to
    // the viewport's and the header's column 0 stays covered too.
    m_view->setGeometry(m_grid.frameWidth(), m_grid.frameWidth(), m_grid.columnWidth(0),
                        m_grid.viewport()->height() + m_grid.horizontalHeader()->height());
    // A resize can shift the overlay's scroll range, so its position is taken from the grid again.
    m_view->verticalScrollBar()->setValue(m_grid.verticalScrollBar()->value());
}
