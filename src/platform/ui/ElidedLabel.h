#pragma once

#include <QLabel>

// A one-line label that never asks for more room than it gets: a text too long for its width is
// shown with "..." in the middle (the start and end of a path are what tell it apart), and the
// whole text is its tool tip. So a long message never widens the window it sits in.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as shown now (the whole text when it fits).
    QString ShownText() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

// A word-wrapped label that also breaks a word longer than a line (a path, a text without
// spaces) instead of growing to fit it, so its dialog stays within the screen.
class WrapAnywhereLabel : public QLabel {
    Q_OBJECT

public:
    explicit WrapAnywhereLabel(QWidget* parent = nullptr);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    static constexpr int kFlags = Qt::TextWordWrap | Qt::TextWrapAnywhere;
    // The width the label prefers: its text on one line, but no more than about 60 characters.
    int PreferredWidth() const;
};
