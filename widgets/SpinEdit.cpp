#include "SpinEdit.h"

#include <QLineEdit>

SpinEdit::SpinEdit(QWidget* parent)
    : QSpinBox(parent)
{
}

int SpinEdit::Value()
{
    bool ok = false;
    const int value = lineEdit()->text().trimmed().toInt(&ok);
    if (ok)
        return value;
    setValue(minimum());
    lineEdit()->setText(textFromValue(minimum()));
    return minimum();
}
