/*
 * Shows the decision table of the current midpoint ellipse build next to the canvas and keeps the
 * two in step. The window hands each snapshot to ShowOutline, which either rebuilds the table
 * (ResetTable fills AlgorithmStepsModel, spans the region header rows and selects the previous
 * step again) or clears it. A change of the selected row goes through ShowRow, which fills the
 * explanation label, marks the step's four pixels and its candidate pixels on the view, and writes
 * the status readout. A play is driven by a precise timer, but its pace comes from an elapsed
 * clock: PlayTick reveals every step that is due, through RevealUpTo and the view's AddRevealed,
 * and EndReveal resets the reveal. m_record and m_points are borrowed from the snapshot, and
 * m_selectingItself marks the panel's own selection changes so that they neither stop a play nor
 * scroll the view.
 */
#include "AlgorithmPanel.h"

#include "AtomicFileWriter.h"
#include "DecisionCsv.h"
#include "DecisionExplain.h"
#include "DecisionTables.h"
#include "ExportFileDialogs.h"
#include "Grapellipse.h"
#include "StatusReadouts.h"
#include "VectorImageView.h"

#include <QClipboard>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMessageBox>
#include <QStyle>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

HeaderWrapDelegate::HeaderWrapDelegate(QObject* parent)
    : QStyledItemDelegate(parent)
{
}

void HeaderWrapDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Only indices that answer StartValueRole get WrapText, which in practice means the header
    // rows. The base initStyleOption runs first, so wrapping is added on top of the normal style.
    if (index.data(AlgorithmStepsModel::StartValueRole).isValid())
        option->features |= QStyleOptionViewItem::WrapText;
}

namespace {

// The play timer's interval is 1000 / Speed() ms clamped to this range. At 20 steps/s it ticks
// every 50 ms. At 5 steps/s the 200 ms becomes 100, and at 1000 steps/s the 1 ms becomes 15;
// PlayTick then reveals several steps per tick.
constexpr int kTickMinimum = 15; // milliseconds
constexpr int kTickMaximum = 100;

} // namespace

