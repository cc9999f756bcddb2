/*
 * Builds the Quality dock: labels for the measures, combo boxes for the outline conventions, check
 * boxes for the pixel-view marks and the angle plot, all inside a vertically scrolling area.
 * ShowOutline is the entry point: it mirrors the snapshot's conventions into the combos, bumps the
 * generation and, while the panel is visible, measures either inline or on a one-thread worker.
 * Results reach the labels through Show and the view through MarksReady, and a generation counter
 * shared with the worker as an atomic makes any older measurement drop its result. Combo changes
 * become ConventionsWanted, except while ShowOutline itself is setting them.
 */
#include "QualityPanel.h"

#include "BackgroundPriority.h"

#include <QFormLayout>
#include <QFrame>
#include <QStyle>
#include <QLocale>
#include <QPointer>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

QString Number(double value)
{
    // Every distance is shown with three decimals, for instance 0.1249 as 0.125.
    return QString::number(value, 'f', 3);
}

} // namespace

QualityPanel::QualityPanel(QWidget* parent)
    : QDockWidget(tr("Quality"), parent)
    , m_shade(tr("&Shade cells by distance"))
    , m_joins(tr("Mark &breaks and repeats"))
    , m_compare(tr("Compare &with the other method"))
{
    setObjectName(QStringLiteral("qualityPanel"));
    toggleViewAction()->setText(tr("&Quality"));
    // One thread runs measurements one after another, so a queued one that a newer outline
    // overtook can be skipped before it starts.
    m_worker.setMaxThreadCount(1);

    auto* measures = new QFormLayout;
    // The labels follow the Field enum's order, because a field's value is its index into
    // m_fields.
    const QString names[FieldCount] = {tr("Points:"),     tr("Distinct pixels:"), tr("Breaks:"),
                                       tr("Repeated:"),   tr("Largest |d|:"),     tr("Mean |d|:"),
                                       tr("RMS of d:"),   tr("Mean d (bias):"),   tr("Mean offset:")};
    for (int field = 0; field < FieldCount; ++field) {
        m_fields[static_cast<std::size_t>(field)].setTextInteractionFlags(Qt::TextSelectableByMouse);
        measures->addRow(names[field], &m_fields[static_cast<std::size_t>(field)]);
    }

    m_method.addItems({tr("Turn the pixels (classic)"), tr("Trace the turned curve")});
    m_method.setToolTip(tr("The classic method rasterizes the unturned ellipse and turns each pixel; the other "
                           "traces the turned curve itself, each pixel within half a pixel of it"));
    m_rounding.addItems({tr("Up (classic)"), tr("To nearest")});
    m_rect.addItems({tr("As dragged (classic)"), tr("Normalised")});
    m_axis.addItems({tr("Twice (classic)"), tr("Once")});
    m_phase.addItems({tr("Carried on (classic)"), tr("From the first point")});
    auto* switches = new QFormLayout;
    switches->addRow(tr("&Method:"), &m_method);
    switches->addRow(tr("&Rounding of the turn:"), &m_rounding);
    switches->addRow(tr("Recta&ngle:"), &m_rect);
    switches->addRow(tr("A&xis points:"), &m_axis);
    switches->addRow(tr("&Thinning phase:"), &m_phase);

    auto* layout = new QVBoxLayout(&m_body);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(measures);
    layout->addSpacing(8);
    layout->addLayout(switches);
    layout->addSpacing(8);
    m_shade.setToolTip(tr("From 800%, fills each pixel by its distance from the true curve"));
    m_joins.setToolTip(tr("Marks each gap between consecutive points, and counts each pixel stored more than once"));
    m_compare.setToolTip(tr("From 800%, frames the other method's pixels inside the cells and "
                            "highlights the pixels where the two methods differ"));
    m_shade.setAccessibleName(tr("Shade cells by distance"));
    m_joins.setAccessibleName(tr("Mark breaks and repeats"));
    m_compare.setAccessibleName(tr("Compare with the other method"));
    for (QCheckBox* box : {&m_shade, &m_joins, &m_compare}) {
        layout->addWidget(box);
        // Toggling a mark kind measures the last outline again, so the marks emitted match the new
        // kinds. A hidden panel, or one without an outline, does nothing.
        connect(box, &QCheckBox::toggled, this, [this] {
            if (isVisible() && m_last)
                Measure(*m_last);
        });
    }
    layout->addSpacing(8);
    layout->addWidget(&m_plot, 1);
    // The panel scrolls rather than holding the window to its full height,
    // so it docks also on a small screen and with larger text.
    m_scroll.setWidget(&m_body);
    m_scroll.setWidgetResizable(true);
    m_scroll.setFrameShape(QFrame::NoFrame);
    m_scroll.setAccessibleName(tr("Quality measures and switches"));
    // As wide as the contents and a vertical scroll bar: the panel scrolls
    // only up and down.
    m_scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The body's minimum width plus a scroll bar, so the contents always fit across without a
    // horizontal bar.
    m_scroll.setMinimumWidth(m_body.minimumSizeHint().width()
                             + m_scroll.style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    setWidget(&m_scroll);

    for (QComboBox* box : {&m_method, &m_rounding, &m_rect, &m_axis, &m_phase})
        connect(box, &QComboBox::currentIndexChanged, this, [this] {
            // Combo changes made by ShowOutline are not sent back as requests.
            if (!m_settingSwitches)
                emit ConventionsWanted(SwitchedConventions());
        });
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (!visible) {
            // A measurement still running is for a panel no longer shown:
            // its result is dropped, and the view loses its marks now.
            ++m_generation;
            m_latest->store(m_generation);
            m_pending = false;
            m_shown.reset();
            emit MarksReady(std::make_shared<const OutlineMarks>());
        }
        // On showing, an outline that arrived while hidden is measured now. The plot is refreshed
        // separately, because ShowOutline skipped it while the panel was hidden.
        if (visible && m_last && !m_pending)
            Measure(*m_last);
        if (visible && m_last)
            m_plot.ShowOutline(*m_last);
    });
    Show(std::nullopt);
}

