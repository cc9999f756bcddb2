/*
 * Shows the rectangle as four corners or as a centre and radii, on two pages of a stacked widget
 * chosen by radio buttons. Each spin-box change and each page switch calls Check. Check builds the
 * rectangle with Typed and tests it with the rasterizer's RefusalOf under the options given at
 * construction. It then shows the reason in red and disables OK while the rectangle is refused.
 * Rect repeats the same test, so a caller gets a rectangle only when it is admitted.
 */
#include "SetRectangleDialog.h"

#include "Grapellipse.h"

#include <QFormLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdint>
#include <limits>

namespace {

// The corner and centre fields span the whole int32 range.
constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

void Prepare(QSpinBox& box, std::int32_t minimum, std::int32_t maximum, std::int32_t value, const QString& name)
{
    // The range is set before the value, because a new QSpinBox's default range would clamp the
    // value.
    box.setRange(minimum, maximum);
    box.setValue(value);
    box.setAccessibleName(name);
    // Large coordinates show as plain digits, without group separators.
    box.setGroupSeparatorShown(false);
}

} // namespace

SetRectangleDialog::SetRectangleDialog(const TRect& initial, const TOutlineOptions& options, QWidget* parent)
    : QDialog(parent)
    , m_options(options)
    , m_cornersChoice(tr("&Corners, as dragged"))
    , m_centreChoice(tr("Centre and &radii"))
    , m_buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel)
{
    setWindowTitle(tr("Set Rectangle"));
    setObjectName(QStringLiteral("setRectangleDialog"));

    const std::array<QString, 4> cornerNames = {tr("&Left:"), tr("&Top:"), tr("Ri&ght:"), tr("&Bottom:")};
    auto* corners = new QWidget;
    auto* cornerForm = new QFormLayout(corners);
    const std::array<std::int32_t, 4> values = {initial.Left, initial.Top, initial.Right, initial.Bottom};
    for (std::size_t k = 0; k < 4; ++k) {
        QString name = cornerNames[k];
        // The accessible name drops the mnemonic and the colon, so "Ri&ght:" becomes "Right".
        Prepare(m_corners[k], kMin, kMax, values[k], name.remove(QLatin1Char('&')).chopped(1));
        cornerForm->addRow(cornerNames[k], &m_corners[k]);
    }

    // The centre and radii of the rectangle given, as the rasterizer takes
    // them (negative radii shown by their size).
    const std::int64_t w = WidthOf(initial);
    const std::int64_t h = HeightOf(initial);
    const TPoint centre = CentreOf(initial);
    auto* centred = new QWidget;
    auto* centreForm = new QFormLayout(centred);
    Prepare(m_centre[0], kMin, kMax, centre.x, tr("Centre x"));
    Prepare(m_centre[1], kMin, kMax, centre.y, tr("Centre y"));
    // The radius shown is |w >> 1|, capped at MAX_RADIUS. A width of 16 gives 8, a width of -16
    // gives 8, a width of 15 gives 7, and a width of -15 gives 8, since the shift rounds toward
    // minus infinity.
    Prepare(m_radii[0], 0, TGrapEllipse::MAX_RADIUS, static_cast<std::int32_t>(std::min<std::int64_t>(std::abs(w >> 1), TGrapEllipse::MAX_RADIUS)), tr("Radius x"));
    Prepare(m_radii[1], 0, TGrapEllipse::MAX_RADIUS, static_cast<std::int32_t>(std::min<std::int64_t>(std::abs(h >> 1), TGrapEllipse::MAX_RADIUS)), tr("Radius y"));
    centreForm->addRow(tr("Centre &x:"), &m_centre[0]);
    centreForm->addRow(tr("Centre &y:"), &m_centre[1]);
    centreForm->addRow(tr("Radius x (&a):"), &m_radii[0]);
    centreForm->addRow(tr("Radius y (&b):"), &m_radii[1]);

    m_pages.addWidget(corners);
    m_pages.addWidget(centred);
    // The ids 0 and 1 match the page indices and the idClicked handler.
    m_choice.addButton(&m_cornersChoice, 0);
    m_choice.addButton(&m_centreChoice, 1);
    m_cornersChoice.setChecked(true);

    m_problem.setWordWrap(true);
    m_problem.setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_problem.setAccessibleName(tr("Why the rectangle is refused"));
    QPalette warning = m_problem.palette();
    warning.setColor(QPalette::WindowText, QColor(170, 0, 0));
    m_problem.setPalette(warning);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(&m_cornersChoice);
    layout->addWidget(&m_centreChoice);
    layout->addWidget(&m_pages);
    layout->addWidget(&m_problem);
    layout->addWidget(&m_buttons);

    // The radio handler and SetForm lead to the same page change and check.
    connect(&m_choice, &QButtonGroup::idClicked, this, [this](int id) {
        SetForm(id == 1 ? EForm::CentreAndRadii : EForm::Corners);
    });
    for (QSpinBox* box : {&m_corners[0], &m_corners[1], &m_corners[2], &m_corners[3], &m_centre[0], &m_centre[1],
                          &m_radii[0], &m_radii[1]})
        connect(box, &QSpinBox::valueChanged, this, &SetRectangleDialog::Check);
    connect(&m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(&m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The initial rectangle is checked at once, so a refused one shows its reason, and OK is off,
    // before any edit.
    Check();
}

void SetRectangleDialog::SetForm(EForm form)
{
    // Both buttons are set explicitly because SetForm is public and may be called without a click.
    m_cornersChoice.setChecked(form == EForm::Corners);
    m_centreChoice.setChecked(form == EForm::CentreAndRadii);
    m_pages.setCurrentIndex(form == EForm::Corners ? 0 : 1);
    // Switching the page changes which fields make the rectangle, so the check runs again.
    Check();
}

SetRectangleDialog::EForm SetRectangleDialog::Form() const
{
    return m_pages.currentIndex() == 0 ? EForm::Corners : EForm::CentreAndRadii;
}

// In the corner form, the fields are taken as typed, signs included.
std::optional<TRect> SetRectangleDialog::Typed() const
{
    if (Form() == EForm::Corners)
        return TRect{m_corners[0].value(), m_corners[1].value(), m_corners[2].value(), m_corners[3].value()};
    // The arithmetic is done in int64, so cx + rx cannot overflow. For example, cx = 2147483600
    // with rx = 100 gives 2147483700, which is above kMax, so the result is none.
    const std::int64_t cx = m_centre[0].value();
    const std::int64_t cy = m_centre[1].value();
    const std::int64_t rx = m_radii[0].value();
    const std::int64_t ry = m_radii[1].value();
    if (cx - rx < kMin || cx + rx > kMax || cy - ry < kMin || cy + ry > kMax)
        return std::nullopt;
    // The result spans 2·rx by 2·ry around the centre; centre 8 with radius 8 gives 0 to 16.
    return TRect{static_cast<std::int32_t>(cx - rx), static_cast<std::int32_t>(cy - ry),
                 static_cast<std::int32_t>(cx + rx), static_cast<std::int32_t>(cy + ry)};
}

std::optional<TRect> SetRectangleDialog::Rect() const
{
    const std::optional<TRect> rect = Typed();
    // Returns nothing both for a rectangle past the int32 plane and for one the rasterizer
    // refuses.
    if (!rect || ::RefusalOf(*rect, m_options) != ERefusal::None)
        return std::nullopt;
    return rect;
}

// An empty problem means the rectangle is admitted; the label is then hidden and OK enabled.
void SetRectangleDialog::Check()
{
    const std::optional<TRect> rect = Typed();
    QString problem;
    if (!rect) {
        problem = tr("The rectangle reaches past the coordinate range (−2147483648 to 2147483647).");
    } else {
        switch (::RefusalOf(*rect, m_options)) {
        case TGrapEllipse::ERefusal::None:
            break;
        case TGrapEllipse::ERefusal::NoWidth:
            // In the centre form the width is 2·rx, so no width can only mean radius x is 0.
            problem = Form() == EForm::Corners ? tr("Left and Right are equal: the rectangle has no width.")
                                               : tr("Radius x is 0: the rectangle has no width.");
            break;
        case TGrapEllipse::ERefusal::NoHeight:
            problem = Form() == EForm::Corners ? tr("Top and Bottom are equal: the rectangle has no height.")
                                               : tr("Radius y is 0: the rectangle has no height.");
            break;
        case TGrapEllipse::ERefusal::RadiusTooLarge:
            problem = tr("A radius above %1 is not rasterized.")
                          .arg(QLocale::c().toString(TGrapEllipse::MAX_RADIUS));
            break;
        case TGrapEllipse::ERefusal::OutOfPlane:
            problem = tr("The outline would reach past the coordinate range (−2147483648 to 2147483647).");
            break;
        }
    }
    m_problem.setText(problem);
    m_problem.setVisible(!problem.isEmpty());
    m_buttons.button(QDialogButtonBox::Ok)->setEnabled(problem.isEmpty());
}
