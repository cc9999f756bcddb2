#include "SpinEdit.h"

#include <QLineEdit>

#include <algorithm>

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

// Called for text the spin box does not accept as it stands; without it,
// leaving the field would bring back the previous value instead.
void SpinEdit::fixup(QString& input) const
{
    bool ok = false;
    const int value = input.trimmed().toInt(&ok);
    input = textFromValue(ok ? std::clamp(value, minimum(), maximum()) : minimum());
}
