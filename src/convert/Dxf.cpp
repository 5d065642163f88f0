#include "convert/Dxf.h"

#include <charconv>
#include <optional>

#include "convert/PointLayout.h"
#include "convert/SurveyCalc.h"

namespace Dxf {

namespace {

// Sign, digits, point, exponent and blanks: what every DXF reader takes as a number, as it
// stands. Any other character (a line break, the x of a hexadecimal number) is not.
bool IsPlainDecimal(const QByteArray& text) {
    for (const char c : text) {
        const bool plain = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' ||
                           c == 'E' || c == ' ' || c == '\t';
        if (!plain) {
            return false;
        }
    }
    return true;
}

bool HasLineBreak(const QByteArray& text) {
    return text.contains('\n') || text.contains('\r');
}

// The shortest decimal text that reads back as `value`.
QByteArray DecimalText(double value) {
    char room[32];
    const std::to_chars_result end = std::to_chars(room, room + sizeof room, value);
    return QByteArray(room, end.ptr - room);
}

}  // namespace

Fit FitPoint(const PointFields& point, const std::optional<PointCoordinates>& at,
             PointFields& drawn) {
    if (!at) {
        return Fit::NotANumber;
    }
    const double values[] = {at->x, at->y, at->z};
    const bool plain = !HasLineBreak(point.number) && IsPlainDecimal(point.x) &&
                       IsPlainDecimal(point.y) && IsPlainDecimal(point.z);
    if (plain) {
        return Fit::AsHeld;
    }
    drawn = point;
    QByteArray* rewritten[] = {&drawn.x, &drawn.y, &drawn.z};
    for (int i = 0; i < 3; ++i) {
        if (!IsPlainDecimal(*rewritten[i])) {
            *rewritten[i] = DecimalText(values[i]);
        }
    }
    drawn.number.replace('\n', ' ').replace('\r', ' ');
    return Fit::Rewritten;
}

void AppendHeader(RecordBuffer& out, LineEnds ends) {
    AppendText(out, kHeader, ends);
}

void AppendTrailer(RecordBuffer& out, LineEnds ends) {
    AppendText(out, kTrailer, ends);
}

void AppendPointEntities(RecordBuffer& out, const PointFields& point, LineEnds ends) {
    AppendPointEntities(out, point, {CellNumber(point.x), CellNumber(point.y), 0}, ends);
}

void AppendPointEntities(RecordBuffer& out, const PointFields& point, const PointCoordinates& at,
                         LineEnds ends) {
    // Entity types in upper case: the exact readers (LibreCAD, QCAD) skip any other spelling.
    static const RecordFormat kEntityGroup(
        "CIRCLE\n8\nNOKTA\n10\n%s\n20\n%s\n30\n%s\n40\n1\n0\n"
        "TEXT\n8\nNOKTA_NO\n10\n%.3f\n20\n%.3f\n30\n%s\n40\n1\n1\n%s\n50\n0\n0\n"
        "TEXT\n8\nNOKTA_KOT\n10\n%.3f\n20\n%.3f\n30\n%s\n40\n1\n1\n%s\n50\n45\n0\n");
    const double x = at.x;
    const double y = at.y;
    char numberRoom[10];
    char heightRoom[10];
    const QByteArrayView numberLabel = SurveyCalc::PadLeft10(point.number, numberRoom);
    const QByteArrayView heightLabel = SurveyCalc::PadLeft10(point.z, heightRoom);
    kEntityGroup.Append(out,
                        {point.y, point.x, point.z,            // circle
                         y + 1, x - 1, point.z, numberLabel,   // point number
                         y + 1, x + 1, point.z, heightLabel},  // height
                        ends);
}

}  // namespace Dxf
