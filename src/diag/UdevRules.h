#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class SystemView;

// The udev rules in force, read as far as the link diagnosis needs them: which USB vendor:product
// pairs a rule names, and what it sets. A rules file in /etc/udev/rules.d replaces the one of the
// same name in /run or /lib (/usr/lib); one that is empty or a link to /dev/null switches it off.
namespace UdevRules {

// Where rules files live, the one that wins first.
QStringList Folders();

struct Rule {
    QString file;  // machine path of the rules file
    int line = 0;  // 1-based
    QString text;  // continuation lines joined
    // The USB ids the rule is limited to, "0403:6001" (lower case, four digits each); a rule
    // that names only a vendor has "0403:*". None: the rule names no USB id.
    QStringList usbIds;

    // Whether the rule applies to a device with this USB id ("0403:6001"); a rule naming no id
    // applies to all.
    bool Matches(const QString& usbId) const;
};

// Every rule line of the files in force, file by file in name order.
QList<Rule> RulesInForce(const SystemView& system);
// The rule lines of one file's bytes (comments and blank lines left out, continuation lines
// joined).
QList<Rule> ParseFile(const QString& file, const QByteArray& bytes);

// The rules of braille display services (brltty): files whose name or text names brltty, and
// the lines that name a USB id.
QList<Rule> BrailleClaims(const QList<Rule>& rules);

// The rules that keep ModemManager off a device: they set ID_MM_DEVICE_IGNORE or
// ID_MM_TTY_MANUAL_SCAN_ONLY to 1.
QList<Rule> ModemManagerMarks(const QList<Rule>& rules);

// "0403:6001" from any spelling of the two ids ("403", "0x0403", "0403").
QString UsbId(const QString& vendor, const QString& product);

}  // namespace UdevRules
