/*
 * Each Show method stores its number in m_values and sets its label from the matching static …Text
 * function. Shown therefore gives the numbers, and callers can format them with the same
 * functions. The step and inspected fields take ready-made text and are not stored in m_values.
 * The zoom sits in the bar's permanent area.
 */
#include "StatusReadouts.h"

#include <QStatusBar>

#include <cmath>

StatusReadouts::StatusReadouts(QStatusBar& bar)
{
    // Labels may shrink below their text, so the window's minimum width does
    // not depend on the numbers shown. The step text takes the room left.
    for (QLabel* label : {&m_cursor, &m_rectangle, &m_ellipse, &m_counts, &m_angle, &m_step, &m_inspected}) {
        label->setMinimumWidth(1);
        label->setContentsMargins(0, 0, 10, 0);
        // The step and inspected labels stretch to take the spare width; the others keep their
        // text's width.
        bar.addWidget(label, label == &m_step || label == &m_inspected ? 1 : 0);
    }
    bar.addPermanentWidget(&m_zoom);
    // Screen readers name each field, as its text alone is numbers.
    m_cursor.setAccessibleName(tr("Cursor position"));
    m_cursor.setAccessibleDescription(tr("The bitmap pixel under the pointer"));
    m_rectangle.setAccessibleName(tr("Rectangle"));
    m_rectangle.setAccessibleDescription(tr("The dragged rectangle's corners and its signed size"));
    m_ellipse.setAccessibleName(tr("Centre and radii"));
    m_ellipse.setAccessibleDescription(tr("The centre and radii the rasterizer uses"));
    m_counts.setAccessibleName(tr("Point counts"));
    m_counts.setAccessibleDescription(tr("The rasterized points and the points shown"));
    m_angle.setAccessibleName(tr("Angle"));
    m_step.setAccessibleName(tr("Selected step"));
    m_step.setAccessibleDescription(tr("The step selected in the Algorithm panel and its pixels"));
    m_inspected.setAccessibleName(tr("Under the pointer"));
    m_inspected.setAccessibleDescription(
        tr("From 800%, the outline's points under the pointer, their step and distance"));
    m_zoom.setAccessibleName(tr("Zoom"));
    // The labels start as an empty rectangle and ellipse, "0°" and "100%". The cursor label stays
    // empty until the first ShowCursor.
    ShowRectangle(std::nullopt);
    ShowEllipse(std::nullopt);
    ShowAngle(0);
    ShowZoom(1.0);
}

void StatusReadouts::ShowCursor(TPoint p)
{
    m_values.cursor = p;
    m_cursor.setText(CursorText(p));
}

void StatusReadouts::ShowRectangle(std::optional<TRect> r)
{
    m_values.rectangle = r;
    m_rectangle.setText(r ? RectangleText(*r) : QString());
}

void StatusReadouts::ShowEllipse(std::optional<Ellipse> e)
{
    m_values.ellipse = e;
    m_ellipse.setText(e ? EllipseText(*e) : QString());
    // The counts belong to the same ellipse, so they are set and cleared together with it.
    m_counts.setText(e ? CountsText(*e) : QString());
}

void StatusReadouts::ShowInspected(const QString& text)
{
    m_inspected.setText(text);
}

void StatusReadouts::ShowStep(const QString& text)
{
    m_step.setText(text);
}

void StatusReadouts::ShowAngle(double degrees)
{
    m_values.angle = degrees;
    m_angle.setText(AngleText(degrees));
}

void StatusReadouts::ShowZoom(double zoom)
{
    m_values.zoom = zoom;
    m_zoom.setText(ZoomText(zoom));
}

QString StatusReadouts::CursorText(TPoint p)
{
    return tr("x %1, y %2").arg(p.x).arg(p.y);
}

QString StatusReadouts::RectangleText(const TRect& r)
{
    // This text is not translated. The sizes are WidthOf and HeightOf, signed as dragged.
    return QStringLiteral("%1, %2 – %3, %4  (%5 × %6)")
        .arg(r.Left)
        .arg(r.Top)
        .arg(r.Right)
        .arg(r.Bottom)
        .arg(WidthOf(r))
        .arg(HeightOf(r));
}

QString StatusReadouts::EllipseText(const Ellipse& e)
{
    return tr("centre %1, %2  radii %3, %4").arg(e.centre.x).arg(e.centre.y).arg(e.rx).arg(e.ry);
}

QString StatusReadouts::CountsText(const Ellipse& e)
{
    return tr("%1 points, %2 shown").arg(e.rasterized).arg(e.shown);
}

QString StatusReadouts::AngleText(double degrees)
{
    // Up to 10 significant digits are shown without trailing zeros, so 12.5 gives "12.5°" and 90
    // gives "90°".
    return QStringLiteral("%1°").arg(QString::number(degrees, 'g', 10));
}

QString StatusReadouts::ZoomText(double zoom)
{
    const double percent = zoom * 100;
    // A zoom of 8 gives "800%". A zoom of 0.125 gives 12.5, which lround makes "13%". Below 10%,
    // two decimals keep small zooms apart, so 0.0625 gives "6.25%".
    return percent >= 10 ? QStringLiteral("%1%").arg(std::lround(percent))
                         : QStringLiteral("%1%").arg(percent, 0, 'f', 2);
}
