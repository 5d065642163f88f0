#include "grid/ui/GridKeyHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>

#include <algorithm>

#include "captions/InterfaceTexts.h"
#include "grid/GridClipboard.h"
#include "grid/GridHistory.h"
#include "grid/GridModel.h"
#include "grid/ui/GridView.h"

namespace {

// The selected cells' bounding range in grid coordinates (the view's rows are grid rows 1..).
GridClipboard::Range SelectedRange(const GridView& grid) {
    GridClipboard::Range range;
    // The selection's ranges, not its cells: a whole grid of records selected is a few ranges.
    const QItemSelection selection = grid.selectionModel()->selection();
    if (selection.isEmpty()) {
        const QModelIndex current = grid.currentIndex();
        if (current.isValid()) {
            range = {current.row() + 1, current.column(), current.row() + 1, current.column()};
        }
        return range;
    }
    range = {INT_MAX, INT_MAX, -1, -1};
    for (const QItemSelectionRange& part : selection) {
        range.top = std::min(range.top, part.top() + 1);
        range.bottom = std::max(range.bottom, part.bottom() + 1);
        range.left = std::min(range.left, part.left());
        range.right = std::max(range.right, part.right());
    }
    return range;
}

// Records what `edit` changes as one undo step when the grid has a history.
template <typename Edit>
void AsStep(const GridView& grid, const QString& name, Edit edit) {
    if (GridHistory* history = grid.History()) {
        GridHistory::Step step(*history, name);
        edit();
    } else {
        edit();
    }
}

}  // namespace

GridKeyHandler::GridKeyHandler(GridView& grid) : QObject(&grid), m_grid(grid) {
    m_grid.installEventFilter(this);
}

bool GridKeyHandler::eventFilter(QObject* watched, QEvent* event) {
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
        PasteAtSelection();
        return true;
    }
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        EraseSelection();
        return true;
    }
    if ((event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) ||
        event->key() == Qt::Key_Menu) {
        OpenContextMenu();
        return true;
    }
    return false;
}

void GridKeyHandler::CopySelection() {
    const GridClipboard::Range range = SelectedRange(m_grid);
    if (!range.IsEmpty()) {
        QApplication::clipboard()->setText(GridClipboard::Copy(m_grid.Model(), range));
    }
}

void GridKeyHandler::PasteAtSelection() {
    // A Shift+arrow selection leaves the current cell at whichever corner it ended on; the
    // paste belongs at the block's top-left, as in a spreadsheet.
    const GridClipboard::Range range = SelectedRange(m_grid);
    if (range.IsEmpty()) {
        return;
    }
    int dropped = 0;
    AsStep(m_grid, LookupText(Texts::kStepPaste), [&] {
        dropped = GridClipboard::Paste(m_grid.Model(), range.top, range.left,
                                       QApplication::clipboard()->text());
    });
    if (dropped > 0) {
        Q_EMIT CellsNotPasted(dropped);
    }
}

void GridKeyHandler::EraseSelection() {
    const GridClipboard::Range range = SelectedRange(m_grid);
    if (!range.IsEmpty()) {
        AsStep(m_grid, LookupText(Texts::kStepDelete),
               [&] { GridClipboard::Erase(m_grid.Model(), range); });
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
    QContextMenuEvent menuEvent(QContextMenuEvent::Keyboard, where,
                                m_grid.viewport()->mapToGlobal(where));
    QCoreApplication::sendEvent(m_grid.viewport(), &menuEvent);
}
