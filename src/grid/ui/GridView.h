#pragma once

#include <QTableView>

class FrozenNumberColumn;
class GridHistory;
class GridKeyHandler;
class GridModel;

// The record grid on screen: a table view over the shared GridModel, which every command reads
// and writes (column widths in twips included; the view follows them). Row 0 of the model is the
// header; double clicking a data cell opens the in-place editor ("m_cellEdit"), which writes its
// text into that cell when it loses the focus; so do F2 and typing. GridKeyHandler adds Delete,
// copy, paste and the context menu key. With a history set, typing, Delete and paste are steps
// that can be undone.
class GridView : public QTableView {
    Q_OBJECT

public:
    explicit GridView(GridModel& model, QWidget* parent = nullptr);

    GridModel& Model() const { return m_model; }
    GridKeyHandler* Keys() const { return m_keys; }
    FrozenNumberColumn* Frozen() const { return m_frozen; }
    // The undo history edits are recorded in; null records nothing.
    GridHistory* History() const { return m_history; }
    void SetHistory(GridHistory* history) { m_history = history; }
    // A cell's editor is open.
    bool IsEditing() const { return state() == EditingState; }
    // Writes the open editor's text into its cell and closes it, so a command that follows
    // (Save, a question about unsaved content) sees what was typed.
    void CommitOpenEditor();

    // What an empty grid says (what to do first); drawn over the grid while it holds no
    // records.
    void SetEmptyHint(const QString& hint) { m_emptyHint = hint; }
    const QString& EmptyHint() const { return m_emptyHint; }
    // Whether any data cell (columns 1 on, rows 1 on) holds text.
    bool HasRecords() const;

    // The tool tip of a cell: what it holds for its row's kind of record; empty for none.
    QString CellToolTip(const QModelIndex& index) const;

    // Twips to pixels at the screen's logical resolution (1440 twips per inch).
    int TwipsToPixels(int twips) const;

    // Wide enough for every column without a horizontal scroll bar.
    QSize sizeHint() const override;

protected:
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    QModelIndex moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;

private:
    void ApplyColumnWidth(int col, int twips);
    void ApplyAllColumnWidths();

    GridModel& m_model;
    GridKeyHandler* m_keys = nullptr;
    FrozenNumberColumn* m_frozen = nullptr;
    GridHistory* m_history = nullptr;
    QString m_emptyHint;
};
