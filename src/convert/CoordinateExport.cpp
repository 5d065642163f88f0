/*
 * Writes the grid's points as one layout's file, streamed in pieces. A Walk adds the layout's
 * header, one record per point and then its trailer into one reused buffer, and hands the buffer
 * to a sink each time it passes the piece size. Format, Write and WriteFile differ only in the
 * sink they give it (a byte array, a device or an output file) and in how they report failure.
 * Refusal is checked before any walk starts. For GeoJSON, the walk places each point in WGS 84
 * once and writes the line work after the points. Points left out are counted through NoteLeftOut,
 * and the message functions turn a Result into text.
 */
#include "convert/CoordinateExport.h"

#include <QFileDevice>
#include <QIODevice>

#include <cmath>
#include <functional>
#include <optional>

#include "convert/Dxf.h"
#include "convert/GeoJson.h"
#include "convert/GisExport.h"
#include "convert/LandXml.h"
#include "convert/PointCoordinates.h"
#include "convert/PointsCsv.h"
#include "convert/SurveyPoints.h"
#include "files/OutputFile.h"
#include "geo/GisFile.h"
#include "geo/Wgs84Transform.h"
#include "grid/GridModel.h"
#include "text/CodePage.h"

namespace CoordinateExport {

namespace {

// Pieces of this size go to the file: large enough for few writes, small enough that a big grid
// never sits in memory twice.
constexpr qsizetype kChunkBytes = qsizetype{256} * 1024;

// How many left-out points the result names; the count covers them all.
constexpr int kLeftOutNamed = 5;

// The walk over the grid's points, handing each finished piece of the file to `sink`. Stops at
// the first piece the sink refuses.
class Walk {
public:
    // m_lines keeps a reference to options.lines, so the Options must outlive the walk. The
    // collector is kept only for GeoJSON, so no other layout ever feeds it. An invalid written
    // time falls back to the current time.
    Walk(const GridModel& grid, const Options& options, LineEnds ends,
         std::function<bool(QByteArrayView)> sink)
        : m_points(grid),
          m_layout(options.layout),
          m_separator(CodePage::Encode(options.separator)),
          m_written(options.written.isValid() ? options.written : QDateTime::currentDateTime()),
          m_system(options.system),
          m_lines(options.lines),
          m_lineCollector(options.layout == PointLayout::GeoJson ? options.lineCollector : nullptr),
          m_ends(ends),
          m_sink(std::move(sink)) {
        // The transform exists only for GeoJSON. The GeoJSON point and line paths dereference it
        // without checking, which is why no other layout reaches them.
        if (m_layout == PointLayout::GeoJson) {
            m_toWgs84.emplace(m_system);
        }
    }

    bool Run() {
        // Room past the piece size leaves space for the record that crosses the threshold.
        m_out.reserve(kChunkBytes + 4096);
        AppendHeader();
        while (m_points.Next()) {
            AppendPoint(m_points.Current());
            // A flush happens only after a point crosses the threshold, so a piece can be somewhat
            // larger than kChunkBytes. If the sink refuses a piece, the walk stops at once and the
            // trailer is never written.
            if (static_cast<qsizetype>(m_out.size()) >= kChunkBytes && !Flush()) {
                return false;
            }
        }
        // Line work comes only after all points. The collector's lines go first, then the lines
        // given in the options. Every other layout ignores both.
        if (m_layout == PointLayout::GeoJson) {
            if (m_lineCollector != nullptr) {
                for (const CollectedLine& line : m_lineCollector->TakeLines()) {
                    if (!AppendLine(line) || !FlushWhenFull()) {
                        return false;
                    }
                }
            }
            for (const LineFeature& line : m_lines) {
                if (!AppendLine(line) || !FlushWhenFull()) {
                    return false;
                }
            }
        }
        // The final flush sends whatever is left after the trailer. Flush reports success on an
        // empty buffer.
        AppendTrailer();
        return Flush();
    }