AlgorithmPanel::AlgorithmPanel(VectorImageView& view, StatusReadouts& readouts, QWidget* parent)
    : QDockWidget(tr("Algorithm"), parent)
    , m_view(view)
    , m_readouts(readouts)
    , m_play(tr("&Play"))
    , m_speedLabel(tr("Spee&d:"))
    , m_previous(tr("Previous"))
    , m_next(tr("Next"))
    , m_export(tr("Export S&teps…"), this)
    , m_lastStepsFile(QStringLiteral("steps.csv"))
    , m_askStepsFile([this](const QString& suggested) -> std::optional<QString> {
        return AskStepsFile(parentWidget(), suggested);
    })
{
    setObjectName(QStringLiteral("algorithmPanel"));
    toggleViewAction()->setText(tr("Algorithm &Steps"));

    m_table.setModel(&m_model);
    m_table.setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table.setSelectionMode(QAbstractItemView::SingleSelection);
    m_table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Only the header rows wrap (their formulas): wrapping every cell would
    // lay out each step's text as a paragraph at every repaint.
    m_table.setWordWrap(false);
    m_table.setItemDelegate(&m_delegate);
    m_table.verticalHeader()->hide();
    // Every row has the same height, so a million rows cost nothing to lay out.
    m_table.verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_table.verticalHeader()->setDefaultSectionSize(m_table.fontMetrics().height() + 4);
    m_table.horizontalHeader()->setStretchLastSection(true);
    // Fixed widths that fit k, x and y up to the largest radius and most
    // values of p, as measuring a million rows would not be cheap, and at
    // least the column's header in the language shown.
    const QFontMetrics metrics = m_table.fontMetrics();
    // Two spaces plus 4 px around each column's widest text.
    const int padding = 2 * metrics.horizontalAdvance(QLatin1Char(' ')) + 4;
    // samples is read by column index, so it must have one entry per column of ColumnCount. A
    // header wider than its sample sets the width instead.
    const char* const samples[] = {"0000000", "region", "0000000", "0000000", "-000000000000", "move"};
    int total = 0;
    for (int column = 0; column < AlgorithmStepsModel::ColumnCount; ++column) {
        const QString header = m_model.headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
        const int width = std::max(metrics.horizontalAdvance(QString::fromLatin1(samples[column])),
                                   metrics.horizontalAdvance(header))
                          + padding;
        m_table.setColumnWidth(column, width);
        total += width;
    }
    // The minimum width fits every fixed column plus a vertical scroll bar, so the table never
    // needs to scroll sideways.
    m_table.setMinimumWidth(total + m_table.style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 4);
    // The table's filter takes the step keys and Copy; the viewport's filter refits the header
    // rows on a resize.
    m_table.installEventFilter(this);
    m_table.viewport()->installEventFilter(this);

    m_play.setCheckable(true);
    m_speed.setRange(MIN_SPEED, MAX_SPEED);
    m_speed.setValue(DEFAULT_SPEED);
    m_speed.setSuffix(tr(" steps/s"));
    m_speed.setAccelerated(true);
    m_speedLabel.setBuddy(&m_speed);
    m_table.setAccessibleName(tr("Algorithm steps"));
    m_table.setAccessibleDescription(tr("The midpoint algorithm's decisions, one row per step"));
    m_play.setAccessibleName(tr("Play"));
    m_play.setAccessibleDescription(tr("Reveals the outline step by step at the chosen speed"));

    // Alt+Left and Alt+Right are taken by nothing else in the window (the
    // table's keys are unmodified or Ctrl, the menus' Ctrl); no mnemonic,
    // as N and X are taken by the Quality panel.
    m_previous.setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    m_next.setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    m_previous.setAccessibleName(tr("Previous step"));
    m_next.setAccessibleName(tr("Next step"));
    m_previous.setToolTip(tr("Select the previous row and explain it (Alt+Left); pauses a play"));
    m_next.setToolTip(tr("Select the next row and explain it (Alt+Right); pauses a play"));
    m_explanation.setObjectName(QStringLiteral("stepExplanation"));
    m_explanation.setAccessibleName(tr("Explanation of the selected row"));
    m_explanation.setTextFormat(Qt::PlainText);
    m_explanation.setWordWrap(true);
    m_explanation.setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    m_explanation.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_explanation.setFrameShape(QFrame::StyledPanel);
    m_explanation.setMinimumHeight(m_explanation.fontMetrics().lineSpacing() * 4);

    auto* controls = new QHBoxLayout;
    controls->addWidget(&m_play);
    controls->addWidget(&m_previous);
    controls->addWidget(&m_next);
    controls->addStretch();
    controls->addWidget(&m_speedLabel);
    controls->addWidget(&m_speed);
    auto* layout = new QVBoxLayout(&m_body);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(controls);
    layout->addWidget(&m_table, 1);
    layout->addWidget(&m_explanation);
    setWidget(&m_body);

    m_export.setEnabled(false);
    // A precise timer keeps ticks near the interval. The number of steps revealed still comes from
    // m_playClock.
    m_playTimer.setTimerType(Qt::PreciseTimer);

    connect(m_table.selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current) {
                // A user's change of row stops a play and scrolls the canvas to the pixels; a
                // change the panel makes itself does neither.
                if (!m_selectingItself)
                    StopPlay();
                ShowRow(current.isValid() ? current.row() : -1, !m_selectingItself);
            });
    // clicked carries the checked state after the toggle, so a checked button starts a play and an
    // unchecked one stops it.
    connect(&m_play, &QPushButton::clicked, this, [this](bool checked) { checked ? Play() : StopPlay(); });
    connect(&m_previous, &QPushButton::clicked, this, &AlgorithmPanel::SelectPreviousRow);
    connect(&m_next, &QPushButton::clicked, this, &AlgorithmPanel::SelectNextRow);
    connect(&m_play, &QPushButton::toggled, this,
            [this](bool playing) { m_play.setText(playing ? tr("&Stop") : tr("&Play")); });
    // Restarting the clock at the current m_revealed lets the new speed apply from now, with no
    // jump for the time already elapsed.
    connect(&m_speed, &QSpinBox::valueChanged, this, [this] { RestartPlayClock(); });
    connect(&m_playTimer, &QTimer::timeout, this, &AlgorithmPanel::PlayTick);
    connect(&m_export, &QAction::triggered, this, &AlgorithmPanel::ExportWithDialog);
    // Showing or hiding the dock turns the decision record on or off.
    connect(this, &QDockWidget::visibilityChanged, this, [this] { UpdateRecording(); });
}

