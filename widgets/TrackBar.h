#pragma once

#include <QSlider>

// A horizontal track bar that reports every user action as a change: a key,
// a click beside the thumb, a wheel step, each move of a dragged thumb and
// its release, also when the position stays as it was (an arrow key at the
// end of the range, a thumb released where it was). setValue() is not
// reported; setSliderPosition() is, like a moved thumb.
class TrackBar : public QSlider {
    Q_OBJECT

public:
    explicit TrackBar(QWidget* parent = nullptr);

    // The position the latest action has moved the thumb to.
    int Position() const { return sliderPosition(); }

signals:
    void Change(QObject* sender);
};