    // Points written so far, and those left out.
    void Tally(Result& result) const {
        // Meant for use after Run. After a failed Run, the counts reach only as far as the walk
        // got.
        result.records = m_records;
        result.leftOut = m_tally.leftOut;
        result.firstLeftOut = m_tally.firstLeftOut;
        result.outsideSystem = m_tally.outsideSystem;
        result.lines = m_linesWritten;
        result.linesOutside = m_linesOutside;
    }

private:
    // The layouts not named here (the record layouts) have no header.
    void AppendHeader() {
        switch (m_layout) {
            case PointLayout::Dxf:
                Dxf::AppendHeader(m_out, m_ends);
                break;
            case PointLayout::GeoJson:
                GeoJson::AppendHeader(m_out, m_ends);
                break;
            case PointLayout::LandXml:
                LandXml::AppendHeader(m_out, m_written, m_ends, m_system);
                break;
            case PointLayout::Csv:
                PointsCsv::AppendHeader(m_out, m_ends);
                break;
            default:
                break;
        }
    }

    void AppendTrailer() {
        switch (m_layout) {
            case PointLayout::Dxf:
                Dxf::AppendTrailer(m_out, m_ends);
                break;
            case PointLayout::GeoJson:
                // The trailer is told whether nothing at all was written, points and lines
                // together, so it can close an empty file.
                GeoJson::AppendTrailer(m_out, m_records + m_linesWritten == 0, m_ends);
                break;
            case PointLayout::LandXml:
                LandXml::AppendTrailer(m_out, m_ends);
                break;
            default:
                break;
        }
    }

    void AppendPoint(const SurveyPoints::Point& point) {
        if (m_layout == PointLayout::GeoJson) {
            AppendGeoJsonPoint(point);
            return;
        }
        // Outside GeoJSON, a point without a true position is left out unless the layout is a
        // record layout, which writes any text.
        if (!point.HasTruePosition() && !WritesAnyText()) {
            LeaveOut(point);
            return;
        }
        switch (m_layout) {
            case PointLayout::Dxf:
                // FitPoint either keeps the fields as they are or writes a rewritten copy into
                // m_drawn, which is then the copy drawn. A coordinate that is not a number leaves
                // the point out.
                switch (Dxf::FitPoint(point.fields, point.at, m_drawn)) {
                    case Dxf::Fit::AsHeld:
                        AppendDxfPoint(point.fields, *point.at);
                        return;
                    case Dxf::Fit::Rewritten:
                        AppendDxfPoint(m_drawn, *point.at);
                        return;
                    case Dxf::Fit::NotANumber:
                        LeaveOut(point);
                        return;
                }
                // Without this return, a Fit value outside the three named cases would fall
                // through into the LandXml and CSV case below.
                return;
            case PointLayout::LandXml:
            case PointLayout::Csv:
                AppendNumericPoint(point);
                return;
            default:
                // The record layouts write the fields as they stand, with the encoded separator
                // and the row's record number.
                AppendRecord(point.fields, point.recordNumber);
                return;
        }
    }

    // The coordinate layouts have a place for any text, a made-up position included.
    bool WritesAnyText() const {
        // The four numeric layouts answer false, and every other layout answers true.
        switch (m_layout) {
            case PointLayout::Dxf:
            case PointLayout::GeoJson:
            case PointLayout::LandXml:
            case PointLayout::Csv:
                return false;
            default:
                return true;
        }
    }

    void AppendRecord(const PointFields& fields, int recordNumber) {
        AppendPointRecord(m_out, fields, m_layout, m_separator, recordNumber, m_ends);
        ++m_records;
    }

    void AppendDxfPoint(const PointFields& fields, const PointCoordinates& at) {
        Dxf::AppendPointEntities(m_out, fields, at, m_ends);
        ++m_records;
    }

    // LandXML and CSV need numeric coordinates, so a point with none is left out.
    void AppendNumericPoint(const SurveyPoints::Point& point) {
        const std::optional<PointCoordinates>& at = point.at;
        if (!at) {
            LeaveOut(point);
            return;
        }
        if (m_layout == PointLayout::LandXml) {
            LandXml::AppendPoint(m_out, point, *at, m_ends);
        } else {
            PointsCsv::AppendRow(m_out, point, *at, m_ends);
        }
        ++m_records;
    }