// Waits for a measurement still running, whose result then goes nowhere.
QualityPanel::~QualityPanel()
{
    // The worker's task captures this, so the pool must finish before the members go away.
    m_worker.waitForDone();
}

OutlineConventions QualityPanel::SwitchedConventions() const
{
    OutlineConventions conventions;
    // Index 1 of each combo is the non-classic choice, in the order the items were added.
    conventions.options.method = m_method.currentIndex() == 1 ? EMethod::Direct : EMethod::Classic;
    conventions.options.rounding = m_rounding.currentIndex() == 1 ? ERounding::Nearest : ERounding::Up;
    conventions.options.rectAs = m_rect.currentIndex() == 1 ? ERectAs::Normalised : ERectAs::Dragged;
    conventions.options.axisPoints = m_axis.currentIndex() == 1 ? EAxisPoints::Once : EAxisPoints::Twice;
    conventions.restartPhase = m_phase.currentIndex() == 1;
    return conventions;
}

void QualityPanel::ShowOutline(const OutlineSnapshot& snapshot)
{
    // Raised so that the currentIndexChanged handlers do not emit ConventionsWanted for these
    // programmatic changes.
    m_settingSwitches = true;
    const TOutlineOptions& options = snapshot.conventions.options;
    m_method.setCurrentIndex(options.method == EMethod::Direct ? 1 : 0);
    m_rounding.setCurrentIndex(options.rounding == ERounding::Nearest ? 1 : 0);
    // Rounding and axis points shape the classic turn only.
    m_rounding.setEnabled(options.method == EMethod::Classic);
    m_axis.setEnabled(options.method == EMethod::Classic);
    m_rect.setCurrentIndex(options.rectAs == ERectAs::Normalised ? 1 : 0);
    m_axis.setCurrentIndex(options.axisPoints == EAxisPoints::Once ? 1 : 0);
    m_phase.setCurrentIndex(snapshot.conventions.restartPhase ? 1 : 0);
    m_settingSwitches = false;

    // A new outline invalidates any measurement still running, even one for the same snapshot, and
    // clears the shown measures until new ones arrive.
    ++m_generation;
    m_latest->store(m_generation);
    m_pending = false;
    m_shown.reset();
    m_last = snapshot;
    // Without an outline nothing is kept to measure, the fields show dashes, and the view gets
    // empty marks.
    if (!snapshot.request) {
        m_last.reset();
        Show(std::nullopt);
        m_plot.ShowOutline(snapshot);
        emit MarksReady(std::make_shared<const OutlineMarks>());
        return;
    }
    // While hidden, the snapshot is only kept in m_last, and the visibility handler measures it
    // later.
    if (isVisible()) {
        Measure(snapshot);
        m_plot.ShowOutline(snapshot);
    }
}

OutlineMarks::Kinds QualityPanel::MarkKinds() const
{
    return {m_shade.isChecked(), m_joins.isChecked(), m_compare.isChecked()};
}

