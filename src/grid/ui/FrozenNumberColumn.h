#pragma once

#include <QObject>

class GridView;
class QTableView;

// Keeps the grid's column 0 (the row numbers) in view when the grid scrolls sideways, as the
// grid control's fixed column does: a second view of the same model and selection, showing
// column 0 only, lies over the grid's left edge and scrolls up and down with it.
class FrozenNumberColumn : public QObject {
    Q_OBJECT

public:
    explicit FrozenNumberColumn(GridView& grid);

    QTableView* View() const { return m_view; }
    int Width() const;

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowOnlyColumnZero();
    void UpdateGeometry();

    GridView& m_grid;
    QTableView* m_view = nullptr;
};
