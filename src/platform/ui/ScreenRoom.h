#pragma once

#include <QRect>
#include <QScrollArea>

class QWidget;

// A scroll area that never scrolls sideways: it asks for its content's width (and the scroll
// bar's, when one is shown), so it looks like the content alone until the height runs out.
class VerticalScrollArea : public QScrollArea {
    Q_OBJECT

public:
    explicit VerticalScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int ExtraWidth() const;
};

// A frameless scroll area around content that cannot shrink: where there is room it fills it
// and looks like the content alone; where there is not, the content scrolls.
QScrollArea* ScrollWhenCramped(QWidget* content, const QString& objectName);

// The room a top-level window may take on its screen, less what the desktop adds around it
// (frame and title bar) when it has not yet been shown to know it.
QRect RoomOnScreen(const QWidget& window);

// Resizes a top-level window to its wanted size, within `room` where that is known.
void ResizeWithin(QWidget& window, QSize wanted, const QRect& room);

// A window opens with `part` at its usual size, but may then shrink below it: on a small screen
// it opens smaller, within the screen's room.
void OpenAtUsualSize(QWidget& window, QWidget& part, QSize usual);
