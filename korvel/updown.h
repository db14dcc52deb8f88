// A vertical pair of arrow buttons holding a 16-bit minimum, position and maximum, without
// wrap-around. The up arrow steps toward the maximum and the down arrow toward the minimum, even
// when the minimum lies above the maximum.
#pragma once

#include <QWidget>

class QToolButton;

class UpDown : public QWidget {
    Q_OBJECT

public:
    explicit UpDown(QWidget* parent = nullptr);

    int minimum() const { return minimum_; }
    int maximum() const { return maximum_; }
    int position() const { return position_; }
    void setMinimum(int value);
    void setMaximum(int value);
    void setPosition(int value);

    // One press of an arrow; returns whether the position changed.
    bool stepUp();
    bool stepDown();

    QToolButton* upButton() const { return up_; }
    QToolButton* downButton() const { return down_; }

signals:
    // An arrow press changed the position.
    void clicked();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool steptoward(int bound);

    QToolButton* up_;
    QToolButton* down_;
    qint16 minimum_ = 0;
    qint16 maximum_ = 0;
    qint16 position_ = 0;
};