// The table and its viewport go with the members, after this body: they
// must not reach the filter of a panel half destroyed.
AlgorithmPanel::~AlgorithmPanel()
{
    m_table.viewport()->removeEventFilter(this);
    m_table.removeEventFilter(this);
}

QString AlgorithmPanel::HowToUseText()
{
    return tr("<p><b>View &gt; Algorithm Steps</b> shows the midpoint algorithm's decisions for the outline: "
              "each row is a plotted step k with its region, offset (x, y), decision value p and move. "
              "Selecting a row frames that pixel and its three mirrors on the canvas. In the table: "
              "<b>Down</b>/<b>Up</b> next/previous step, <b>Home</b>/<b>End</b> first/last step, "
              "<b>Ctrl+1</b>/<b>Ctrl+2</b> start of region 1/2. <b>Next</b> and <b>Previous</b> "
              "(<b>Alt+Right</b>/<b>Alt+Left</b>) move one row, header rows included, and pause a play. "
              "Below the table the selected row is explained with its numbers: the two candidate pixels "
              "(dashed on the canvas, in the upper-right quadrant of the unturned outline), the midpoint "
              "tested (a cross), the update of p and the test that ends the region. <b>Play</b> reveals "
              "the outline step by step at the chosen speed; a drag stops it. <b>File &gt; Export "
              "Steps…</b> saves the table as CSV, Markdown (.md) or LaTeX (.tex).</p>");
}

// Recording follows whether the panel is shown (hidden explicitly, not just
// covered by a minimised window).
void AlgorithmPanel::UpdateRecording()
{
    const bool wanted = !isHidden();
    // RecordingWanted is emitted only when the wish changes.
    if (wanted == m_recording)
        return;
    m_recording = wanted;
    // A hidden panel leaves nothing on the canvas or in the status bar: no play, reveal, marks,
    // candidates or step text.
    if (!wanted) {
        StopPlay();
        EndReveal();
        m_view.SetStepMarks({});
        m_view.SetStepCandidates(std::nullopt);
        m_explanation.clear();
        m_readouts.ShowStep(QString());
    }
    emit RecordingWanted(wanted);
}

std::size_t AlgorithmPanel::StepCount() const
{
    // Zero without a record, so play, keys and StepPixels all see no steps.
    return m_record != nullptr ? m_record->steps.size() : 0;
}

// The table and its marks describe the classic midpoint build; an outline
// traced by the direct method has none.
void AlgorithmPanel::ShowOutline(const OutlineSnapshot& snapshot)
{
    if (snapshot.request && snapshot.conventions.options.method == EMethod::Classic)
        ShowBuild(snapshot);
    else
        ClearBuild();
}

// A turn keeps the table (the record describes the unturned offsets): only
// the marks follow the turned pixels, and the table is not laid out and
// painted again. A new rectangle or record resets it.
void AlgorithmPanel::ShowBuild(const OutlineSnapshot& snapshot)
{
    // The step is read before anything changes, so ResetTable can select the same step in the new
    // table.
    const std::optional<std::size_t> selected = SelectedStep();
    // The table is the same only for the same record, the same built rectangle and a non-empty
    // model. Then only the marks need the new turn.
    const bool sameTable = m_record != nullptr && m_record == snapshot.decisions && m_builtRect == snapshot.BuiltRect()
                        && m_model.rowCount() > 0;
    m_rect = snapshot.request->rect;
    m_builtRect = snapshot.BuiltRect();
    m_angle = snapshot.angle;
    m_record = snapshot.decisions;
    m_points = snapshot.all;
    m_export.setEnabled(true);
    if (sameTable) {
        const QModelIndex current = m_table.currentIndex();
        m_selectingItself = true;
        // The current row is shown again without scrolling, to move its marks to the turned
        // pixels.
        ShowRow(current.isValid() ? current.row() : -1, false);
        m_selectingItself = false;
    } else {
        ResetTable(selected);
    }

    // A play goes on at the new turn; a finished or stopped one ends here.
    if (m_view.Revealing()) {
        // EndReveal sets m_revealed to 0, so the count is saved first and re-revealed with the new
        // turn's pixels. For example, with 30 of 50 steps revealed during a play, the 30 steps are
        // added again at the new angle and the play goes on.
        const std::size_t revealed = std::min(m_revealed, StepCount());
        const bool playing = Playing() && revealed < StepCount();
        EndReveal();
        if (playing) {
            m_view.SetRevealing(true);
            RevealUpTo(revealed);
        } else {
            StopPlay();
        }
    }
}

