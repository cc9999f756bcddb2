#pragma once

#include <QRgb>

// Colours the tests look for in rendered images.

// The outline's red pen, also where smoothing mixed it with white a little.
inline bool IsRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

inline bool IsWhite(QRgb c)
{
    return qRed(c) == 255 && qGreen(c) == 255 && qBlue(c) == 255;
}
