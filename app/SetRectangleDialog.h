#pragma once

#include "GrapTypes.h"
#include "OutlineOptions.h"

#include <QButtonGroup>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>

#include <array>
#include <optional>

// Edit > Set Rectangle: the rectangle of the outline typed in, either as the
// four signed corners a drag gives (Left and Top where it starts, Right and
// Bottom where it ends) or as a centre and two radii (the rectangle from
// centre - radius to centre + radius, whose inscribed ellipse has exactly
// those radii and that centre).
//
// Every change is checked at once against what the rasterizer admits, the
// same refusals a drag meets; a refused rectangle names its reason under
// the fields and OK stays off.
class SetRectangleDialog final : public QDialog {
    Q_OBJECT

public:
    // The rectangle is checked as `options` would make its outline (the
    // direct method needs more room at the edge of the int32 plane).
    SetRectangleDialog(const TRect& initial, const TOutlineOptions& options, QWidget* parent = nullptr);

    enum class EForm { Corners, CentreAndRadii };
    void SetForm(EForm form);
    EForm Form() const;

    // The rectangle the fields give, if the rasterizer admits it.
    std::optional<TRect> Rect() const;
    // Why the fields' rectangle is refused (empty when it is admitted).
    QString Problem() const { return m_problem.text(); }

    // The fields, in order: Left, Top, Right, Bottom; centre x, centre y,
    // radius x, radius y.
    QSpinBox& Corner(int index) { return m_corners[static_cast<std::size_t>(index)]; }
    QSpinBox& CentreField(int index) { return m_centre[static_cast<std::size_t>(index)]; }
    QSpinBox& RadiusField(int index) { return m_radii[static_cast<std::size_t>(index)]; }
    QDialogButtonBox& Buttons() { return m_buttons; }

private:
    // The fields' rectangle before the rasterizer's check; none when the
    // centre and radii reach past the int32 plane.
    std::optional<TRect> Typed() const;
    void Check();

    TOutlineOptions m_options;
    QRadioButton m_cornersChoice;
    QRadioButton m_centreChoice;
    QButtonGroup m_choice;
    QStackedWidget m_pages;
    std::array<QSpinBox, 4> m_corners;
    std::array<QSpinBox, 2> m_centre;
    std::array<QSpinBox, 2> m_radii;
    QLabel m_problem;
    QDialogButtonBox m_buttons;
};