    // The point placed in WGS 84 once, for its feature and for the line work gathered in the
    // walk.
    void AppendGeoJsonPoint(const SurveyPoints::Point& point) {
        const std::optional<PointCoordinates>& at = point.at;
        Geo::LonLat lonLat;
        // The short-circuit means PROJ is asked only for a point that has a true position and
        // coordinates.
        const bool placed =
            point.HasTruePosition() && at && m_toWgs84->ToLonLat(at->x, at->y, at->z, lonLat);
        if (m_lineCollector != nullptr) {
            // The collector sees every point in walk order, with null where the point was not
            // placed, so that it can mark line vertices built from that point as unplaced.
            m_lineCollector->Take(point, placed ? &lonLat : nullptr);
        }
        if (!placed) {
            // Only a point that had a position PROJ refused counts as outside the system. A point
            // whose X, Y or Z is not a number, or whose position is made up, is left out without
            // being counted there. So outsideSystem never exceeds leftOut.
            if (point.HasTruePosition() && at) {
                ++m_tally.outsideSystem;
            }
            LeaveOut(point);
            return;
        }
        // m_records == 0 tells the feature whether it is the first one written.
        GeoJson::AppendFeature(m_out, point, lonLat, m_records == 0, m_ends);
        ++m_records;
    }

    // A line goes whole or not at all: one vertex PROJ cannot place leaves the line out.
    bool AppendLine(const LineFeature& line) {
        // m_lonLats is a member, so its capacity is reused from one line to the next.
        m_lonLats.clear();
        m_lonLats.reserve(line.vertices.size());
        for (const PointCoordinates& at : line.vertices) {
            Geo::LonLat lonLat;
            if (!m_toWgs84->ToLonLat(at.x, at.y, at.z, lonLat)) {
                ++m_linesOutside;
                // A line left out is not a write failure, so the walk goes on. Only a refused
                // piece makes this return false.
                return true;
            }
            m_lonLats.push_back(lonLat);
        }
        return AppendPlacedLine(line.code, line.layer, line.closed, m_lonLats.size(),
                                [this](size_t i) -> const Geo::LonLat& { return m_lonLats[i]; });
    }

    bool AppendLine(const CollectedLine& line) {
        // The line holds indexes into the collector's shared vertices, and this lambda resolves
        // them.
        const auto vertex = [this, &line](size_t i) -> const Geo::LonLat& {
            return m_lineCollector->Vertex(line.vertices[i]);
        };
        for (size_t i = 0; i < line.vertices.size(); ++i) {
            // Every vertex is checked before any byte of the line is added, because the bytes of a
            // line already started cannot be taken back. For example, in a line of three vertices
            // whose second has a NaN longitude, the line is counted outside and nothing of it is
            // written.
            if (std::isnan(vertex(i).lon)) {
                ++m_linesOutside;
                return true;
            }
        }
        return AppendPlacedLine(line.code, line.layer, line.closed, line.vertices.size(), vertex);
    }

    // A long line goes to the file in pieces, as the points do.
    template <typename VertexAt>
    bool AppendPlacedLine(const QString& code, const QString& layer, bool closed, size_t count,
                          VertexAt vertex) {
        // The line is marked first only if no point and no line came before it.
        GeoJson::AppendLineStart(m_out, closed, m_records + m_linesWritten == 0, m_ends);
        // When WrittenBackwards holds, the vertices are read from the last one down. For example,
        // with a count of 4, steps 0 to 3 read vertices 3, 2, 1 and 0.
        const bool backwards = GeoJson::WrittenBackwards(count, closed, vertex);
        const size_t last = count - 1;
        for (size_t i = 0; i < count; ++i) {
            GeoJson::AppendLineVertex(m_out, vertex(backwards ? last - i : i), i);
            // A long line is flushed in the middle of its feature, so the sink receives bytes, not
            // whole records.
            if (!FlushWhenFull()) {
                return false;
            }
        }
        // The end gets the vertex that was written first, whichever direction the line was written
        // in.
        GeoJson::AppendLineEnd(m_out, code, layer, closed, vertex(backwards ? last : 0));
        ++m_linesWritten;
        return true;
    }

    // Succeeds without writing while the buffer is under the piece size. Otherwise it returns what
    // the flush returned.
    bool FlushWhenFull() { return static_cast<qsizetype>(m_out.size()) < kChunkBytes || Flush(); }

    void LeaveOut(const SurveyPoints::Point& point) {
        // Goes through the public NoteLeftOut, so the walk counts and names points by the same
        // rule as its callers.
        NoteLeftOut(m_tally, point.row, point.fields.number, point.madeUp);
    }

    bool Flush() {
        if (m_out.empty()) {
            return true;
        }
        // The view points into m_out, which is cleared right after, so the sink must be done with
        // the bytes before it returns. The buffer is cleared even when the sink fails.
        const bool ok = m_sink(QByteArrayView(m_out.data(), static_cast<qsizetype>(m_out.size())));
        m_out.clear();  // keeps the capacity for the next piece
        return ok;
    }

