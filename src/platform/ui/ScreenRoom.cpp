/*
 * Helps windows fit their screen. VerticalScrollArea asks for its content's width plus the scroll
 * bar's when one shows, and refreshes that hint when the content's layout or the bar's range
 * changes. ScrollWhenCramped wraps content that scrolls only when squeezed. RoomOnScreen,
 * ResizeWithin and OpenAtUsualSize together keep a top-level window's size within the screen's
 * available area, less its frame.
 */
#include "platform/ui/ScreenRoom.h"

#include <QEvent>
#include <QScreen>
#include <QScrollBar>
#include <QWidget>

namespace {

// The page's own background shows through, so where nothing scrolls nothing looks different;
// and Tab goes from control to control as before, not to the area itself.
void ShowThrough(QScrollArea& area) {
    area.setFocusPolicy(Qt::NoFocus);
    area.viewport()->setAutoFillBackground(false);
    area.widget()->setAutoFillBackground(false);
}

}  // namespace

VerticalScrollArea::VerticalScrollArea(QWidget* content, QWidget* parent) : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // The content stretches to the viewport's width, and only its height can overflow and scroll.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    setWidget(content);
    ShowThrough(*this);
    // The filter catches the content's LayoutRequest, raised when its size hint may have changed,
    // and turns it into a new hint for the area.
    content->installEventFilter(this);
    // The scroll bar coming or going changes the width asked for.
    connect(verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] { updateGeometry(); });
}

int VerticalScrollArea::ExtraWidth() const {
    // A maximum above 0 means the content is taller than the viewport, so the bar shows and its
    // width is added.
    const int bar =
        verticalScrollBar()->maximum() > 0 ? verticalScrollBar()->sizeHint().width() : 0;
    return bar + 2 * frameWidth();
}

QSize VerticalScrollArea::sizeHint() const {
    const QSize content = widget() != nullptr ? widget()->sizeHint() : QSize();
    return {content.width() + ExtraWidth(), content.height() + 2 * frameWidth()};
}

QSize VerticalScrollArea::minimumSizeHint() const {
    const int contentWidth = widget() != nullptr ? widget()->minimumSizeHint().width() : 0;
    // The height is only the bar's minimum, so vertically the area may shrink to almost nothing
    // and scroll.
    return {contentWidth + ExtraWidth(), verticalScrollBar()->minimumSizeHint().height()};
}

bool VerticalScrollArea::eventFilter(QObject* watched, QEvent* event) {
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
    }
    return QScrollArea::eventFilter(watched, event);
}

QScrollArea* ScrollWhenCramped(QWidget* content, const QString& objectName) {
    auto* area = new QScrollArea;
    area->setObjectName(objectName);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setWidget(content);
    ShowThrough(*area);
    return area;
}

QRect RoomOnScreen(const QWidget& window) {
    const QScreen* screen = window.screen();
    if (screen == nullptr) {
        return {};
    }
    const QRect available = screen->availableGeometry();
    // Once shown, the frame is known; before, allow for a usual frame and title bar.
    const QSize decoration = window.isVisible() && window.frameGeometry() != window.geometry()
                                 ? window.frameGeometry().size() - window.size()
                                 : QSize(16, 48);
    return {available.topLeft(), available.size() - decoration};
}

void ResizeWithin(QWidget& window, QSize wanted, const QRect& room) {
    // An invalid room (no screen) leaves the wanted size unbounded.
    if (room.isValid()) {
        wanted = wanted.boundedTo(room.size());
    }
    window.resize(wanted);
}

void OpenAtUsualSize(QWidget& window, QWidget& part, QSize usual) {
    // The usual size holds only while the window's hint is taken; it is lifted afterwards, so the
    // window can later shrink the part.
    part.setMinimumSize(usual);
    const QSize wanted = window.sizeHint();
    part.setMinimumSize(0, 0);
    ResizeWithin(window, wanted, RoomOnScreen(window));
}
