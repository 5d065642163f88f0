#include "convert/Dxf.h"

#include <algorithm>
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
    return std::any_of(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; });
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
        "TEXT\n8\nNOKTA_NO\n10\n%s\n20\n%.3f\n30\n%s\n40\n1\n1\n%s\n50\n0\n0\n"
        "TEXT\n8\nNOKTA_KOT\n10\n%s\n20\n%.3f\n30\n%s\n40\n1\n1\n%s\n50\n45\n0\n");
    const double x = at.x;
    // Both labels stand at Y + 1: written once, copied twice.
    thread_local RecordBuffer labelsEast;
    labelsEast.clear();
    AppendFixed3(labelsEast, at.y + 1);
    const QByteArrayView east(labelsEast.data(), static_cast<qsizetype>(labelsEast.size()));
    char numberRoom[10];
    char heightRoom[10];
    const QByteArrayView numberLabel = SurveyCalc::PadLeft10(point.number, numberRoom);
    const QByteArrayView heightLabel = SurveyCalc::PadLeft10(point.z, heightRoom);
    kEntityGroup.Append(out,
                        {point.y, point.x, point.z,           // circle
                         east, x - 1, point.z, numberLabel,   // point number
                         east, x + 1, point.z, heightLabel},  // height
                        ends);
}

}  // namespace Dxf
