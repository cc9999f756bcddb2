#pragma once

#include <QSpinBox>

// A numeric spin edit whose Value() reads the text at the time of each call,
// so a number typed but not yet confirmed counts. Text that is not an integer
// yields the minimum, and the field shows the minimum again.
class SpinEdit : public QSpinBox {
    Q_OBJECT

public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int Value();
};
