#pragma once

#include <QString>

// Gives a caption an underlined access letter ("&Download"): the first letter or digit not yet
// in `taken`, which then holds it too (lower case). A caption that brings its own '&' keeps it;
// one without a free letter stays as it is.
QString WithMnemonic(const QString& caption, QString& taken);
