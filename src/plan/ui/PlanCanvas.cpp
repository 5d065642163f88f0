/*
 * Draws a plan model in a widget, keeping the painted plan in a cached image that is rebuilt only
 * when marked dirty or when the widget's pixel size changes, while the hover ring and focus frame
 * are drawn over it on every paint. The setters store into the style and call Redraw, which only
 * flags the cache and schedules a paint. Wheel, drag and key moves change the view, set
 * m_userMoved so that resizes and new models stop refitting, and clear the hover. A press becomes
 * a drag only after moving past a small slop; otherwise the release reports a click on the nearest
 * point.
 */
#include "plan/ui/PlanCanvas.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>

#include "captions/InterfaceTexts.h"
#include "plan/PlanModel.h"
#include "text/CodePage.h"

namespace {

// Pixels a press may move and still count as a click.
constexpr double kClickSlop = 4;
// Pixels around the cursor that find a point.
constexpr double kHitRadius = 7;

}  // namespace

// paintEvent always covers the whole widget with the frame image, so Qt need not clear the
// background first; mouse tracking lets moves without a button reach mouseMoveEvent for the hover
// and cursor reports.
PlanCanvas::PlanCanvas(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("planCanvas"));
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(200, 150);
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_view.SetSize(size());
}

// Hover, selection and marks hold point indices, which belong to the previous model and are
// dropped.
void PlanCanvas::SetModel(const PlanModel* model) {
    m_model = model;
    m_hovered = -1;
    m_style.selected.clear();
    m_style.marked.clear();
    // A view the user moved stays, unless none of the new points would be in it (another file
    // opened, say).
    if (m_model != nullptr && !m_model->Empty() &&
        (!m_userMoved || !m_view.Visible().Intersects(m_model->Extent()))) {
        // Fitting counts as not moved, so later resizes keep the new plan fitted.
        m_userMoved = false;
        m_view.Fit(m_model->Extent());
    }
    Redraw();
}

void PlanCanvas::SetSelected(std::vector<int> points) {
    m_style.selected = std::move(points);
    Redraw();
}

void PlanCanvas::SetMarked(std::vector<int> points) {
    m_style.marked = std::move(points);
    Redraw();
}

void PlanCanvas::SetLabels(bool on) {
    m_style.labels = on;
    Redraw();
}

void PlanCanvas::SetStationLines(bool on) {
    m_style.stationLines = on;
    Redraw();
}

void PlanCanvas::SetCodes(bool on) {
    m_style.codes = on;
    Redraw();
}

void PlanCanvas::Fit() {
    m_userMoved = false;
    if (m_model != nullptr) {
        m_view.Fit(m_model->Extent());
    }
    Redraw();
}

// Only flags the cache: several setters in one event pass lead to a single rebuild in the next
// paint.
void PlanCanvas::Redraw() {
    m_frameDirty = true;
    update();
}

// Needs a model and a valid point index.
QPointF PlanCanvas::PointPosition(int point) const {
    return m_view.ToScreen(m_model->East(point), m_model->North(point));
}

int PlanCanvas::PointAt(QPointF position) const {
    if (m_model == nullptr || m_model->Empty()) {
        return -1;
    }
    // Pixels divided by the view's scale give the search radius in drawing units: at scale 2, the
    // 7-pixel radius becomes 3.5 units.
    return m_model->Index().Nearest(m_view.EastAt(position), m_view.NorthAt(position),
                                    kHitRadius / m_view.Scale());
}

QString PlanCanvas::RecordText(int point) const {
    const PointFields p = m_model->Texts(point);
    QString text = QStringLiteral("%1: %2\n%3: %4\nX: %5\nY: %6\nZ: %7")
                       .arg(LookupText(Texts::kTipPoint), CodePage::Decode(p.number),
                            LookupText(Texts::kTipCode), CodePage::Decode(p.code),
                            CodePage::Decode(p.x), CodePage::Decode(p.y), CodePage::Decode(p.z));
    // Where the code table puts the point in a CAD drawing.
    if (m_style.codes && m_model->Coded()) {
        // The layer line is added only when codes are shown and the model has code styles.
        text += u'\n' + LookupText(Texts::kTipLayer) + QStringLiteral(": ") +
                m_model->Styles()[m_model->StyleOf(point)].layer;
    }
    return text;
}

