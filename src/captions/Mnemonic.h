#pragma once

#include <QString>

// Gives a caption an underlined access letter ("&Download"): the first letter or digit not yet
// in `taken`, which then holds it too (lower case). A caption that brings its own '&' keeps it;
// one without a free letter stays as it is.
QString WithMnemonic(const QString& caption, QString& taken);

// The same for a translated caption: one without a letter of its own to mark (a Chinese one)
// borrows the letter its English `fallback` would get, appended as "下载(&D)", so Alt still
// reaches the button.
QString WithMnemonic(const QString& caption, const QString& fallback, QString& taken);
