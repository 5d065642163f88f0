/*
 * Splits one line at a separator into a caller-sized set of fields, walking the text once from
 * left to right.
 */
#include "text/Fields.h"

void CutFields(QStringView text, QChar separator, std::span<QString> fields) {
    qsizetype start = 0;
    for (QString& field : fields) {
        const qsizetype next = text.indexOf(separator, start);
        // No separator left: this field takes the rest, and any later fields keep their old text.
        if (next < 0) {
            field = text.sliced(start).toString();
            return;
        }
        field = text.sliced(start, next - start).toString();
        start = next + 1;
    }
}
