/*
 * Marks an access letter in a caption with '&' and records the chosen letters in a shared `taken`
 * string, so that successive captions get different letters. The three-argument form tries the
 * caption first. When the caption has nothing to mark, it runs the same choice on the English
 * fallback against a copy of `taken`.
 */
#include "captions/Mnemonic.h"

#include "captions/InterfaceTexts.h"

QString WithMnemonic(const QString& caption, QString& taken) {
    const qsizetype own = caption.indexOf(u'&');
    if (own >= 0) {
        // A '&' at the very end marks nothing, so no letter is recorded for it.
        if (own + 1 < caption.size()) {
            taken += caption.at(own + 1).toLower();
        }
        return caption;
    }
    for (qsizetype i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        // ASCII only: a letter the keyboard can type whatever the input method.
        if (c.unicode() < 128 && c.isLetterOrNumber() && !taken.contains(c.toLower())) {
            taken += c.toLower();
            // With "Save" and `taken` "s", 'S' is taken and 'a' is free, giving "S&ave" with
            // `taken` "sa".
            return caption.left(i) + u'&' + caption.mid(i);
        }
    }
    return caption;
}

QString WithMnemonic(const QString& caption, const QString& fallback, QString& taken) {
    QString marked = WithMnemonic(caption, taken);
    if (marked != caption || caption.contains(u'&') || caption.isEmpty()) {
        return marked;
    }
    QString borrowed = taken;
    const QString english = WithMnemonic(fallback, borrowed);
    if (english == fallback) {
        return caption;  // no free letter in English either
    }
    // `taken` changes only when the English text did get a letter, so a failed borrow leaves it as
    // it was.
    taken = borrowed;
    return WithAccessKey(caption, english);
}
