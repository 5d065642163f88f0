#pragma once

#include <QDialog>

#include "geo/CoordinateSystem.h"

class QLineEdit;
class QPushButton;
class QSortFilterProxyModel;
class QStandardItemModel;
class QTableView;

// "Coordinate system": the local grid, or a projected system from PROJ's database, found by
// typing part of its code, name or area of use. Returns the choice; stores nothing.
class CoordinateSystemDlg : public QDialog {
    Q_OBJECT

public:
    explicit CoordinateSystemDlg(const Geo::CoordinateSystem& current, QWidget* parent = nullptr);

    // What OK confirmed.
    const Geo::CoordinateSystem& Chosen() const { return m_chosen; }

    // The rows the search leaves in view (the local grid included).
    int VisibleRows() const;
    QTableView* Table() const { return m_table; }
    QLineEdit* Search() const { return m_search; }

public Q_SLOTS:
    void accept() override;

private:
    void Fill();
    void SelectSystem(int epsg);
    void OnSelectionChanged();

    Geo::CoordinateSystem m_chosen;
    QLineEdit* m_search = nullptr;
    QTableView* m_table = nullptr;
    QStandardItemModel* m_model = nullptr;
    QSortFilterProxyModel* m_filter = nullptr;
    QPushButton* m_okButton = nullptr;
};
