#pragma once

#include <QImage>
#include <QWidget>

#include "plan/PlanView.h"
#include "plan/render/PlanPainter.h"

class PlanModel;

// The drawing area of the Plan tab: paints a PlanModel, zooms at the cursor with the wheel,
// pans by dragging, fits with Home, shows a point's record when hovered and reports a click on
// a point. Until the user zooms or pans, a new model is fitted; afterwards the view stays put
// while it still shows some of the points.
class PlanCanvas : public QWidget {
    Q_OBJECT

public:
    explicit PlanCanvas(QWidget* parent = nullptr);

    // The model must outlive the canvas or be replaced first; nullptr shows nothing.
    void SetModel(const PlanModel* model);
    void SetSelected(std::vector<int> points);
    // Points the survey checks found something about, ringed.
    void SetMarked(std::vector<int> points);
    void SetLabels(bool on);
    void SetStationLines(bool on);
    void SetCodes(bool on);

    const PlanView& View() const { return m_view; }
    const PlanStyle& Style() const { return m_style; }
    int HoveredPoint() const { return m_hovered; }
    // Where a point lies on the canvas.
    QPointF PointPosition(int point) const;
    // The point under a canvas position, or -1.
    int PointAt(QPointF position) const;
    // The record of a point as the hover shows it.
    QString RecordText(int point) const;

public Q_SLOTS:
    void Fit();

Q_SIGNALS:
    void pointClicked(int point);
    // Where the mouse is, in the drawing's north and east; `inside` false once it has left.
    void cursorMoved(bool inside, double north, double east);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    void Redraw();
    void SetHovered(int point, QPoint globalPos);

    const PlanModel* m_model = nullptr;
    PlanView m_view;
    PlanStyle m_style;
    QImage m_frame;
    bool m_frameDirty = true;
    bool m_userMoved = false;
    int m_hovered = -1;
    bool m_pressed = false;
    bool m_dragged = false;
    QPointF m_pressAt;
    QPointF m_lastAt;
};