// Against the ellipse the outline was built from, turned as it was; the
// marks the switches ask for come with the measures.
void QualityPanel::Measure(const OutlineSnapshot& snapshot)
{
    const TTurnedEllipse ellipse = TTurnedEllipse::FromRect(snapshot.BuiltRect(), snapshot.angle);
    const OutlineMarks::Kinds kinds = MarkKinds();
    // Up to SYNC_POINTS points, so 20000, are measured inline; 20001 points go to the worker.
    if (snapshot.all.size() <= SYNC_POINTS) {
        Show(MeasureOutline(snapshot.all, ellipse));
        emit MarksReady(std::make_shared<const OutlineMarks>(OutlineMarks::Of(snapshot, ellipse, kinds)));
        return;
    }
    // Until the worker answers, the fields read "measuring…" and the view loses its old marks.
    Show(std::nullopt);
    emit MarksReady(std::make_shared<const OutlineMarks>());
    m_pending = true;
    for (QLabel& label : m_fields)
        label.setText(tr("measuring…"));
    // The worker measures its own copy: the snapshot's points live only
    // until the next snapshot.
    auto points = std::make_shared<std::vector<TPoint>>(snapshot.all.begin(), snapshot.all.end());
    OutlineSnapshot copy = snapshot;
    // copy.all views the vector owned by points, which the lambda keeps alive. shown and decisions
    // are cleared because they would point into the caller's snapshot.
    copy.all = *points;
    copy.shown = {};
    copy.decisions = nullptr;
    const std::uint64_t generation = m_generation;
    // latest is captured as its own shared pointer, so the worker reads the newest generation
    // without touching the panel.
    m_worker.start([this, points, copy, ellipse, kinds, generation, latest = m_latest] {
        LowerThisThreadPriority();
        // A measurement that a newer outline overtook before it began is
        // skipped: its result would be dropped.
        if (latest->load() != generation)
            return;
        const TOutlineQuality quality = MeasureOutline(*points, ellipse);
        auto marks = std::make_shared<const OutlineMarks>(OutlineMarks::Of(copy, ellipse, kinds));
        QMetaObject::invokeMethod(this, [this, quality, marks, generation] {
            // Checked again on the GUI thread, because a newer outline or hiding the panel may
            // have come while the measurement ran.
            if (generation != m_generation)
                return;
            m_pending = false;
            Show(quality);
            emit MarksReady(marks);
        }, Qt::QueuedConnection);
    });
}

void QualityPanel::Show(const std::optional<TOutlineQuality>& quality)
{
    m_shown = quality;
    if (!quality) {
        for (QLabel& label : m_fields)
            label.setText(QStringLiteral("–"));
        return;
    }
    const TOutlineQuality& q = *quality;
    // Counts use the C locale, so they read the same whatever the user's locale is.
    const QLocale c = QLocale::c();
    m_fields[FieldPoints].setText(c.toString(static_cast<qlonglong>(q.points)));
    m_fields[FieldDistinct].setText(c.toString(static_cast<qlonglong>(q.distinctPixels)));
    m_fields[FieldBreaks].setText(q.breaks == 0 ? tr("none (8-connected)")
                                                : tr("%1, largest jump %2")
                                                      .arg(c.toString(static_cast<qlonglong>(q.breaks)))
                                                      .arg(q.largestJump));
    m_fields[FieldRepeats].setText(q.repeatedPixels == 0 ? tr("none")
                                                         : tr("%1 pixels, %2 extra")
                                                               .arg(c.toString(static_cast<qlonglong>(q.repeatedPixels)))
                                                               .arg(c.toString(static_cast<qlonglong>(q.extraOccurrences))));
    m_fields[FieldMaxAbs].setText(tr("%1 px").arg(Number(q.maxAbs)));
    m_fields[FieldMeanAbs].setText(tr("%1 px").arg(Number(q.meanAbs)));
    m_fields[FieldRms].setText(tr("%1 px").arg(Number(q.rms)));
    m_fields[FieldBias].setText(tr("%1 px").arg(Number(q.meanSigned)));
    m_fields[FieldOffset].setText(tr("x %1, y %2 px").arg(Number(q.meanOffsetX), Number(q.meanOffsetY)));
}

QString QualityPanel::FieldText(int field) const
{
    // A field outside 0 to FieldCount − 1 gives an empty string.
    return field >= 0 && field < FieldCount ? m_fields[static_cast<std::size_t>(field)].text() : QString();
}
