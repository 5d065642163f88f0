#pragma once

#include <QChar>
#include <QString>
#include <QStringView>

#include <span>

// Cuts `text` at `separator` into `fields`, in order: each field is the text up to the next
// separator, the last one reached up to the end of the text. Fields the text does not reach are
// left as they are; what follows the separator after the last field is dropped. Nothing is
// trimmed or unquoted.
void CutFields(QStringView text, QChar separator, std::span<QString> fields);
