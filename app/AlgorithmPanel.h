#pragma once

#include "AlgorithmStepsModel.h"
#include "OutlineDocument.h"

#include <QAction>
#include <QDockWidget>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QWidget>

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <span>

class StatusReadouts;
class VectorImageView;

// Draws the table's cells; the header rows' text wraps at the cell's width.
class HeaderWrapDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    explicit HeaderWrapDelegate(QObject* parent = nullptr);

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

// The dockable "Algorithm" panel: the decision table of the current outline
// (AlgorithmStepsModel over the snapshot's record), with the selected step's
// pixel and its three mirrors marked on the canvas, keys to step through the
// rows, a play that reveals the outline step by step, and the export of the
// table as CSV.
//
// The record is asked for only while the panel is shown (RecordingWanted).
// The window hands every snapshot of the outline to ShowOutline.
//
// Step k's pixels come from every point of the (turned) outline: every
// plotted step stores one point in each quadrant, and the loop runs through
// quadrant 0 backward, 1 forward, 2 backward and 3 forward, n points each,
// so they are the points n - 1 - k, n + k, 3n - 1 - k and 3n + k.
class AlgorithmPanel final : public QDockWidget {
    Q_OBJECT

public:
    static constexpr int MIN_SPEED = 1;
    static constexpr int MAX_SPEED = 100000;
    static constexpr int DEFAULT_SPEED = 20;

    AlgorithmPanel(VectorImageView& view, StatusReadouts& readouts, QWidget* parent = nullptr);
    ~AlgorithmPanel() override;

    // Shows the table of a new snapshot, and keeps the selected step and a
    // running play, now at the new turn; without an outline: no rows, marks,
    // play or reveal.
    void ShowOutline(const OutlineSnapshot& snapshot);

    // Reveals the outline from the first step (or on from where a stopped
    // play left off) at Speed() steps per second.
    void Play();
    // Stops a play; the points revealed so far stay until the next build.
    void StopPlay();
    bool Playing() const { return m_playTimer.isActive(); }
    void SetSpeed(int stepsPerSecond);
    int Speed() const { return m_speed.value(); }

    // Selects the row of step k (none when there is no such step).
    void SelectStep(std::size_t k);
    // Next and Previous: stop a play (which can go on from there), then
    // select the row after or before the selected one, header rows
    // included; with none selected, the first or the last row.
    void SelectNextRow();
    void SelectPreviousRow();
    // The step of the selected row, if a step row is selected.
    std::optional<std::size_t> SelectedStep() const;

    // Writes the decision table of the current outline, atomically, in the
    // format the file name's extension asks for (.csv, .md or .tex; CSV for
    // any other name); the error message, naming the file and the reason,
    // or an empty string.
    QString ExportStepsTo(const QString& fileName) const;

    QAction& ExportAction() { return m_export; }
    // The save dialog of Export Steps (tests replace it): a file name, or
    // nothing when cancelled.
    using StepsFileAsker = std::function<std::optional<QString>(const QString& suggested)>;
    void SetStepsFileAsker(StepsFileAsker asker) { m_askStepsFile = std::move(asker); }
    QTableView& Table() { return m_table; }
    const AlgorithmStepsModel& Model() const { return m_model; }
    QPushButton& PlayButton() { return m_play; }
    QPushButton& NextButton() { return m_next; }
    QPushButton& PreviousButton() { return m_previous; }
    // The selected row's explanation (see ExplanationOfRow).
    const QLabel& Explanation() const { return m_explanation; }

    // A row explained with its numbers: for a header row where its region
    // starts and the start value's formula; for a step row the two
    // candidates of its decision and the midpoint tested (offsets, and
    // canvas pixels of the upper-right quadrant), the decision, the update
    // of p and the test that keeps or ends the loop; for the last row that
    // the loop stopped. Empty for no row.
    QString ExplanationOfRow(int row) const;

    // The panel's part of Help > How to use (HTML).
    static QString HowToUseText();

signals:
    // Whether the panel wants the decision record: while it is shown.
    void RecordingWanted(bool record);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void ShowBuild(const OutlineSnapshot& snapshot);
    void ResetTable(std::optional<std::size_t> selected);
    void ClearBuild();
    void UpdateRecording();
    void CopySelectedRow() const;
    void FitHeaderRows();
    void ShowRow(int row, bool scroll);
    void ShowCandidates(std::optional<std::size_t> step);
    void MoveSelection(int delta);
    void SelectRow(int row);
    bool StepKey(int key, Qt::KeyboardModifiers modifiers);
    std::optional<std::array<TPoint, 4>> StepPixels(std::size_t k) const;
    void RevealUpTo(std::size_t end);
    void PlayTick();
    void RestartPlayClock();
    void EndReveal();
    void ExportWithDialog();
    std::size_t StepCount() const;

    VectorImageView& m_view;
    StatusReadouts& m_readouts;
    // The current snapshot's record and points (valid until the next one).
    const TDecisionRecord* m_record = nullptr;
    std::span<const TPoint> m_points;
    std::optional<TRect> m_rect;
    std::optional<TRect> m_builtRect;
    // The turn of the snapshot's points: the candidates are drawn only on
    // the unturned outline, whose pixels they are.
    double m_angle = 0;
    bool m_recording = false;
    AlgorithmStepsModel m_model;
    HeaderWrapDelegate m_delegate;
    QWidget m_body;
    QTableView m_table;
    QPushButton m_play;
    QLabel m_speedLabel;
    QSpinBox m_speed;
    QPushButton m_previous;
    QPushButton m_next;
    QLabel m_explanation;
    QAction m_export;
    QString m_lastStepsFile;
    StepsFileAsker m_askStepsFile;
    QTimer m_playTimer;
    QElapsedTimer m_playClock;
    // The play reveals steps [0, m_revealed); the clock counts from
    // m_clockBase steps.
    std::size_t m_revealed = 0;
    std::size_t m_clockBase = 0;
    // Set while the panel itself moves the selection (a play or a rebuild),
    // which neither stops a play nor scrolls the view.
    bool m_selectingItself = false;
};