void AlgorithmPanel::ResetTable(std::optional<std::size_t> selected)
{
    // Resetting the model moves the current index; with the flag set, that change neither stops a
    // play nor scrolls.
    m_selectingItself = true;
    m_model.SetRecord(m_record);
    m_table.clearSpans();
    // HeaderRow is negative for a region without a header row; each header that exists spans every
    // column.
    for (const int region : {1, 2})
        if (const int row = m_model.HeaderRow(region); row >= 0)
            m_table.setSpan(row, 0, 1, AlgorithmStepsModel::ColumnCount);
    FitHeaderRows();
    // The old step is selected again only if it still exists; otherwise the explanation, marks and
    // status are cleared.
    if (selected && *selected < StepCount())
        SelectRow(m_model.RowOfStep(*selected));
    else
        ShowRow(-1, false);
    m_selectingItself = false;
}

void AlgorithmPanel::ClearBuild()
{
    StopPlay();
    EndReveal();
    m_rect.reset();
    m_builtRect.reset();
    m_record = nullptr;
    m_points = {};
    m_export.setEnabled(false);
    // The model is cleared under the flag, for the same reason as in ResetTable.
    m_selectingItself = true;
    m_model.SetRecord(nullptr);
    m_table.clearSpans();
    m_selectingItself = false;
    m_view.SetStepMarks({});
    m_view.SetStepCandidates(std::nullopt);
    m_explanation.clear();
    m_readouts.ShowStep(QString());
}

std::optional<std::size_t> AlgorithmPanel::SelectedStep() const
{
    const QModelIndex current = m_table.currentIndex();
    // A header row has no step, so it gives nothing.
    return current.isValid() ? m_model.StepOfRow(current.row()) : std::nullopt;
}

void AlgorithmPanel::SelectStep(std::size_t k)
{
    SelectRow(m_model.RowOfStep(k));
}

void AlgorithmPanel::SelectNextRow()
{
    MoveSelection(1);
}

void AlgorithmPanel::SelectPreviousRow()
{
    MoveSelection(-1);
}

void AlgorithmPanel::MoveSelection(int delta)
{
    StopPlay();
    const int rows = m_model.rowCount();
    if (rows == 0)
        return;
    const QModelIndex current = m_table.currentIndex();
    // With no current row, Next starts at the first row and Previous at the last. The clamp holds
    // the ends: with 10 rows and row 9 current, Next targets 10 and stays at 9.
    const int target = current.isValid() ? current.row() + delta : (delta > 0 ? 0 : rows - 1);
    SelectRow(std::clamp(target, 0, rows - 1));
}

void AlgorithmPanel::SelectRow(int row)
{
    // Out-of-range rows are ignored, so a negative RowOfStep for a missing step selects nothing.
    if (row < 0 || row >= m_model.rowCount())
        return;
    const QModelIndex index = m_model.index(row, 0);
    // setCurrentIndex emits currentRowChanged, and the connected lambda shows the row.
    m_table.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect
                                                         | QItemSelectionModel::Rows);
    m_table.scrollTo(index);
}

std::optional<std::array<TPoint, 4>> AlgorithmPanel::StepPixels(std::size_t k) const
{
    const std::size_t n = StepCount();
    // The points must be exactly four per step; any other count gives no pixels.
    if (k >= n || m_points.size() != 4 * n)
        return std::nullopt;
    // With n = 5, step 0 gives points 4, 5, 14 and 15, and step 4 gives 0, 9, 10 and 19.
    return std::array<TPoint, 4>{m_points[n - 1 - k], m_points[n + k], m_points[3 * n - 1 - k], m_points[3 * n + k]};
}

