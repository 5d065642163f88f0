/*
 * Turns the detected ports and the COM mappings into the ordered lines of the port list, then
 * formats those lines for the command line and the window. BuildLines first makes one line per
 * detected port, sorted by device. It then walks the mappings: each adds its COM number to a
 * detected line it matches, or, when it comes from the settings, joins a list of present devices
 * the listing lacks or a list of gone paths. CliLines, DisplayText and AnySerialPortPresent only
 * read the lines it returns.
 */
#include "serial/PortListing.h"

#include <QStringList>

#include <algorithm>

namespace {

// Device order with numbers compared as numbers: ttyS2 before ttyS10.
bool DeviceLess(const QString& a, const QString& b) {
    // Splits off the trailing digits and compares the prefix first, then the number. "/dev/ttyS2"
    // gives ("/dev/ttyS", 2) and "/dev/ttyS10" gives ("/dev/ttyS", 10), so ttyS2 sorts first. A
    // name without trailing digits gets 0.
    auto split = [](const QString& path) {
        qsizetype digits = path.size();
        while (digits > 0 && path.at(digits - 1).isDigit()) {
            --digits;
        }
        return std::pair(path.left(digits), path.mid(digits).toLongLong());
    };
    return split(a) < split(b);
}

bool IsPseudoTerminal(const QString& device) {
    return device.startsWith(QLatin1String("/dev/pts/"));
}

QString Dash(const QString& text) {
    return text.isEmpty() ? QStringLiteral("-") : text;
}

QStringList ComNames(const QList<int>& numbers) {
    QStringList names;
    for (const int com : numbers) {
        names << QStringLiteral("COM%1").arg(com);
    }
    return names;
}

// Keeps comNumbers ascending and without duplicates, so two mappings of the same COM number to one
// port show it once.
void AddCom(PortLine& line, int com) {
    if (!line.comNumbers.contains(com)) {
        line.comNumbers.append(com);
        std::sort(line.comNumbers.begin(), line.comNumbers.end());
    }
}

}  // namespace

namespace PortListing {

QList<PortLine> BuildLines(const QList<DetectedPort>& detected, const QList<PortMapping>& mappings,
                           const Resolver& resolve) {
    QList<PortLine> lines;
    for (const DetectedPort& port : detected) {
        PortLine line;
        line.device = port.device;
        line.byId = port.byId;
        line.description = port.description;
        line.manufacturer = port.manufacturer;
        line.serialNumber = port.serialNumber;
        line.detected = true;
        lines.append(line);
    }
    std::sort(lines.begin(), lines.end(),
              [](const PortLine& a, const PortLine& b) { return DeviceLess(a.device, b.device); });

    QList<PortLine> elsewhere;  // mapped, present, not in the listing
    QList<PortLine> gone;       // mapped, not present
    for (const PortMapping& mapping : mappings) {
        if (mapping.path.isEmpty()) {
            continue;
        }
        // Without a resolver, matching uses only the literal path and by-id name, and every
        // unmatched settings mapping counts as gone.
        const QString real = resolve ? resolve(mapping.path) : QString();
        // A mapping matches by its literal path, by the port's by-id name, or by the device its
        // path resolves to now. A mapping through any other link therefore still reaches its
        // detected port.
        auto matches = [&](const PortLine& line) {
            return mapping.path == line.device ||
                   (!line.byId.isEmpty() && mapping.path == line.byId) ||
                   (!real.isEmpty() && real == line.device);
        };
        auto hit = std::find_if(lines.begin(), lines.end(), matches);
        if (hit != lines.end()) {
            AddCom(*hit, mapping.com);
            continue;
        }
        if (!mapping.fromSettings) {
            continue;  // a fallback device the listing does not hold is no port to show
        }
        // A resolved path is filed under its real device, so two mappings reaching the same
        // present device share one line. An unresolved path keeps its own text.
        QList<PortLine>& group = real.isEmpty() ? gone : elsewhere;
        const QString device = real.isEmpty() ? mapping.path : real;
        auto same = std::find_if(group.begin(), group.end(),
                                 [&](const PortLine& line) { return line.device == device; });
        if (same == group.end()) {
            PortLine line;
            line.device = device;
            line.present = !real.isEmpty();
            if (line.present && IsPseudoTerminal(device)) {
                line.description = QStringLiteral("pseudo-terminal");
            }
            group.append(line);
            // Points at the line just appended so the COM number below goes onto it.
            same = group.end() - 1;
        }
        AddCom(*same, mapping.com);
    }
    // value(0) gives 0 for a line without numbers, which then sorts first. stable_sort keeps
    // mapping order among equal first numbers.
    auto byFirstCom = [](const PortLine& a, const PortLine& b) {
        return a.comNumbers.value(0) < b.comNumbers.value(0);
    };
    std::stable_sort(elsewhere.begin(), elsewhere.end(), byFirstCom);
    std::stable_sort(gone.begin(), gone.end(), byFirstCom);
    // Detected ports come first, then present devices the listing lacks, then vanished paths.
    return lines + elsewhere + gone;
}

QStringList CliLines(const QList<PortLine>& lines) {
    QStringList out;
    for (const PortLine& line : lines) {
        if (!line.present) {
            continue;
        }
        // For example, a port without a by-id name, mapped as COM1 and COM3, gives its device,
        // "-", its description and "COM1,COM3", separated by tabs.
        out << QStringList{line.device, Dash(line.byId), Dash(line.description),
                           Dash(ComNames(line.comNumbers).join(u','))}
                   .join(u'\t');
    }
    return out;
}

QString DisplayText(const PortLine& line) {
    if (!line.present) {
        // Where the mapped ports went comes first: the path can be long.
        return ComNames(line.comNumbers).join(QStringLiteral(", ")) +
               QStringLiteral(": not present  ") + line.device;
    }
    QString text = line.device;
    if (!line.description.isEmpty()) {
        text += QStringLiteral("  ") + line.description;
    }
    QStringList details;
    // The manufacturer is left out when it only repeats the description.
    if (!line.manufacturer.isEmpty() && line.manufacturer != line.description) {
        details << line.manufacturer;
    }
    if (!line.serialNumber.isEmpty()) {
        details << QStringLiteral("serial ") + line.serialNumber;
    }
    if (!details.isEmpty()) {
        text += QStringLiteral(" (") + details.join(QStringLiteral(", ")) + u')';
    }
    if (!line.comNumbers.isEmpty()) {
        text += QStringLiteral("  \u2192 ") + ComNames(line.comNumbers).join(QStringLiteral(", "));
    }
    return text;
}

bool AnySerialPortPresent(const QList<PortLine>& lines) {
    // Only detected lines count. A line added from the settings, such as a pseudo-terminal, has
    // detected false even when present.
    return std::any_of(lines.cbegin(), lines.cend(),
                       [](const PortLine& line) { return line.detected && line.present; });
}

}  // namespace PortListing
