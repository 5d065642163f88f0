#pragma once

#include <QStringList>

class GridModel;
class QWidget;

// What every set of pictures needs.

// Fills grid row ROW from column 1 on (column 0 is the row's number).
void SetRow(GridModel& grid, int row, const QStringList& cells);

// Shows the widget, lets it paint and saves it as FOLDER/NAME.png; prints what it wrote.
bool SaveShot(QWidget& widget, const QString& folder, const QString& name);
