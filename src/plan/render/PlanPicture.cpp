#include "plan/render/PlanPicture.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include "files/FileResult.h"
#include "files/OutputFile.h"
#include "plan/PlanModel.h"
#include "plan/PlanView.h"
#include "plan/render/PlanPainter.h"
#include "plan/render/PlanSvgSymbols.h"

namespace PlanPicture {

namespace {

constexpr int kPngQuality = 80;

// Stands where the symbols go while Qt writes the rest of the picture; replaced by their markup.
constexpr char kSymbolsMark[] = "PlanSymbolsGoHere";

// The SVG of the plan: Qt's generator writes the ground, lines, labels, legend and furniture,
// the symbols are written once each and referred to (PlanSvgSymbols). Empty when the generator's
// text held no mark to put them at.
QByteArray SvgBytes(const PlanModel& model, const PlanView& view, const PlanStyle& style,
                    QSize size) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(size);
    generator.setViewBox(QRect(QPoint(0, 0), size));
    generator.setTitle(QStringLiteral("Plan"));
    QPainter painter(&generator);
    PlanStyle vector = style;
    vector.vectorSymbols = true;
    QByteArray symbols;
    vector.symbolWriter = [&](QPainter& p, const std::vector<int>& points, bool coded) {
        symbols = PlanSvgSymbols::Markup(model, view, points, coded);
        p.save();
        p.resetTransform();
        p.drawText(QPointF(0, 0), QString::fromLatin1(kSymbolsMark));
        p.restore();
    };
    PaintPlan(painter, model, view, vector);
    painter.end();
    buffer.close();

    const qsizetype mark = bytes.indexOf(kSymbolsMark);
    const qsizetype begin = mark < 0 ? -1 : bytes.lastIndexOf("<text", mark);
    const qsizetype end = mark < 0 ? -1 : bytes.indexOf("</text>", mark);
    if (begin < 0 || end < 0) {
        return {};
    }
    return bytes.replace(begin, end + static_cast<qsizetype>(sizeof "</text>") - 1 - begin,
                         symbols);
}

}  // namespace

Format FormatOf(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("png")) {
        return Format::Png;
    }
    if (suffix == QLatin1String("svg")) {
        return Format::Svg;
    }
    return Format::Unknown;
}

FileResult Save(const QString& path, const PlanModel& model, const PlanView& view,
                const PlanStyle& style) {
    const Format format = FormatOf(path);
    const QSize size = view.Size().toSize();
    QByteArray bytes;
    if (format == Format::Png) {
        // Opaque from the start: converting a large image afterwards would run on Qt's
        // thread pool, for nothing.
        QImage image(size, QImage::Format_RGB32);
        if (image.isNull()) {
            return FileResult::Refused(path, QStringLiteral("The picture is too large: %1x%2")
                                                 .arg(size.width())
                                                 .arg(size.height()));
        }
        QPainter painter(&image);
        PaintPlan(painter, model, view, style);
        painter.end();
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        // A light compression: a little larger, several times quicker for a busy drawing.
        image.save(&buffer, "PNG", kPngQuality);
    } else if (format == Format::Svg) {
        bytes = SvgBytes(model, view, style, size);
        if (bytes.isEmpty()) {
            return FileResult::Refused(path,
                                       QStringLiteral("The plan could not be written as SVG"));
        }
    } else {
        return FileResult::Refused(
            path, QStringLiteral("A plan picture is a .png or .svg file: %1").arg(path));
    }
    return WriteOutputFile(path, [&bytes](OutputFile& file) { return file.Write(bytes); });
}

QString LeftOutText(int count) {
    if (count <= 0) {
        return {};
    }
    if (count == 1) {
        return QStringLiteral("1 record without coordinates");
    }
    return QStringLiteral("%1 records without coordinates").arg(count);
}

}  // namespace PlanPicture
