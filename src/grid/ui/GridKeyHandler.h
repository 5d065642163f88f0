#pragma once

#include <QObject>

class GridView;
class QKeyEvent;

// The grid's keys beyond moving about: Delete empties the selected cells, Ctrl+C copies them
// as tab-separated text, Ctrl+V pastes such text from the selection's top-left cell on (the
// current cell without a selection), Shift+F10 (or the
// menu key) opens the context menu at the current cell. Keys reach it only while no cell is
// being edited.
class GridKeyHandler : public QObject {
    Q_OBJECT

public:
    explicit GridKeyHandler(GridView& grid);

    bool eventFilter(QObject* watched, QEvent* event) override;

    void CopySelection();
    void PasteAtSelection();
    void EraseSelection();
    void OpenContextMenu();

Q_SIGNALS:
    // Pasted cells that fell past the last column.
    void CellsNotPasted(int count);

private:
    bool HandleKey(QKeyEvent* event);

    GridView& m_grid;
};
