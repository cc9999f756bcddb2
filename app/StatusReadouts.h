#pragma once

#include "GrapTypes.h"

#include <QCoreApplication>
#include <QLabel>
#include <QString>

#include <cstdint>
#include <optional>

class QStatusBar;

// The numbers a learner reads in the status bar, kept as numbers: the cursor
// in bitmap pixels, the dragged rectangle (signed, as dragged), the centre
// and radii the rasterizer uses, how many points it produced and how many
// are shown after thinning, the angle, the step selected in the Algorithm
// panel, and the zoom (shown permanently).
// Each label is formed from these values, never read back.
class StatusReadouts {
    Q_DECLARE_TR_FUNCTIONS(StatusReadouts)

public:
    struct Ellipse {
        TPoint centre;
        std::int64_t rx = 0;
        std::int64_t ry = 0;
        std::int32_t rasterized = 0;
        std::int32_t shown = 0;

        friend bool operator==(const Ellipse&, const Ellipse&) = default;
    };

    struct Values {
        std::optional<TPoint> cursor;
        std::optional<TRect> rectangle;
        std::optional<Ellipse> ellipse;
        double angle = 0;
        double zoom = 1.0;
    };

    explicit StatusReadouts(QStatusBar& bar);

    void ShowCursor(TPoint p);
    void ShowRectangle(std::optional<TRect> r);
    void ShowEllipse(std::optional<Ellipse> e);
    void ShowAngle(double degrees);
    void ShowZoom(double zoom);
    // The selected step of the Algorithm panel, in a field of its own after
    // the readouts (empty: none).
    void ShowStep(const QString& text);
    QString StepText() const { return m_step.text(); }
    // What the outline holds under the pointer at high zoom (empty: nothing
    // or not inspected), in a field of its own.
    void ShowInspected(const QString& text);
    QString InspectedText() const { return m_inspected.text(); }

    const Values& Shown() const { return m_values; }

    static QString CursorText(TPoint p);
    static QString RectangleText(const TRect& r);
    static QString EllipseText(const Ellipse& e);
    static QString CountsText(const Ellipse& e);
    static QString AngleText(double degrees);
    static QString ZoomText(double zoom);

private:
    Values m_values;
    QLabel m_cursor;
    QLabel m_rectangle;
    QLabel m_ellipse;
    QLabel m_counts;
    QLabel m_angle;
    QLabel m_step;
    QLabel m_inspected;
    QLabel m_zoom;
};
