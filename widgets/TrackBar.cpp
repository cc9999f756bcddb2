#include "TrackBar.h"

TrackBar::TrackBar(QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(10);
    setSingleStep(1);
    setPageStep(2);
    // The thumb's position is already updated when an action is reported.
    connect(this, &QAbstractSlider::actionTriggered, this, [this] { emit Change(this); });
    connect(this, &QAbstractSlider::sliderReleased, this, [this] { emit Change(this); });
}
