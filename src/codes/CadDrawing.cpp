/*
 * Writes a coded survey as a CAD drawing made of group-code and value line pairs. Write emits the
 * header, tables, blocks and entities sections in that order through one Groups buffer.
 * EntityWriter hands that buffer to the sink each time it reaches kChunkBytes after a whole point
 * or line, and Write hands over whatever is left after EOF. Format collects every piece into one
 * QByteArray, while WriteFile streams the pieces to an output file and reports the counts. A sink
 * that returns false stops the write, and the false is passed up.
 */
#include "codes/CadDrawing.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <charconv>
#include <limits>
#include <optional>

#include "codes/CodedSurvey.h"
#include "files/OutputFile.h"
#include "text/CodePage.h"

namespace CadDrawing {

namespace {

// When streaming, the buffer goes to the sink once it reaches 256 KiB, so a large survey is
// written in pieces and not held whole.
constexpr qsizetype kChunkBytes = qsizetype{256} * 1024;
// Every symbol size, text height and attribute offset in this file scales with this one value.
constexpr double s = kSymbolSize;

// The name ties a point's INSERT to the BLOCK defined in WriteBlocks. The return after the switch
// covers a value outside the enum.
const char* BlockName(PointSymbol symbol) {
    switch (symbol) {
        case PointSymbol::Circle:
            return "PT_CIRCLE";
        case PointSymbol::Cross:
            return "PT_CROSS";
        case PointSymbol::Square:
            return "PT_SQUARE";
        case PointSymbol::Triangle:
            return "PT_TRIANGLE";
        case PointSymbol::Dot:
            return "PT_DOT";
    }
    return "PT_CIRCLE";
}

// The attributes of every symbol: tag, prompt, where the text sits beside the symbol, hidden.
struct Attribute {
    const char* tag;
    const char* prompt;
    double dx;
    double dy;
    bool hidden;
};
// Offsets are in symbol sizes: the number sits above and to the right, the height below it, and
// the code lower still and hidden.
constexpr Attribute kAttributes[] = {
    {"POINT", "Point number", 1.4 * s, 0.2 * s, false},
    {"HEIGHT", "Height", 1.4 * s, -1.2 * s, false},
    {"CODE", "Code", 1.4 * s, -2.6 * s, true},
};

// Group code and value lines, with the file's line ends.
class Groups {
public:
    // LineEnds::Disk ends every line with CR LF, and any other setting uses LF alone.
    explicit Groups(LineEnds ends) : m_crlf(ends == LineEnds::Disk) {}

    RecordBuffer& Out() { return m_out; }

    // Every other byte is copied unchanged, so the value's encoding is kept as given.
    void Text(int code, QByteArrayView value) {
        Code(code);
        // A line break inside a value would end the group early.
        for (const char c : value) {
            m_out += (c == '\r' || c == '\n') ? ' ' : c;
        }
        NewLine();
    }
    void Text(int code, const char* value) { Text(code, QByteArrayView(value)); }
    void Text(int code, const QByteArray& value) { Text(code, QByteArrayView(value)); }
    void Int(int code, int value) {
        Code(code);
        // Sixteen characters hold any int, including "-2147483648".
        char room[16];
        const auto end = std::to_chars(room, room + sizeof room, value);
        m_out.append(room, end.ptr);
        NewLine();
    }
    // The shortest plain decimal that reads back as `value`.
    void Number(int code, double value) {
        Code(code);
        char room[400];
        const auto end = std::to_chars(room, room + sizeof room, value, std::chars_format::fixed);
        m_out.append(room, end.ptr);
        NewLine();
    }
    // The coordinates go under first, first + 10 and first + 20, e.g. 10, 20 and 30 for a point's
    // position.
    void Point(int first, double x, double y, double z) {
        Number(first, x);
        Number(first + 10, y);
        Number(first + 20, z);
    }
    void Entity(const char* type, const char* layer) {
        Text(0, type);
        Text(8, layer);
    }
    void Entity(const char* type, const QByteArray& layer) {
        Text(0, type);
        Text(8, layer);
    }

private:
    void Code(int code) {
        char room[16];
        const auto end = std::to_chars(room, room + sizeof room, code);
        m_out.append(room, end.ptr);
        NewLine();
    }