    SurveyPoints::Walker m_points;
    const PointLayout m_layout;
    const QByteArray m_separator;
    const QDateTime m_written;
    const Geo::CoordinateSystem m_system;
    const std::vector<LineFeature>& m_lines;
    // Null unless the layout is GeoJSON and the caller gave a collector.
    LineCollector* const m_lineCollector;
    std::vector<Geo::LonLat> m_lonLats;
    int m_linesWritten = 0;
    int m_linesOutside = 0;
    std::optional<Geo::Wgs84Transform> m_toWgs84;
    const LineEnds m_ends;
    const std::function<bool(QByteArrayView)> m_sink;
    RecordBuffer m_out;
    // The scratch fields that Dxf::FitPoint rewrites a point into.
    PointFields m_drawn;
    int m_records = 0;
    // Only leftOut, firstLeftOut and outsideSystem are filled here. Tally copies them out together
    // with the walk's own counters.
    Result m_tally;  // the points left out
};

// Why nothing is written for these options, when nothing is to be; `toDevice` for a writer that
// has only a device or bytes, where the GIS files (files of GDAL's) cannot go.
std::optional<FileResult> Refusal(const Options& options, const QString& path, bool toDevice) {
    // Format and Write pass true, because the GIS layouts are written only by GisExport, to a
    // path.
    if (toDevice && PointLayouts::IsGisFile(options.layout)) {
        return FileResult::Refused(path, QStringLiteral("GDAL writes GIS files to disk only."));
    }
    if (options.layout == PointLayout::GeoJson) {
        // The local grid has no link to WGS 84, so GeoJSON cannot be placed from it.
        if (options.system.IsLocal()) {
            return FileResult::Refused(path, Geo::LocalGridRefusal("GeoJSON"));
        }
        // This transform is built only to test that it is valid and to report its error. The walk
        // builds its own.
        const Geo::Wgs84Transform transform(options.system);
        if (!transform.Valid()) {
            return FileResult::Refused(path, transform.Error());
        }
    }
    return std::nullopt;
}

}  // namespace

void NoteLeftOut(Result& result, int row, const QByteArray& number, SurveyPoints::MadeUp madeUp) {
    // The comparison uses the count before this point. With kLeftOutNamed at 5, the first five
    // points are named (at counts 0 to 4), and from the sixth on they are only counted.
    if (result.leftOut++ < kLeftOutNamed) {
        result.firstLeftOut.append(LeftOutPoint{row, number, madeUp});
    }
}

QByteArray Format(const GridModel& grid, const Options& options, LineEnds ends) {
    QByteArray file;
    // A refusal, GIS layouts included, gives empty bytes, and its reason is not kept.
    if (Refusal(options, {}, true)) {
        return file;
    }
    // This sink never refuses, so Run cannot fail here, and its result is ignored.
    Walk walk(grid, options, ends, [&file](QByteArrayView piece) {
        file.append(piece);
        return true;
    });
    walk.Run();
    return file;
}

Result Write(const GridModel& grid, const Options& options, QIODevice& device) {
    // A device has no path to give the refusal.
    if (const std::optional<FileResult> refused = Refusal(options, {}, true)) {
        Result result;
        result.file = *refused;
        return result;
    }
    Walk walk(grid, options, LineEnds::Disk, [&device](QByteArrayView piece) {
        // A short write counts as a failure and stops the walk.
        return device.write(piece.data(), piece.size()) == piece.size();
    });
    Result result;
    if (!walk.Run()) {
        // A file device names its file; any other device has no path to name.
        const auto* file = qobject_cast<const QFileDevice*>(&device);
        result.file = FileResult::WriteFailed(file != nullptr ? file->fileName() : QString(),
                                              device.errorString());
    }
    // The counts are filled in even after a failed write.
    walk.Tally(result);
    return result;
}

Result WriteFile(const GridModel& grid, const Options& options, const QString& path) {
    Result result;
    // GIS layouts return GisExport's own result, and the Refusal below is never consulted for
    // them.
    if (PointLayouts::IsGisFile(options.layout)) {
        return GisExport::WriteFile(grid, options, path);
    }
    if (const std::optional<FileResult> refused = Refusal(options, path, false)) {
        result.file = *refused;
        return result;
    }
    // The walk can only be built inside the callback, where the output file exists. If the
    // callback never ran, the walk stays empty and the counts stay zero.
    std::optional<Walk> walk;
    result.file = WriteOutputFile(path, [&](OutputFile& file) {
        walk.emplace(grid, options, LineEnds::Disk,
                     [&file](QByteArrayView piece) { return file.Write(piece); });
        // Run's result tells WriteOutputFile whether the file was written to the end.
        return walk->Run();
    });
    if (walk) {
        walk->Tally(result);
    }
    return result;
}

QString LeftOutMessage(const Result& result) {
    if (result.leftOut == 0) {
        return {};
    }
    // Points PROJ could not place are rare (far outside the system's area); they are named
    // among the others.
    QString why = QStringLiteral("X, Y or Z is not a number.");
    // The reason is chosen by how many left-out points PROJ refused. For example, leftOut 7 and
    // outsideSystem 2 gives the combined text with "(2 of them)". If all 7 were refused, only the
    // PROJ reason is given. If none were, only the not-a-number reason is given.
    if (result.outsideSystem == result.leftOut) {
        why = QStringLiteral(
            "PROJ cannot place them in WGS 84, too far outside the coordinate "
            "system's area.");
    } else if (result.outsideSystem > 0) {
        why = QStringLiteral(
                  "X, Y or Z is not a number, or (%1 of them) PROJ cannot place the "
                  "point in WGS 84, too far outside the coordinate system's area.")
                  .arg(result.outsideSystem);
    }
    // For example, records 1 and leftOut 7 give "1 point written, 7 left out: …".
    QString message =
        QStringLiteral("%1 %2 written, %3 left out: %4")
            .arg(result.records)
            .arg(result.records == 1 ? QStringLiteral("point") : QStringLiteral("points"))
            .arg(result.leftOut)
            .arg(why);
    // Names at most the first five points, each with its grid row and its number decoded from the
    // code page.
    for (const LeftOutPoint& point : result.firstLeftOut) {
        message += QStringLiteral("\nRow %1, point %2")
                       .arg(QString::number(point.row), CodePage::Decode(point.number));
        switch (point.madeUp) {
            case SurveyPoints::MadeUp::No:
                break;
            case SurveyPoints::MadeUp::StationNotANumber:
                message += QStringLiteral(
                    ": measured from a station whose X, Y or Z is not a "
                    "number");
                break;
            case SurveyPoints::MadeUp::ReadingNotANumber:
                message += QStringLiteral(": an angle or the distance is not a number");
                break;
        }
    }
    // For example, leftOut 7 with five named adds "... and 2 more".
    if (result.leftOut > result.firstLeftOut.size()) {
        message +=
            QStringLiteral("\n... and %1 more").arg(result.leftOut - result.firstLeftOut.size());
    }
    // A line through such a point cannot be drawn without it: it is left out whole.
    if (result.linesOutside > 0) {
        // Only the GeoJSON and KML paths count lines outside the system.
        message +=
            QStringLiteral(
                "\n%1 %2 of the line work left out: PROJ cannot place a "
                "point of it in WGS 84.")
                .arg(result.linesOutside)
                .arg(result.linesOutside == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
    }
    return message;
}

QString CutTextsMessage(const Result& result) {
    // Only the Shapefile path counts cut texts. The walk never sets this count.
    if (result.cutTexts == 0) {
        return {};
    }
    return QStringLiteral(
               "A Shapefile field holds at most %1 bytes: the name or code of %2 %3 "
               "was cut to that.")
        .arg(Geo::kShapefileTextBytes)
        .arg(result.cutTexts)
        .arg(result.cutTexts == 1 ? QStringLiteral("point") : QStringLiteral("points"));
}

QString LinesFileMessage(const Result& result, PointLayout layout) {
    // Only a Shapefile puts its line work in a set of its own, whose path is derived from the
    // points' path.
    if (layout != PointLayout::Shapefile || result.lines == 0) {
        return {};
    }
    return QStringLiteral("%1: %2 %3 of line work")
        .arg(Geo::GisFileWriter::LinesPath(Geo::GisFormat::Shapefile, result.file.path))
        .arg(result.lines)
        .arg(result.lines == 1 ? QStringLiteral("line") : QStringLiteral("lines"));
}

}  // namespace CoordinateExport