// The status bar names the step and where its pixels stand in the outline:
// their numbers in the closed loop of every rasterized point (quadrant 0
// backward, 1 forward, 2 backward, 3 forward, n points each), counted from 1.
void AlgorithmPanel::ShowRow(int row, bool scroll)
{
    const std::optional<std::size_t> step = row >= 0 ? m_model.StepOfRow(row) : std::nullopt;
    const auto pixels = step ? StepPixels(*step) : std::nullopt;
    m_explanation.setText(ExplanationOfRow(row));
    ShowCandidates(pixels ? step : std::nullopt);
    // A header row, or a step without pixels, clears the marks; the status shows the row's
    // first-column text.
    if (!pixels) {
        m_view.SetStepMarks({});
        if (row >= 0 && m_model.rowCount() > 0)
            m_readouts.ShowStep(m_model.data(m_model.index(row, 0), Qt::DisplayRole).toString());
        else
            m_readouts.ShowStep(QString());
        return;
    }
    m_view.SetStepMarks({pixels->begin(), pixels->end()});
    // The canvas scrolls only for a user's selection.
    if (scroll)
        m_view.ScrollToPixels(pixels->data(), pixels->size());
    const std::size_t k = *step;
    const std::size_t n = StepCount();
    const TDecisionStep& s = m_record->steps[k];
    // These are the indices from StepPixels plus one. With n = 5 and k = 0 they are 5, 6, 15 and
    // 16, each of 20 points.
    const std::size_t numbers[4] = {n - k, n + k + 1, 3 * n - k, 3 * n + k + 1};
    QStringList where;
    for (std::size_t q = 0; q < 4; ++q)
        where << tr("(%1, %2) point %3").arg((*pixels)[q].x).arg((*pixels)[q].y).arg(numbers[q]);
    m_readouts.ShowStep(tr("Step %1, region %2, offset (%3, %4), p = %5, %6: %7 of %8")
                                .arg(k)
                                .arg(int{s.region})
                                .arg(s.x)
                                .arg(s.y)
                                .arg(s.p)
                                .arg(QString::fromLatin1(MoveName(s.move)))
                                .arg(where.join(QStringLiteral(", ")))
                                .arg(4 * n));
}

