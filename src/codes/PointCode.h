#pragma once

#include <QString>

#include "codes/CodeTable.h"

// What a point's code cell says once read against the table: the code, the line it belongs to,
// the control words after it, and how the point is drawn.
struct PointCode {
    QString code;      // the cell without its control words ("FENCE2"; "FENCE 2" too)
    QString lineName;  // the line's identity: the code's matching form, and its number
    // The table entry, for the code itself or for the code without its line number ("FENCE"
    // for "FENCE2"); none for a code the table does not hold.
    const CodeStyle* style = nullptr;
    QString layer;  // the entry's layer, or the code cleaned ("0" for no code)
    int colour = 7;
    PointSymbol symbol = PointSymbol::Circle;
    LineKind line = LineKind::None;
    bool start = false;
    bool end = false;
    bool close = false;
};

// Reads a code cell: control words are peeled off its end (as many as stand there, never the
// code itself), then the rest is looked up whole, and failing that without the number at its
// end ("FENCE2", "FENCE 2"). Letter case and spacing do not matter.
PointCode ReadPointCode(const QString& cell, const CodeTable& table);
