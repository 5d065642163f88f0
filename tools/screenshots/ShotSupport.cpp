/*
 * Helpers shared by the screenshot sets: SetRow copies cells into one grid row, and SaveShot shows
 * a widget, processes pending events so it paints, saves its grab as a PNG and prints the outcome.
 */
#include "ShotSupport.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QWidget>

#include <cstdio>

#include "grid/GridModel.h"

void SetRow(GridModel& grid, int row, const QStringList& cells) {
    for (int c = 0; c < cells.size(); ++c) {
        grid.SetTextMatrix(row, c + 1, cells[c]);
    }
}

bool SaveShot(QWidget& widget, const QString& folder, const QString& name) {
    widget.show();
    QApplication::processEvents();
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = widget.grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}