namespace {

QString FromUtf8(const std::string& text)
{
    // The length is passed explicitly, so the whole string is converted whatever bytes it holds.
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString MoveText(EDecisionMove move)
{
    return QString::fromLatin1(MoveName(move));
}

} // namespace

// The candidates are pixels of the unturned build: on a turned outline they
// are not drawn (the explanation still names them).
void AlgorithmPanel::ShowCandidates(std::optional<std::size_t> step)
{
    std::optional<AlgorithmOverlay::CandidateMarks> marks;
    // Candidates need a built rectangle and no turn. ExplainStep places them around the
    // rectangle's centre, in canvas pixels.
    if (step && m_record != nullptr && m_builtRect && m_angle == 0) {
        const auto explained = ExplainStep(*m_record, *step, CentreOf(*m_builtRect));
        if (explained && explained->candidates) {
            const TStepCandidates& c = *explained->candidates;
            // The explained pixels are 64-bit, and the marks take 32-bit points. If either pixel
            // falls outside that range, no candidates are drawn.
            const auto fits = [](const TPoint64& p) {
                return p.x >= INT32_MIN && p.x <= INT32_MAX && p.y >= INT32_MIN && p.y <= INT32_MAX;
            };
            if (fits(c.chosenPixel) && fits(c.otherPixel))
                marks = AlgorithmOverlay::CandidateMarks{
                    {static_cast<std::int32_t>(c.chosenPixel.x), static_cast<std::int32_t>(c.chosenPixel.y)},
                    {static_cast<std::int32_t>(c.otherPixel.x), static_cast<std::int32_t>(c.otherPixel.y)},
                    QPointF((static_cast<double>(c.midpointPixel.x2) + 1) / 2,
                            (static_cast<double>(c.midpointPixel.y2) + 1) / 2)};
        }
    }
    m_view.SetStepCandidates(marks);
}

QString AlgorithmPanel::ExplanationOfRow(int row) const
{
    // No row, record or built rectangle gives an empty explanation.
    if (row < 0 || row >= m_model.rowCount() || m_record == nullptr || !m_builtRect)
        return {};
    const std::optional<std::size_t> k = m_model.StepOfRow(row);
    if (!k) {
        // A header row carries its region in RegionRole. If ExplainRegionStart has nothing for
        // that region, the text stays empty.
        const int region = m_model.data(m_model.index(row, 0), AlgorithmStepsModel::RegionRole).toInt();
        const auto start = ExplainRegionStart(*m_record, region);
        if (!start)
            return {};
        return tr("Region %1 starts at %2; its first decision tests the midpoint %3.\n"
                  "p is ry²·X² + rx²·Y² − rx²·ry² at that midpoint, as a whole number:\np = %4")
            .arg(region)
            .arg(FromUtf8(PointText(start->start)), FromUtf8(HalfPointText(start->midpoint)),
                 FromUtf8(start->formula));
    }
    const auto step = ExplainStep(*m_record, *k, CentreOf(*m_builtRect));
    if (!step)
        return {};
    const QString pixel = FromUtf8(PointText(step->pixel));
    // A step without candidates is the last one plotted: the loop test failed there.
    if (!step->candidates) {
        return tr("Step %1, region %2: %3 is the last pixel plotted.\n"
                  "%4: the loop stopped. The quadrant is complete; the other three are its mirrors.")
            .arg(step->k)
            .arg(step->region)
            .arg(pixel, FromUtf8(step->loopTest));
    }
    const TStepCandidates& c = *step->candidates;
    const QString chosen = MoveText(c.chosenMove);
    const QString other = MoveText(c.otherMove);
    QStringList lines;
    lines << tr("Step %1, region %2: %3 is plotted; p = %4 chooses the next pixel.")
                 .arg(step->k)
                 .arg(step->region)
                 .arg(pixel)
                 .arg(QString::number(m_record->steps[*k].p).replace(QLatin1Char('-'), QChar(0x2212)));
    lines << tr("Candidates: %1 %2 (plotted) and %3 %4 (not plotted); midpoint tested %5.")
                 .arg(chosen, FromUtf8(PointText(c.chosen)), other, FromUtf8(PointText(c.other)),
                      FromUtf8(HalfPointText(c.midpoint)));
    // On a turned outline the candidates belong to the unturned build, and the text says so.
    const QString canvas = m_angle == 0 ? tr("On the canvas, upper-right quadrant: %1 %2, %3 %4, midpoint %5.")
                                        : tr("On the canvas before the turn, upper-right quadrant: %1 %2, %3 %4, "
                                             "midpoint %5.");
    lines << canvas.arg(chosen, FromUtf8(PointText(c.chosenPixel)), other, FromUtf8(PointText(c.otherPixel)),
                        FromUtf8(HalfPointText(c.midpointPixel)));
    lines << tr("%1: %2.").arg(FromUtf8(step->decision), chosen);
    lines << tr("Update for %1, with x and y of the next pixel: %2").arg(chosen, FromUtf8(step->rule));
    lines << FromUtf8(step->update);
    const QString test = FromUtf8(step->loopTest);
    // Only region 1 can end with a hand-over to region 2; in region 2 this line always says the
    // loop goes on.
    if (step->region == 1)
        lines << (step->loopGoesOn ? tr("%1: region 1 goes on.").arg(test)
                                   : tr("%1: region 1 ends; region 2 starts from its own value.").arg(test));
    else
        lines << tr("%1: the loop goes on.").arg(test);
    return lines.join(QLatin1Char('\n'));
}

// Down and Up move to the next and previous step, over the header rows;
// Home and End (also with Ctrl) to the first and last step; Ctrl+1 and
// Ctrl+2 to the first step of each region.
bool AlgorithmPanel::StepKey(int key, Qt::KeyboardModifiers modifiers)
{
    // The keypad flag is dropped, so keypad arrows and digits act like the main keys.
    const Qt::KeyboardModifiers mods = modifiers & ~Qt::KeypadModifier;
    const std::size_t n = StepCount();
    // Returning false on an empty table lets the table handle the key itself.
    if (m_model.rowCount() == 0 || n == 0)
        return false;
    const QModelIndex current = m_table.currentIndex();
    const int row = current.isValid() ? current.row() : -1;
    int target = -1;
    if (mods == Qt::NoModifier && key == Qt::Key_Down) {
        target = row + 1;
        // Down steps over one header row: from the last step row of region 1, it lands on the
        // first step row after region 2's header.
        if (target < m_model.rowCount() && !m_model.StepOfRow(target))
            ++target;
    } else if (mods == Qt::NoModifier && key == Qt::Key_Up) {
        // With nothing selected, Up targets row 1, the lowest row the final check accepts.
        target = row < 0 ? 1 : row - 1;
        if (target >= 0 && !m_model.StepOfRow(target))
            --target;
    } else if ((mods == Qt::NoModifier || mods == Qt::ControlModifier) && key == Qt::Key_Home) {
        target = m_model.RowOfStep(0);
    } else if ((mods == Qt::NoModifier || mods == Qt::ControlModifier) && key == Qt::Key_End) {
        target = m_model.RowOfStep(n - 1);
    } else if (mods == Qt::ControlModifier && (key == Qt::Key_1 || key == Qt::Key_2)) {
        const int header = m_model.HeaderRow(key == Qt::Key_1 ? 1 : 2);
        // A region's first step is the row right after its header.
        target = header >= 0 ? header + 1 : -1;
    } else {
        return false;
    }
    // Only a step row from row 1 on is selected. The key is consumed even when nothing moves, so
    // the table's own handling never lands on a header row. For example, Up at row 1 targets row
    // 0, which is skipped over to −1 and then ignored.
    if (target >= 1 && target < m_model.rowCount() && m_model.StepOfRow(target))
        SelectRow(target);
    return true;
}

// A header row is as tall as its text, wrapped at the table's width.
void AlgorithmPanel::FitHeaderRows()
{
    // Wrap width is the viewport less 8 px of cell padding, never under 40 px.
    const int width = std::max(m_table.viewport()->width() - 8, 40);
    for (const int region : {1, 2}) {
        const int row = m_model.HeaderRow(region);
        if (row < 0)
            continue;
        const QString text = m_model.data(m_model.index(row, 0), Qt::DisplayRole).toString();
        QFont font = m_table.font();
        font.setBold(true);
        // The bounding rectangle is very tall so that the text height is never clipped. The bold
        // font matches the header rows' text, and 6 px is added for padding.
        const QRect needed = QFontMetrics(font).boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
        m_table.setRowHeight(row, needed.height() + 6);
    }
}

bool AlgorithmPanel::eventFilter(QObject* watched, QEvent* event)
{
    // A new viewport width changes where header text wraps, so the header heights are fitted
    // again.
    if (watched == m_table.viewport() && event->type() == QEvent::Resize)
        FitHeaderRows();
    if (watched == &m_table && (event->type() == QEvent::KeyPress || event->type() == QEvent::ShortcutOverride)) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() == QEvent::ShortcutOverride) {
            // Ctrl+1, Ctrl+2 and Copy belong to the table while it has the
            // focus.
            const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
            // Accepting the override makes these keys arrive as a KeyPress on the table instead of
            // firing window shortcuts. Returning false lets the event continue.
            if ((mods == Qt::ControlModifier && (key->key() == Qt::Key_1 || key->key() == Qt::Key_2))
                || key->matches(QKeySequence::Copy))
                event->accept();
            return false;
        }
        if (key->matches(QKeySequence::Copy)) {
            CopySelectedRow();
            return true;
        }
        // Handled keys are consumed; any other key goes on to the table.
        if (StepKey(key->key(), key->modifiers()))
            return true;
    }
    return QDockWidget::eventFilter(watched, event);
}

