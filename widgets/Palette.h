#pragma once

#include <QColor>

#include <cstdint>

// Every colour the view and the window draw with, named by what it shows.
// The pairs that can meet on screen are told apart by a CIEDE2000 difference
// of at least 15 under normal vision and simulated protanopia, deuteranopia
// and tritanopia (tests/widgets/PaletteTest.cpp lists them with reasons); a
// colour that fails there is changed here, not the test's threshold.
class Palette {
public:
    // The outline: the rasterized loop's polyline, pure red.
    static constexpr QColor OUTLINE{255, 0, 0};
    // The true turned ellipse, a thin line over the outline and its cells:
    // a dark cyan, not green, so that it never pairs with the red as red and
    // green do for most colour-blind viewers.
    static constexpr QColor IDEAL_ELLIPSE{32, 80, 96};
    // The outline's cells in the pixel view, and the grid between pixels.
    static constexpr QColor CELL{168, 212, 255};
    static constexpr QColor GRID{128, 128, 128};
    // The algorithm walk: frames around the selected step's pixels, and the
    // points of a reveal (the outline shown point by point, so red as well).
    static constexpr QColor STEP_MARK{64, 32, 240};
    static constexpr QColor REVEAL{220, 0, 0};
    // The markers on the polyline's vertices in the pixel view.
    static constexpr QColor POLYLINE_MARKER{64, 48, 240};
    // The distance scale of the cells: |d| = 0 (on the curve), the middle
    // stop at DISTANCE_MIDDLE px, and DISTANCE_FAR px and beyond. Lightness
    // falls from one end to the other, so the scale reads in grey too.
    static constexpr QColor DISTANCE_NEAR_COLOR{255, 255, 200};
    static constexpr QColor DISTANCE_MIDDLE_COLOR{0, 192, 128};
    static constexpr QColor DISTANCE_FAR_COLOR{128, 64, 64};
    static constexpr double DISTANCE_MIDDLE = 0.75;
    static constexpr double DISTANCE_FAR = 1.5;
    // Breaks between consecutive outline points, and pixels stored more than
    // once.
    static constexpr QColor BREAK_MARK{0, 0, 0};
    static constexpr QColor REPEAT_MARK{0, 0, 0};
    // The second raster drawn beside the classic one, and the pixels where
    // the two differ.
    static constexpr QColor COMPARE{0, 0, 128};
    static constexpr QColor DIFFERENCE{255, 220, 0};
    // An explained step: dashed frames inside the pixel the step plotted and
    // the one it passed over, and the cross at the midpoint it tested.
    static constexpr QColor CANDIDATE_CHOSEN{64, 32, 0};
    static constexpr QColor CANDIDATE_OTHER{255, 150, 150};
    static constexpr QColor MIDPOINT{0, 0, 0};

    // The scale's colour for a distance: |distance| clamped to
    // [0, DISTANCE_FAR], piecewise linear in sRGB between the three stops
    // (NaN counts as beyond the far end).
    static QColor DistanceColor(double distance);

    // A colour as the window's 0x00BBGGRR values (255 is pure red).
    static std::uint32_t Bgr(const QColor& color)
    {
        return static_cast<std::uint32_t>(color.red()) | (static_cast<std::uint32_t>(color.green()) << 8) |
            (static_cast<std::uint32_t>(color.blue()) << 16);
    }
};
