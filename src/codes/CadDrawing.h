#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

#include "codes/CodeTable.h"
#include "convert/CoordinateExport.h"
#include "convert/RecordFormat.h"

class CodedSurvey;
class GridModel;

// The drawing for CAD programs: DXF R12 (AC1009), which every CAD program reads, with the texts
// in the system code page ($DWGCODEPAGE ANSI_936).
//   HEADER    $ACADVER, $DWGCODEPAGE, $INSBASE, $EXTMIN/$EXTMAX and $LIMMIN/$LIMMAX around the
//             points (so the drawing opens on them), $PDMODE/$PDSIZE;
//   TABLES    VPORT *ACTIVE on the points, LTYPE CONTINUOUS, a LAYER for every layer used (with
//             its code's colour), STYLE STANDARD;
//   BLOCKS    one block per symbol (PT_CIRCLE, PT_CROSS, PT_SQUARE, PT_TRIANGLE, PT_DOT) drawn on
//             layer 0, with the attribute definitions POINT, HEIGHT and CODE (CODE hidden);
//   ENTITIES  per point an INSERT of its symbol on its code's layer with the three ATTRIBs and a
//             POINT at the same place for snapping; stations on the layer STATIONS; then the
//             line work as 3D POLYLINEs (closed where closed).
// Drawing x is east (Y), y north (X), z the height. Names are upper case.
namespace CadDrawing {

// Half the width of a symbol, and the height of its texts, in drawing units.
inline constexpr double kSymbolSize = 0.5;

// Writes the drawing in pieces to `sink`; false as soon as the sink refuses one.
bool Write(const CodedSurvey& survey, LineEnds ends,
           const std::function<bool(QByteArrayView)>& sink);

// The whole drawing's bytes.
QByteArray Format(const CodedSurvey& survey, LineEnds ends = LineEnds::Disk);

// The coordinate export's "DXF for CAD": the grid's points read against the table and written
// to `path` (through a temporary file, so a failure leaves an earlier file as it was). Points
// whose X, Y or Z is not a number are left out and counted, as in the other drawings.
CoordinateExport::Result WriteFile(const GridModel& grid, const CodeTable& table,
                                   const QString& path);

}  // namespace CadDrawing