    // A character at a time: appending the line end as a C string makes GCC 12 warn falsely
    // (-Wrestrict) in the release build.
    void NewLine() {
        if (m_crlf) {
            m_out += '\r';
        }
        m_out += '\n';
    }

    bool m_crlf;
    RecordBuffer m_out;
};

struct Extent {
    double min[3] = {0, 0, 0};
    double max[3] = {0, 0, 0};
};

// An empty survey gives all zeros. Axis 0 takes the point's y and axis 1 its x, as WritePoint
// does, so the drawing's x is the point's y.
Extent ExtentOf(const CodedSurvey& survey) {
    Extent extent;
    const auto& points = survey.Points();
    if (points.empty()) {
        return extent;
    }
    for (int i = 0; i < 3; ++i) {
        extent.min[i] = std::numeric_limits<double>::infinity();
        extent.max[i] = -std::numeric_limits<double>::infinity();
    }
    for (const CodedPoint& p : points) {
        const double at[3] = {p.at.y, p.at.x, p.at.z};
        for (int i = 0; i < 3; ++i) {
            extent.min[i] = std::min(extent.min[i], at[i]);
            extent.max[i] = std::max(extent.max[i], at[i]);
        }
    }
    // The symbols and their texts reach beyond the points.
    for (int i = 0; i < 2; ++i) {
        // The margin is added only on the two plane axes, so height is left as measured.
        extent.min[i] -= 4 * s;
        extent.max[i] += 4 * s;
    }
    return extent;
}

// The layers in the order first used, each with the colour of its first style; layer 0 first.
struct Layer {
    QByteArray name;
    int colour = 7;
};

// Layer "0" is preset with colour 7, so a style on "0" neither adds it twice nor changes its
// colour. A later style on an already seen layer leaves that layer's colour as the first style set
// it.
std::vector<Layer> LayersOf(const CodedSurvey& survey) {
    std::vector<Layer> layers = {{"0", 7}};
    QHash<QByteArray, size_t> seen = {{"0", 0}};
    for (const DrawStyle& style : survey.Styles()) {
        const QByteArray name = style.layer.toLatin1();
        if (!seen.contains(name)) {
            seen.insert(name, layers.size());
            layers.push_back({name, style.colour});
        }
    }
    return layers;
}

// $EXTMIN and $EXTMAX get three coordinates, while $LIMMIN and $LIMMAX get only the plane pair.
void WriteHeader(Groups& g, const Extent& extent) {
    g.Text(0, "SECTION");
    g.Text(2, "HEADER");
    g.Text(9, "$ACADVER");
    g.Text(1, "AC1009");
    g.Text(9, "$DWGCODEPAGE");
    g.Text(3, "ANSI_936");
    g.Text(9, "$INSBASE");
    g.Point(10, 0, 0, 0);
    g.Text(9, "$EXTMIN");
    g.Point(10, extent.min[0], extent.min[1], extent.min[2]);
    g.Text(9, "$EXTMAX");
    g.Point(10, extent.max[0], extent.max[1], extent.max[2]);
    g.Text(9, "$LIMMIN");
    g.Number(10, extent.min[0]);
    g.Number(20, extent.min[1]);
    g.Text(9, "$LIMMAX");
    g.Number(10, extent.max[0]);
    g.Number(20, extent.max[1]);
    // A POINT shows as a dot; the symbols carry the marks.
    g.Text(9, "$PDMODE");
    g.Int(70, 0);
    g.Text(9, "$PDSIZE");
    g.Number(40, 0);
    g.Text(0, "ENDSEC");
}

void WriteTables(Groups& g, const Extent& extent, const std::vector<Layer>& layers) {
    g.Text(0, "SECTION");
    g.Text(2, "TABLES");

    // The view a CAD program opens with: the points' extent.
    const double width = std::max(extent.max[0] - extent.min[0], 1.0);
    const double height = std::max(extent.max[1] - extent.min[1], 1.0);
    g.Text(0, "TABLE");
    g.Text(2, "VPORT");
    g.Int(70, 1);
    g.Text(0, "VPORT");
    g.Text(2, "*ACTIVE");
    g.Int(70, 0);
    g.Number(10, 0);
    g.Number(20, 0);
    g.Number(11, 1);
    g.Number(21, 1);
    g.Number(12, (extent.min[0] + extent.max[0]) / 2);
    g.Number(22, (extent.min[1] + extent.max[1]) / 2);
    g.Number(40, height * 1.1);
    g.Number(41, std::clamp(width / height, 0.2, 5.0));
    g.Text(0, "ENDTAB");

    g.Text(0, "TABLE");
    g.Text(2, "LTYPE");
    g.Int(70, 1);
    g.Text(0, "LTYPE");
    g.Text(2, "CONTINUOUS");
    g.Int(70, 0);
    g.Text(3, "Solid line");
    g.Int(72, 65);
    g.Int(73, 0);
    g.Number(40, 0);
    g.Text(0, "ENDTAB");

    g.Text(0, "TABLE");
    g.Text(2, "LAYER");
    // The count includes layer 0, which LayersOf always puts first.
    g.Int(70, static_cast<int>(layers.size()));
    for (const Layer& layer : layers) {
        g.Text(0, "LAYER");
        g.Text(2, layer.name);
        g.Int(70, 0);
        g.Int(62, layer.colour);
        g.Text(6, "CONTINUOUS");
    }
    g.Text(0, "ENDTAB");

    g.Text(0, "TABLE");
    g.Text(2, "STYLE");
    g.Int(70, 1);
    g.Text(0, "STYLE");
    g.Text(2, "STANDARD");
    g.Int(70, 0);
    g.Number(40, 0);
    g.Number(41, 1);
    g.Number(50, 0);
    g.Int(71, 0);
    g.Number(42, s);
    g.Text(3, "txt");
    g.Text(4, "");
    g.Text(0, "ENDTAB");

    g.Text(0, "ENDSEC");
}

void Line(Groups& g, double x1, double y1, double x2, double y2) {
    g.Entity("LINE", "0");
    g.Point(10, x1, y1, 0);
    g.Point(11, x2, y2, 0);
}

// Each shape is drawn around the block's origin, reaching from -s to s, so an INSERT places it
// centred on the point.
void WriteSymbolShape(Groups& g, PointSymbol symbol) {
    switch (symbol) {
        case PointSymbol::Circle:
            g.Entity("CIRCLE", "0");
            g.Point(10, 0, 0, 0);
            g.Number(40, s);
            return;
        case PointSymbol::Cross:
            Line(g, -s, -s, s, s);
            Line(g, -s, s, s, -s);
            return;
        case PointSymbol::Square:
            Line(g, -s, -s, s, -s);
            Line(g, s, -s, s, s);
            Line(g, s, s, -s, s);
            Line(g, -s, s, -s, -s);
            return;
        case PointSymbol::Triangle:
            Line(g, -s, -0.75 * s, s, -0.75 * s);
            Line(g, s, -0.75 * s, 0, s);
            Line(g, 0, s, -s, -0.75 * s);
            return;
        case PointSymbol::Dot: {
            // A filled square: SOLID takes its corners in the order 1, 2, 4, 3.
            const double q = s / 2;
            g.Entity("SOLID", "0");
            g.Point(10, -q, -q, 0);
            g.Point(11, q, -q, 0);
            g.Point(12, -q, q, 0);
            g.Point(13, q, q, 0);
            return;
        }
    }
}

// Every symbol in AllSymbols gets a block, whether any style uses it or not. The ATTDEFs have
// empty defaults, and each point fills them in through its ATTRIBs.
void WriteBlocks(Groups& g) {
    g.Text(0, "SECTION");
    g.Text(2, "BLOCKS");
    for (const PointSymbol symbol : CodeTable::AllSymbols()) {
        const char* name = BlockName(symbol);
        g.Entity("BLOCK", "0");
        g.Text(2, name);
        g.Int(70, 2);  // has attributes
        g.Point(10, 0, 0, 0);
        g.Text(3, name);
        WriteSymbolShape(g, symbol);
        for (const Attribute& a : kAttributes) {
            g.Entity("ATTDEF", "0");
            g.Point(10, a.dx, a.dy, 0);
            g.Number(40, s);
            g.Text(1, "");
            g.Text(3, a.prompt);
            g.Text(2, a.tag);
            g.Int(70, a.hidden ? 1 : 0);
        }
        g.Entity("ENDBLK", "0");
    }
    g.Text(0, "ENDSEC");
}

// Writes the points and lines, handing the buffer to the sink whenever it is full.
class EntityWriter {
public:
    // m_styles is built in Styles() order because points pick their style by index. m_sink is kept
    // by reference, so the function must outlive the writer, which holds within Write.
    EntityWriter(Groups& g, const CodedSurvey& survey, const std::vector<Layer>& layers,
                 const std::function<bool(QByteArrayView)>& sink)
        : m_g(g), m_survey(survey), m_sink(sink) {
        for (const Layer& layer : layers) {
            m_colourOfLayer.insert(layer.name, layer.colour);
        }
        for (const DrawStyle& style : survey.Styles()) {
            const QByteArray name = style.layer.toLatin1();
            m_styles.push_back({name, OwnColour(name, style.colour), BlockName(style.symbol)});
        }
    }

