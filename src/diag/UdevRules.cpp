/*
 * Finds the udev rules files in force through a SystemView and splits them into rule lines along
 * with the USB ids each one names. RulesInForce walks Folders in precedence order, keeps the first
 * file of each name, drops switched-off files and parses the rest with ParseFile. IdsOfLine and
 * UsbId normalise ids to the "vvvv:pppp" form that Rule::Matches compares. BrailleClaims and
 * ModemManagerMarks only filter a list that is already parsed.
 */
#include "diag/UdevRules.h"

#include <QMap>
#include <QRegularExpression>

#include "diag/SystemView.h"

namespace UdevRules {

namespace {

QString Hex4(QString id) {
    // "0x403" loses its prefix and is padded to "0403"; "*" stays as the wildcard, and ids longer
    // than four digits are kept whole.
    id = id.trimmed().toLower();
    if (id.startsWith(QLatin1String("0x"))) {
        id.remove(0, 2);
    }
    return id == QLatin1String("*") ? id : id.rightJustified(4, u'0');
}

// The USB ids a rule line names: ENV{PRODUCT}=="403/6001/*" (the form brltty's rules use) or
// ATTRS{idVendor}=="0403" with ATTRS{idProduct}=="6001" (or ATTR{...}, SYSFS{...}).
QStringList IdsOfLine(const QString& text) {
    QStringList ids;
    static const QRegularExpression product(
        QStringLiteral(R"(ENV\{PRODUCT\}==\"([0-9a-fA-F]+)/([0-9a-fA-F]+)/)"));
    for (auto it = product.globalMatch(text); it.hasNext();) {
        const QRegularExpressionMatch match = it.next();
        ids << UsbId(match.captured(1), match.captured(2));
    }
    static const QRegularExpression vendor(
        QStringLiteral(R"(ATTRS?\{idVendor\}==\"([0-9a-fA-Fx]+)\")"));
    static const QRegularExpression productAttr(
        QStringLiteral(R"(ATTRS?\{idProduct\}==\"([0-9a-fA-Fx]+)\")"));
    // Only the first idVendor in a line is used. Without an idProduct the id becomes "vvvv:*", a
    // vendor-only id. The character x is allowed in the value so that Hex4 can strip a "0x"
    // prefix.
    const QRegularExpressionMatch v = vendor.match(text);
    if (v.hasMatch()) {
        const QRegularExpressionMatch p = productAttr.match(text);
        ids << UsbId(v.captured(1), p.hasMatch() ? p.captured(1) : QStringLiteral("*"));
    }
    return ids;
}

}  // namespace

QStringList Folders() {
    return {QStringLiteral("/etc/udev/rules.d"), QStringLiteral("/run/udev/rules.d"),
            QStringLiteral("/lib/udev/rules.d"), QStringLiteral("/usr/lib/udev/rules.d")};
}

QString UsbId(const QString& vendor, const QString& product) {
    return Hex4(vendor) + u':' + Hex4(product);
}

bool Rule::Matches(const QString& usbId) const {
    if (usbIds.isEmpty()) {
        return true;
    }
    for (const QString& id : usbIds) {
        // A vendor-only id matches any product of that vendor: "0403:*" chopped to "0403:" is a
        // prefix of "0403:6001".
        if (id == usbId || (id.endsWith(QLatin1String(":*")) && usbId.startsWith(id.chopped(1)))) {
            return true;
        }
    }
    return false;
}

QList<Rule> RulesInForce(const SystemView& system) {
    // File name -> the machine path that wins; empty when switched off.
    QMap<QString, QString> files;
    const QStringList folders = Folders();
    for (const QString& folder : folders) {
        const QStringList names = system.Entries(folder);
        for (const QString& name : names) {
            // Folders are walked from highest precedence down, so the first file of a name wins. A
            // name is recorded even when switched off, so an empty /etc file also hides the /lib
            // file of that name.
            if (!name.endsWith(QLatin1String(".rules")) || files.contains(name)) {
                continue;
            }
            const QString path = folder + u'/' + name;
            // Reading one byte is enough to test emptiness. A file that cannot be read also gives
            // no byte and so counts as switched off.
            const bool off = system.Resolve(path) == QLatin1String("/dev/null") ||
                             system.Read(path, 1).isEmpty();
            files.insert(name, off ? QString() : path);
        }
    }
    QList<Rule> rules;
    // QMap iterates in key order, so files are parsed in file-name order whatever folder they came
    // from.
    for (const QString& path : std::as_const(files)) {
        if (path.isEmpty()) {
            continue;
        }
        rules << ParseFile(path, system.Read(path));
    }
    return rules;
}

QList<Rule> ParseFile(const QString& file, const QByteArray& bytes) {
    QList<Rule> rules;
    const QList<QByteArray> lines = bytes.split('\n');
    QString joined;
    int first = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const QString text = QString::fromUtf8(lines.at(i)).trimmed();
        // first holds the 1-based number of the line where the current joined rule began; it is
        // set only while nothing is pending.
        if (joined.isEmpty()) {
            first = i + 1;
        }
        if (text.endsWith(u'\\')) {
            // The backslash is dropped and a space added, so "A \" followed by "B" joins to one
            // rule with A and B separated by spaces.
            joined += text.chopped(1) + u' ';
            continue;
        }
        joined += text;
        // Lines are trimmed before this test, so an indented '#' also marks a comment.
        if (!joined.trimmed().isEmpty() && !joined.startsWith(u'#')) {
            rules.append({file, first, joined, IdsOfLine(joined)});
        }
        joined.clear();
    }
    if (!joined.trimmed().isEmpty() && !joined.startsWith(u'#')) {
        rules.append({file, first, joined, IdsOfLine(joined)});  // a last line ending in '\\'
    }
    return rules;
}

QList<Rule> BrailleClaims(const QList<Rule>& rules) {
    QList<Rule> claims;
    for (const Rule& rule : rules) {
        // Either the file path or the line text naming brltty, in any case, is enough; only lines
        // that name a USB id are kept.
        const bool brailleFile = rule.file.contains(QLatin1String("brltty"), Qt::CaseInsensitive) ||
                                 rule.text.contains(QLatin1String("brltty"), Qt::CaseInsensitive);
        if (brailleFile && !rule.usbIds.isEmpty()) {
            claims.append(rule);
        }
    }
    return claims;
}

QList<Rule> ModemManagerMarks(const QList<Rule>& rules) {
    // Spaces are allowed around a single '=', while a comparison written with "==" does not match,
    // so only lines that set the value count.
    static const QRegularExpression mark(
        QStringLiteral(R"(ENV\{ID_MM_(DEVICE_IGNORE|TTY_MANUAL_SCAN_ONLY)\}\s*=\s*\"1\")"));
    QList<Rule> marks;
    for (const Rule& rule : rules) {
        if (mark.match(rule.text).hasMatch()) {
            marks.append(rule);
        }
    }
    return marks;
}

}  // namespace UdevRules
