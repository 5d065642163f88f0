/*
 * Two labels that keep long text from widening their dialogs. ElidedLabel paints one line, cut in
 * the middle to its contents width, and shows the whole text as a tool tip only when ShownText
 * differs from it. WrapAnywhereLabel paints with word wrap plus wrap-anywhere and reports a height
 * for each width, preferring a width of about sixty average characters.
 */
#include "platform/ui/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) {
    // Ignored horizontally: the layout may give any width whatever sizeHint says, so a long text
    // never forces the window wider.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
}

QString ElidedLabel::ShownText() const {
    // Uses the same elision and width as paintEvent, so the tool tip test matches what is painted.
    return fontMetrics().elidedText(text(), Qt::ElideMiddle, contentsRect().width());
}

QSize ElidedLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(text()) + margins.left() + margins.right(),
            fontMetrics().height() + margins.top() + margins.bottom()};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    // The minimum is room for the dots alone, so the label can shrink to almost nothing.
    return {
        fontMetrics().horizontalAdvance(QStringLiteral("...")) + margins.left() + margins.right(),
        fontMetrics().height() + margins.top() + margins.bottom()};
}

bool ElidedLabel::event(QEvent* event) {
    // The whole text on hover when it is cut, unless a tool tip of its own was set.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty() && ShownText() != text()) {
        // Shown with this label as its widget, and true marks the event as handled.
        QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QRect area = contentsRect();
    // Painted through the style, so the palette, enabled state and alignment apply to the cut
    // text.
    style()->drawItemText(&painter, area, static_cast<int>(alignment()), palette(), isEnabled(),
                          fontMetrics().elidedText(text(), Qt::ElideMiddle, area.width()),
                          foregroundRole());
}

WrapAnywhereLabel::WrapAnywhereLabel(QWidget* parent) : QLabel(parent) {
    setWordWrap(true);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

int WrapAnywhereLabel::PreferredWidth() const {
    // A very large box measures the text on its natural lines.
    const int oneLine =
        fontMetrics().boundingRect(QRect(0, 0, 100000, 100000), kFlags, text()).width();
    // With an average character width of 7, a 1000-pixel line gives min(1000, 420) = 420.
    return std::min(oneLine, fontMetrics().averageCharWidth() * 60);
}

int WrapAnywhereLabel::heightForWidth(int width) const {
    const QMargins margins = contentsMargins();
    // Clamped to 1, so a zero or negative width still measures; the text then breaks at every
    // character.
    const int textWidth = std::max(width - margins.left() - margins.right(), 1);
    return fontMetrics().boundingRect(QRect(0, 0, textWidth, 100000), kFlags, text()).height() +
           margins.top() + margins.bottom();
}

QSize WrapAnywhereLabel::sizeHint() const {
    const QMargins margins = contentsMargins();
    const int width = PreferredWidth() + margins.left() + margins.right();
    return {width, heightForWidth(width)};
}

QSize WrapAnywhereLabel::minimumSizeHint() const {
    const QMargins margins = contentsMargins();
    const int width = fontMetrics().averageCharWidth() * 10 + margins.left() + margins.right();
    // The height is the one at the preferred width, not at the narrow minimum width, so the
    // minimum does not demand a tall label.
    return {width, heightForWidth(sizeHint().width())};
}

void WrapAnywhereLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, foregroundRole()));
    painter.drawText(contentsRect(), kFlags | static_cast<int>(alignment()), text());
}