// The selected step as CSV, with the header line of Export Steps.
void AlgorithmPanel::CopySelectedRow() const
{
    const std::optional<std::size_t> step = SelectedStep();
    if (!step || m_record == nullptr)
        return;
    std::string text;
    // Writes one row, from the selected step, into a string. The sink appends each piece and
    // returns true to keep writing.
    WriteDecisionRowsCsv(*m_record, *step, 1, [&text](std::string_view piece) {
        text.append(piece);
        return true;
    });
    QGuiApplication::clipboard()->setText(QString::fromStdString(text));
}

void AlgorithmPanel::Play()
{
    const std::size_t n = StepCount();
    // With no steps, the button that clicked checked it is unchecked again.
    if (n == 0) {
        m_play.setChecked(false);
        return;
    }
    // A new reveal starts unless one is under way and unfinished; in that case the play goes on
    // from m_revealed.
    if (!m_view.Revealing() || m_revealed >= n) {
        EndReveal();
        m_view.SetStepMarks({});
        m_view.SetStepCandidates(std::nullopt);
        m_view.SetRevealing(true);
    }
    m_play.setChecked(true);
    RestartPlayClock();
    // The first tick runs at once, so a step shows without waiting an interval. If that tick
    // reveals everything, PlayTick has already stopped the play and no timer starts.
    PlayTick();
    if (m_revealed < n)
        m_playTimer.start();
}

void AlgorithmPanel::StopPlay()
{
    // The reveal is left as it is, so the points stay and Play can go on from them.
    m_playTimer.stop();
    m_play.setChecked(false);
}

void AlgorithmPanel::SetSpeed(int stepsPerSecond)
{
    m_speed.setValue(stepsPerSecond);
}

