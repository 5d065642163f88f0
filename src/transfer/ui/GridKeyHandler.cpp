/*
 * Adds keyboard commands to a CMSFlexGrid by way of an event filter: copy, paste, Delete and the
 * context-menu keys. The filter only acts while no cell editor is open. Copy and Delete work on
 * the bounding range of the selection, and paste starts at the current cell. All three go through
 * GridClipboard against the grid's model, which numbers rows one higher than the view does. When a
 * paste drops cells, their count is reported through CellsNotPasted.
 */
#include "transfer/ui/GridKeyHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

#include "grid/GridClipboard.h"
#include "grid/GridModel.h"
#include "transfer/ui/CMSFlexGrid.h"

namespace {

// The selected cells' bounding range in grid coordinates (the view's rows are grid rows 1..).
GridClipboard::Range SelectedRange(const CMSFlexGrid& grid) {
    // If there is neither a selection nor a current cell, the default-constructed range is
    // returned, and callers test it with IsEmpty.
    GridClipboard::Range range;
    const QModelIndexList selected = grid.selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        const QModelIndex current = grid.currentIndex();
        if (current.isValid()) {
            range = {current.row() + 1, current.column(), current.row() + 1, current.column()};
        }
        return range;
    }
    // The seeds make the first index set all four bounds. For example, view cells (0,2) and (3,1)
    // give top 1, bottom 4, left 1 and right 2, a bounding box that also takes in cells that were
    // not selected.
    range = {INT_MAX, INT_MAX, -1, -1};
    for (const QModelIndex& index : selected) {
        range.top = std::min(range.top, index.row() + 1);
        range.bottom = std::max(range.bottom, index.row() + 1);
        range.left = std::min(range.left, index.column());
        range.right = std::max(range.right, index.column());
    }
    return range;
}

}  // namespace

// The handler is parented to the grid, so it is destroyed with it; the filter is active from
// construction on.
GridKeyHandler::GridKeyHandler(CMSFlexGrid& grid) : QObject(&grid), m_grid(grid) {
    m_grid.installEventFilter(this);
}

bool GridKeyHandler::eventFilter(QObject* watched, QEvent* event) {
    // While a cell is being edited, keys reach the editor untouched, so copy and paste there act
    // on the editor's own text.
    if (watched == &m_grid && event->type() == QEvent::KeyPress && !m_grid.IsEditing()) {
        return HandleKey(static_cast<QKeyEvent*>(event));
    }
    return QObject::eventFilter(watched, event);
}

bool GridKeyHandler::HandleKey(QKeyEvent* event) {
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return true;
    }
    if (event->matches(QKeySequence::Paste)) {
        PasteAtCurrentCell();
        return true;
    }
    // Delete with any modifier held is not handled here and goes on to the view.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        EraseSelection();
        return true;
    }
    // Shift+F10 and the Menu key are the keyboard ways of asking for a context menu.
    if ((event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) ||
        event->key() == Qt::Key_Menu) {
        OpenContextMenu();
        return true;
    }
    // Returning false lets the view handle every other key, including navigation.
    return false;
}

void GridKeyHandler::CopySelection() {
    const GridClipboard::Range range = SelectedRange(m_grid);
    if (!range.IsEmpty()) {
        QApplication::clipboard()->setText(GridClipboard::Copy(m_grid.Model(), range));
    }
}

void GridKeyHandler::PasteAtCurrentCell() {
    const QModelIndex current = m_grid.currentIndex();
    if (!current.isValid()) {
        return;
    }
    // The view row is shifted by one to give the grid row; the returned count is the number of
    // cells that could not be placed.
    const int dropped = GridClipboard::Paste(m_grid.Model(), current.row() + 1, current.column(),
                                             QApplication::clipboard()->text());
    if (dropped > 0) {
        Q_EMIT CellsNotPasted(dropped);
    }
}

void GridKeyHandler::EraseSelection() {
    const GridClipboard::Range range = SelectedRange(m_grid);
    if (!range.IsEmpty()) {
        GridClipboard::Erase(m_grid.Model(), range);
    }
}

void GridKeyHandler::OpenContextMenu() {
    // At the current cell, else at the grid's corner; the page that owns the menu gets the
    // event as it would from the mouse.
    QPoint where(5, 5);
    const QModelIndex current = m_grid.currentIndex();
    if (current.isValid()) {
        where = m_grid.visualRect(current).center();
    }
    // The event carries the point in viewport coordinates and also mapped to global screen
    // coordinates, as a mouse-made event would.
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, where,
                                m_grid.viewport()->mapToGlobal(where));
    // The event is delivered synchronously to the viewport, where the scroll area receives its
    // context menu events.
    QCoreApplication::sendEvent(m_grid.viewport(), &menuEvent);
}
