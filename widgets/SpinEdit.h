#pragma once

#include <QSpinBox>

// A numeric spin edit whose Value() reads the text at the time of each call,
// so a number typed but not yet confirmed counts. Text that is not an integer
// yields the minimum, and the field shows the minimum again. When the field
// loses focus, the same rule settles its text (an integer outside the range
// becomes the nearest bound), so the next read gives the same value whether
// or not the field still has focus.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int Value();

protected:
    void fixup(QString& input) const override;
};
