#pragma once

#include "AnglePlot.h"
#include "OutlineDocument.h"
#include "OutlineMarks.h"
#include "OutlineQuality.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDockWidget>
#include <QLabel>
#include <QScrollArea>
#include <QThreadPool>
#include <QWidget>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

// The dockable "Quality" panel: how far the outline shown strays from the
// true ellipse (the rasterizer's centre and radii, turned by the same
// angle) and how it is joined, and the switches for the ways to make it.
//
// Below them, the plot of a measure against the angle for both methods.
//
// The measures and the plot are made only while the panel is shown. An outline of up to
// SYNC_POINTS points is measured at once; a larger one on a worker thread,
// and its numbers are shown when ready unless a newer outline came first
// (its result is then dropped).
class QualityPanel final : public QDockWidget {
    Q_OBJECT

public:
    static constexpr std::size_t SYNC_POINTS = 20000;

    explicit QualityPanel(QWidget* parent = nullptr);
    ~QualityPanel() override;

    // Measures a new snapshot (while shown) and sets the switches to its
    // conventions.
    void ShowOutline(const OutlineSnapshot& snapshot);

    // The measures shown, if any.
    const std::optional<TOutlineQuality>& Shown() const { return m_shown; }
    // Whether a measurement runs on the worker thread.
    bool Measuring() const { return m_pending; }
    // The text of a measure's field, as shown.
    QString FieldText(int field) const;

    enum Field {
        FieldPoints,
        FieldDistinct,
        FieldBreaks,
        FieldRepeats,
        FieldMaxAbs,
        FieldMeanAbs,
        FieldRms,
        FieldBias,
        FieldOffset,
        FieldCount
    };

    AnglePlot& Plot() { return m_plot; }
    QComboBox& MethodSwitch() { return m_method; }
    QComboBox& RoundingSwitch() { return m_rounding; }
    QComboBox& RectSwitch() { return m_rect; }
    QComboBox& AxisSwitch() { return m_axis; }
    QComboBox& PhaseSwitch() { return m_phase; }

    QCheckBox& ShadeSwitch() { return m_shade; }
    QCheckBox& JoinsSwitch() { return m_joins; }
    QCheckBox& CompareSwitch() { return m_compare; }

signals:
    // A switch asks for other conventions.
    void ConventionsWanted(const OutlineConventions& conventions);
    // The marks for the pixel view, of the kinds switched on, for the
    // outline measured last (empty ones while hidden or without an outline).
    void MarksReady(std::shared_ptr<const OutlineMarks> marks);

private:
    void Measure(const OutlineSnapshot& snapshot);
    void Show(const std::optional<TOutlineQuality>& quality);
    OutlineMarks::Kinds MarkKinds() const;
    OutlineConventions SwitchedConventions() const;

    QScrollArea m_scroll;
    QWidget m_body;
    std::array<QLabel, FieldCount> m_fields;
    QComboBox m_method;
    QComboBox m_rounding;
    QComboBox m_rect;
    QComboBox m_axis;
    QComboBox m_phase;
    QCheckBox m_shade;
    QCheckBox m_joins;
    QCheckBox m_compare;
    AnglePlot m_plot;
    std::optional<TOutlineQuality> m_shown;
    // The last snapshot's outline, kept to measure when the panel is shown.
    std::optional<OutlineSnapshot> m_last;
    // Counts the outlines handed in; a worker's result for an older one is
    // dropped.
    std::uint64_t m_generation = 0;
    // The generation of the newest outline handed to the worker, which
    // skips any older one still waiting.
    std::shared_ptr<std::atomic<std::uint64_t>> m_latest = std::make_shared<std::atomic<std::uint64_t>>(0);
    bool m_pending = false;
    bool m_settingSwitches = false;
    QThreadPool m_worker;
};