    bool Run() {
        m_g.Text(0, "SECTION");
        m_g.Text(2, "ENTITIES");
        for (const CodedPoint& point : m_survey.Points()) {
            WritePoint(point);
            if (!FlushWhenFull()) {
                return false;
            }
        }
        for (const LineWork::Line& line : m_survey.Lines()) {
            WriteLine(line);
            if (!FlushWhenFull()) {
                return false;
            }
        }
        m_g.Text(0, "ENDSEC");
        return true;
    }

private:
    struct Style {
        QByteArray layer;
        int colour = 0;  // 0: the layer's
        const char* block = nullptr;
    };

    // This is checked only between whole points and lines, so a chunk always ends at an entity
    // boundary. The buffer is cleared even when the sink fails, and the false return stops Run.
    bool FlushWhenFull() {
        RecordBuffer& out = m_g.Out();
        if (static_cast<qsizetype>(out.size()) < kChunkBytes) {
            return true;
        }
        const bool ok = m_sink(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
        out.clear();
        return ok;
    }

    void Colour(int colour) {
        if (colour != 0) {
            m_g.Int(62, colour);
        }
    }

    // point.style must be a valid index into Styles(). Group 66 with 1 says attributes follow the
    // INSERT, and the SEQEND closes them. The POINT drawn after it marks the exact position.
    void WritePoint(const CodedPoint& point) {
        const Style& style = m_styles[static_cast<size_t>(point.style)];
        const double e = point.at.y;
        const double n = point.at.x;
        const double z = point.at.z;
        m_g.Entity("INSERT", style.layer);
        Colour(style.colour);
        m_g.Int(66, 1);
        m_g.Text(2, style.block);
        m_g.Point(10, e, n, z);
        // These are in kAttributes' order: number, height, code.
        const QByteArrayView values[] = {point.number, point.height, point.code};
        for (size_t i = 0; i < std::size(kAttributes); ++i) {
            const Attribute& a = kAttributes[i];
            m_g.Entity("ATTRIB", style.layer);
            Colour(style.colour);
            m_g.Point(10, e + a.dx, n + a.dy, z);
            m_g.Number(40, s);
            m_g.Text(1, values[i]);
            m_g.Text(2, a.tag);
            m_g.Int(70, a.hidden ? 1 : 0);
        }
        m_g.Entity("SEQEND", style.layer);
        m_g.Entity("POINT", style.layer);
        Colour(style.colour);
        m_g.Point(10, e, n, z);
    }

    // Vertices swap x and y as points do. Flag 8 marks a 3D polyline, and 1 is added when the line
    // is closed, giving 9.
    void WriteLine(const LineWork::Line& line) {
        const QByteArray layer = line.layer.toLatin1();
        const int colour = OwnColour(layer, line.colour);
        m_g.Entity("POLYLINE", layer);
        Colour(colour);
        m_g.Int(66, 1);
        m_g.Point(10, 0, 0, 0);
        m_g.Int(70, 8 | (line.closed ? 1 : 0));  // a 3D polyline
        for (const PointCoordinates& v : line.vertices) {
            m_g.Entity("VERTEX", layer);
            Colour(colour);
            m_g.Point(10, v.y, v.x, v.z);
            m_g.Int(70, 32);  // a 3D polyline's vertex
        }
        m_g.Entity("SEQEND", layer);
    }

    // 0 (by layer) when the layer has this colour; a code on a layer whose colour is another
    // code's keeps its own.
    int OwnColour(const QByteArray& layer, int colour) const {
        // QHash::value gives 0 for a layer the map lacks. For example, style colour 1 on a layer
        // of colour 1 gives 0, while colour 3 on the same layer stays 3.
        return m_colourOfLayer.value(layer) == colour ? 0 : colour;
    }

    Groups& m_g;
    const CodedSurvey& m_survey;
    const std::function<bool(QByteArrayView)>& m_sink;
    std::vector<Style> m_styles;
    QHash<QByteArray, int> m_colourOfLayer;
};

}  // namespace

// An empty survey still yields a full file with header, tables and blocks. The header sections
// reach the sink with the first full chunk or with the final piece.
bool Write(const CodedSurvey& survey, LineEnds ends,
           const std::function<bool(QByteArrayView)>& sink) {
    Groups g(ends);
    const Extent extent = ExtentOf(survey);
    const std::vector<Layer> layers = LayersOf(survey);
    WriteHeader(g, extent);
    WriteTables(g, extent, layers);
    WriteBlocks(g);
    EntityWriter entities(g, survey, layers, sink);
    if (!entities.Run()) {
        return false;
    }
    g.Text(0, "EOF");
    RecordBuffer& out = g.Out();
    // The final piece holds everything written since the last flush, EOF included.
    return sink(QByteArrayView(out.data(), static_cast<qsizetype>(out.size())));
}

QByteArray Format(const CodedSurvey& survey, LineEnds ends) {
    QByteArray file;
    // This sink always returns true, so the result of Write is not checked.
    Write(survey, ends, [&file](QByteArrayView piece) {
        file.append(piece);
        return true;
    });
    return file;
}

CoordinateExport::Result WriteFile(const GridModel& grid, const CodeTable& table,
                                   const QString& path) {
    const CodedSurvey survey(grid, table);
    CoordinateExport::Result result;
    result.file = WriteOutputFile(path, [&survey](OutputFile& file) {
        return Write(survey, LineEnds::Disk,
                     [&file](QByteArrayView piece) { return file.Write(piece); });
    });
    // The records count covers points only, not lines, and it is filled in whether or not the file
    // was written.
    result.records = static_cast<int>(survey.Points().size());
    result.leftOut = survey.LeftOut();
    result.firstLeftOut = survey.FirstLeftOut();
    return result;
}

}  // namespace CadDrawing
