/*
 * Writes points as LandXML in three calls that must run in order: AppendHeader once, AppendPoint
 * per point, AppendTrailer once, which closes the CgPoints and LandXML elements the header opened.
 * Point numbers and codes are turned from code-page bytes into escaped UTF-8 attribute values, and
 * coordinates are written as numbers with three decimals. Every literal is written with LF and
 * passed through AppendText, which makes it CR LF on disk.
 */
#include "convert/LandXml.h"

#include "text/CodePage.h"

namespace LandXml {

void AppendHeader(RecordBuffer& out, const QDateTime& written, LineEnds ends,
                  const Geo::CoordinateSystem& system) {
    // The date is ISO and the time 24-hour; both hold only digits and separators, so Latin-1 holds
    // them.
    const QByteArray date = written.date().toString(Qt::ISODate).toLatin1();
    const QByteArray time = written.time().toString(QStringLiteral("HH:mm:ss")).toLatin1();
    // The header is built in its own buffer with LF ends so that a single AppendText call converts
    // all of its line feeds for disk.
    RecordBuffer text;
    text +=
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\""
        " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
        " xsi:schemaLocation=\"http://www.landxml.org/schema/LandXML-1.2"
        " http://www.landxml.org/schema/LandXML-1.2/LandXML-1.2.xsd\""
        " version=\"1.2\" date=\"";
    text += date.toStdString();
    text += "\" time=\"";
    text += time.toStdString();
    text +=
        "\">\n"
        "  <Units>\n"
        "    <Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" volumeUnit=\"cubicMeter\""
        " temperatureUnit=\"celsius\" pressureUnit=\"milliBars\""
        " angularUnit=\"decimal degrees\" directionUnit=\"decimal degrees\"/>\n"
        "  </Units>\n";
    // A local system has no EPSG code, so no CoordinateSystem element is written.
    if (!system.IsLocal()) {
        text += "  <CoordinateSystem epsgCode=\"";
        text += std::to_string(system.epsg);
        text += "\" name=\"";
        // PROJ's names are UTF-8 already, and hold no control characters.
        for (const char c : system.name.toUtf8()) {
            switch (c) {
                case '&':
                    text += "&amp;";
                    break;
                case '<':
                    text += "&lt;";
                    break;
                case '"':
                    text += "&quot;";
                    break;
                // Everything else is copied byte by byte, '>' included, since XML allows it
                // unescaped inside an attribute value.
                default:
                    text += c;
            }
        }
        text += "\"/>\n";
    }
    text += "  <Application name=\"VellComm\" manufacturer=\"VellSoft\" version=\"" VELLCOMM_VERSION
            "\"/>\n"
            "  <CgPoints>\n";
    AppendText(out, QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), ends);
}

void AppendPoint(RecordBuffer& out, const SurveyPoints::Point& point, const PointCoordinates& at,
                 LineEnds ends) {
    out += "    <CgPoint name=";
    // Attribute values never hold a raw line feed because line breaks become character references,
    // so only the closing literal needs line-end conversion.
    AppendAttributeValue(out, point.fields.number);
    out += " code=";
    AppendAttributeValue(out, point.fields.code);
    out += '>';
    AppendFixed3(out, at.x);
    out += ' ';
    AppendFixed3(out, at.y);
    out += ' ';
    AppendFixed3(out, at.z);
    AppendText(out, "</CgPoint>\n", ends);
}

void AppendTrailer(RecordBuffer& out, LineEnds ends) {
    AppendText(out, "  </CgPoints>\n</LandXML>\n", ends);
}

void AppendAttributeValue(RecordBuffer& out, QByteArrayView codePageText) {
    // One buffer per thread, cleared on each call, so that writing many points reuses its storage.
    thread_local std::string utf8;
    utf8.clear();
    CodePage::AppendUtf8(codePageText, utf8);
    out += '"';
    for (const char c : utf8) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\t':
                out += "&#9;";
                break;
            case '\n':
                out += "&#10;";
                break;
            case '\r':
                out += "&#13;";
                break;
            default:
                // The cast matters: the bytes of multi-byte UTF-8 characters are 0x80 or more, and
                // they must not count as controls where char is signed. For example, the code A&B
                // comes out as "A&amp;B".
                if (static_cast<unsigned char>(c) < 0x20) {
                    out += "\xEF\xBF\xBD";  // U+FFFD: XML 1.0 has no place for other controls
                } else {
                    out += c;
                }
                break;
        }
    }
    out += '"';
}

}  // namespace LandXml
