// udev rules files are written by packages and administrators: any bytes must parse into rules
// without harm, every USB id read from them in the one spelling "vvvv:pppp", and a rule matches
// the ids it names.
#include <QByteArray>

#include <cstddef>
#include <cstdint>

#include "diag/UdevRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QList<UdevRules::Rule> rules = UdevRules::ParseFile(QStringLiteral("/x.rules"), bytes);
    for (const UdevRules::Rule& rule : rules) {
        if (rule.line < 1 || rule.text.startsWith(u'#')) {
            __builtin_trap();
        }
        for (const QString& id : rule.usbIds) {
            if (id.indexOf(u':') < 0 || (!id.endsWith(u'*') && !rule.Matches(id))) {
                __builtin_trap();
            }
        }
    }
    UdevRules::BrailleClaims(rules);
    UdevRules::ModemManagerMarks(rules);
    return 0;
}