void PlanCanvas::paintEvent(QPaintEvent*) {
    const qreal dpr = devicePixelRatioF();
    // Rebuilt also when the size in device pixels differs: a 200x150 widget at ratio 2 needs a
    // 400x300 image, painted in logical pixels through the ratio set on it.
    if (m_frameDirty || m_frame.size() != size() * dpr) {
        m_frame = QImage(size() * dpr, QImage::Format_ARGB32_Premultiplied);
        m_frame.setDevicePixelRatio(dpr);
        QPainter painter(&m_frame);
        if (m_model != nullptr) {
            PaintPlan(painter, *m_model, m_view, m_style);
        } else {
            // The image starts uninitialised and the widget is opaque, so an empty canvas must be
            // filled.
            painter.fillRect(rect(), Qt::white);
        }
        m_frameDirty = false;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), m_frame);
    // The index is checked against the count, since the hover is kept across redraws of the
    // current model.
    if (m_model != nullptr && m_hovered >= 0 && m_hovered < m_model->Count()) {
        // A blue ring, apart from the orange of the points chosen in the grid.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(QColor(0x00, 0x78, 0xd7), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawEllipse(PointPosition(m_hovered), kSymbolRadius + 4, kSymbolRadius + 4);
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight().color(), 1));
        painter.setBrush(Qt::NoBrush);
        // Shrunk by one pixel so a 1-pixel frame stays inside the widget.
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void PlanCanvas::resizeEvent(QResizeEvent*) {
    // The view keeps its centre in the middle; a view the user has not moved stays fitted.
    m_view.SetSize(size());
    if (!m_userMoved && m_model != nullptr) {
        m_view.Fit(m_model->Extent());
    }
    Redraw();
}

void PlanCanvas::wheelEvent(QWheelEvent* event) {
    // One wheel notch is 120, so one notch zooms by 1.25, two by 1.5625, one backwards by 0.8, and
    // a touchpad's half notch by about 1.118; a purely horizontal scroll gives 0 and is ignored.
    const double steps = event->angleDelta().y() / 120.0;
    if (steps == 0) {
        return;
    }
    m_view.ZoomAt(event->position(), std::pow(1.25, steps));
    m_userMoved = true;
    // The point under the cursor has moved away, so the hover is dropped until the next mouse
    // move.
    SetHovered(-1, {});
    Redraw();
    event->accept();
}

void PlanCanvas::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    m_pressed = true;
    m_dragged = false;
    m_pressAt = event->position();
    m_lastAt = event->position();
}

void PlanCanvas::mouseMoveEvent(QMouseEvent* event) {
    const QPointF at = event->position();
    Q_EMIT cursorMoved(true, m_view.NorthAt(at), m_view.EastAt(at));
    if (m_pressed) {
        // The Manhattan distance decides: a move of (3, 2) from the press is 5, over the slop of
        // 4, and starts a drag; each later move pans by the step since the last one.
        if (!m_dragged && (at - m_pressAt).manhattanLength() > kClickSlop) {
            m_dragged = true;
            setCursor(Qt::ClosedHandCursor);
        }
        if (m_dragged) {
            m_view.PanBy(at - m_lastAt);
            m_lastAt = at;
            m_userMoved = true;
            SetHovered(-1, {});
            Redraw();
        }
        // While the button is down the hover is not updated.
        return;
    }
    SetHovered(PointAt(at), event->globalPosition().toPoint());
}

void PlanCanvas::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !m_pressed) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    m_pressed = false;
    if (m_dragged) {
        unsetCursor();
        return;
    }
    // The click is hit-tested where the button was released.
    const int point = PointAt(event->position());
    if (point >= 0) {
        Q_EMIT pointClicked(point);
    }
}

void PlanCanvas::keyPressEvent(QKeyEvent* event) {
    // As the wheel and a drag do: + and - zoom at the middle, the arrows move a tenth of the
    // view (the drawing slides the other way, so Left shows more to the west).
    const QPointF middle(width() / 2.0, height() / 2.0);
    const QPointF step(width() / 10.0, height() / 10.0);
    // Keys not handled here go to the base class and leave the view and m_userMoved untouched.
    switch (event->key()) {
        case Qt::Key_Home:
            Fit();
            return;
        case Qt::Key_Plus:
        case Qt::Key_Equal:
            m_view.ZoomAt(middle, 1.25);
            break;
        case Qt::Key_Minus:
            m_view.ZoomAt(middle, 1 / 1.25);
            break;
        case Qt::Key_Left:
            m_view.PanBy({step.x(), 0});
            break;
        case Qt::Key_Right:
            m_view.PanBy({-step.x(), 0});
            break;
        case Qt::Key_Up:
            m_view.PanBy({0, step.y()});
            break;
        case Qt::Key_Down:
            m_view.PanBy({0, -step.y()});
            break;
        default:
            QWidget::keyPressEvent(event);
            return;
    }
    // Every handled key except Home moves the view by hand.
    m_userMoved = true;
    SetHovered(-1, {});
    Redraw();
}

// An empty cursor report clears the position text.
void PlanCanvas::leaveEvent(QEvent*) {
    Q_EMIT cursorMoved(false, 0, 0);
    SetHovered(-1, {});
}

void PlanCanvas::SetHovered(int point, QPoint globalPos) {
    // The same point again is ignored, so the tooltip is not shown anew on every mouse move.
    if (point == m_hovered) {
        return;
    }
    m_hovered = point;
    if (point >= 0) {
        QToolTip::showText(globalPos, RecordText(point), this);
    } else {
        QToolTip::hideText();
    }
    // update rather than Redraw: the ring is drawn over the cached frame, so the plan need not be
    // painted again.
    update();
}
