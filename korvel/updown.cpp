/*
 * Moves a 16-bit position one unit at a time toward a bound. The arrow buttons and the Up and Down
 * keys lead to stepUp or stepDown, and these to steptoward, which emits clicked after a change.
 * The setters just store their value, with no signal and no comparison of the three.
 */
#include "korvel/updown.h"

#include <QKeyEvent>
#include <QToolButton>

static QToolButton* makearrow(QWidget* parent, Qt::ArrowType arrow) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setFocusPolicy(Qt::NoFocus);
    button->setAutoRepeat(true);
    return button;
}

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(makearrow(this, Qt::UpArrow)), down_(makearrow(this, Qt::DownArrow)) {
    setFocusPolicy(Qt::StrongFocus);
    connect(up_, &QToolButton::clicked, this, &UpDown::stepUp);
    connect(down_, &QToolButton::clicked, this, &UpDown::stepDown);
}

void UpDown::setMinimum(int value) {
    minimum_ = static_cast<qint16>(value);
}
void UpDown::setMaximum(int value) {
    maximum_ = static_cast<qint16>(value);
}
void UpDown::setPosition(int value) {
    position_ = static_cast<qint16>(value);
}

bool UpDown::stepUp() {
    return steptoward(maximum_);
}
bool UpDown::stepDown() {
    return steptoward(minimum_);
}

// Equality with bound is the one stop: with maximum 0 and position 1, stepUp goes to 0 and the
// next call returns false.
bool UpDown::steptoward(int bound) {
    if (position_ == bound) {
        return false;
    }
    position_ = static_cast<qint16>(position_ < bound ? position_ + 1 : position_ - 1);
    emit clicked();
    return true;
}

void UpDown::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Up:
        stepUp();
        break;
    case Qt::Key_Down:
        stepDown();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The lower arrow takes the odd pixel: a height of 33 gives 16 and 17.
    down_->setGeometry(0, half, width(), height() - half);
}