// The play is paced by the clock, not by counting ticks: at each tick it
// reveals every step whose time has come, so a late tick catches up and a
// fast speed reveals several steps per tick.
void AlgorithmPanel::RestartPlayClock()
{
    // Steps due are counted from the steps already revealed, starting now.
    m_clockBase = m_revealed;
    m_playClock.start();
    // max guards the division; the spin box's minimum is 1 anyway.
    m_playTimer.setInterval(std::clamp(1000 / std::max(Speed(), 1), kTickMinimum, kTickMaximum));
}

void AlgorithmPanel::PlayTick()
{
    const std::size_t n = StepCount();
    // due = elapsed ms × speed / 1000. At 20 steps/s after 250 ms, due is 5. With a base of 10,
    // end is min(n, 16), so steps up to 15 are revealed and step 15 is selected. The +1 reveals
    // the base step at time zero.
    const auto due = static_cast<std::size_t>(std::max<qint64>(m_playClock.elapsed(), 0) * Speed() / 1000);
    const std::size_t end = std::min(n, m_clockBase + due + 1);
    if (end > m_revealed) {
        RevealUpTo(end);
        m_selectingItself = true;
        // The panel moves the selection itself here, so the play is not stopped and the canvas is
        // not scrolled.
        SelectStep(end - 1);
        m_selectingItself = false;
    }
    // At the end the outline is shown whole again.
    if (m_revealed >= n) {
        StopPlay();
        EndReveal();
    }
}

void AlgorithmPanel::RevealUpTo(std::size_t end)
{
    std::vector<TPoint> points;
    // Four points per new step. The check keeps the size from wrapping when end is not past
    // m_revealed.
    points.reserve(4 * (end > m_revealed ? end - m_revealed : 0));
    // m_revealed advances past every step, even one without pixels, so a play always reaches the
    // end.
    for (; m_revealed < end; ++m_revealed)
        if (const auto pixels = StepPixels(m_revealed))
            points.insert(points.end(), pixels->begin(), pixels->end());
    // All new points go to the view in a single call.
    m_view.AddRevealed(points.data(), static_cast<std::int32_t>(points.size()));
}

void AlgorithmPanel::EndReveal()
{
    // The count goes back to zero even when the view is not revealing, so the next play starts
    // from step 0.
    m_revealed = 0;
    if (m_view.Revealing())
        m_view.SetRevealing(false);
}

QString AlgorithmPanel::ExportStepsTo(const QString& fileName) const
{
    if (!m_builtRect)
        return tr("Cannot write \"%1\": there is no outline").arg(fileName);
    // A build of its own (of the rectangle the table's ellipse was built
    // from, normalised when the conventions ask), so the table is there
    // also while recording is off.
    TGrapEllipse ellipse(m_view.BitmapHeight() > 0 ? m_view.BitmapHeight() : 1);
    ellipse.SetRecordDecisions(true);
    // The export builds the outline again with decisions recorded, so it works even while the
    // panel is hidden.
    if (!ellipse.BuildFromRect(*m_builtRect))
        return tr("Cannot write \"%1\": the rectangle has no outline").arg(fileName);
    // An unknown extension writes CSV.
    const EStepsFormat format = StepsFormatFromFileName(fileName.toStdString()).value_or(EStepsFormat::Csv);
    // An empty optional from WriteFileAtomically means success, given here as an empty string.
    // Only a regular file is accepted as the target.
    return WriteFileAtomically(fileName, [&ellipse, format](const ByteSink& sink) {
               return WriteDecisions(format, ellipse.Decisions(), sink);
           }, WriteTarget::RegularFileOnly).value_or(QString());
}

void AlgorithmPanel::ExportWithDialog()
{
    // The suggestion is the last file's name, placed in the remembered export folder.
    const std::optional<QString> fileName = m_askStepsFile(InExportFolder(m_lastStepsFile));
    // A cancelled dialog or an empty name does nothing.
    if (!fileName || fileName->isEmpty())
        return;
    // The name and folder are remembered before writing, so they are kept even when the export
    // fails.
    m_lastStepsFile = *fileName;
    RememberExportFolder(*fileName);
    const QString error = ExportStepsTo(*fileName);
    if (!error.isEmpty())
        QMessageBox::warning(parentWidget(), tr("Export Steps"), error);
}
