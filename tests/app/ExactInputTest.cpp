/*
 * Checks that the main window's exact inputs make the same outlines as a drag and as the
 * command-line tool: the typed angle field, the Set Rectangle dialog and the Examples menu. Each
 * test drives the window through the WindowFixture helpers such as Drag. It then compares the
 * document snapshot's points with OutlineOf, LibraryOutline or LibraryEveryPoint. Undo is used to
 * check that each input forms one history step and that the earlier state comes back. The dialog
 * is also tested for refusing rectangles a drag cannot make, with OK disabled and a reason shown.
 */
#include "SetRectangleDialog.h"
#include "WindowTestSupport.h"

#include <QDoubleSpinBox>
#include <QLabel>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSlider>
#include <QtTest>

#include <cmath>
#include <limits>

// Registers TRect so that it can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(TRect)

namespace {

// The int32 limits are used to build dialog rows whose corners or centre sit at the ends of the
// coordinate range.
constexpr std::int32_t kInt32Min = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kInt32Max = std::numeric_limits<std::int32_t>::max();

// Copies every point of the current snapshot into a Points vector, so that it can be compared with
// QCOMPARE against the expected outlines.
Points AllPoints(const TForm1& form)
{
    const std::span<const TPoint> all = form.document.Snapshot().all;
    return {all.begin(), all.end()};
}

} // namespace

// Exact input: the typed angle, Set Rectangle and the Examples menu make
// the outlines a drag and the command line make.
class ExactInputTest : public WindowFixture {
    Q_OBJECT

private slots:
    void aTypedAngleTurnsAsTheCommandDoes_data();
    void aTypedAngleTurnsAsTheCommandDoes();
    void theTrackBarAndTheFieldStayInStep();
    void setRectangleMakesTheDragsOutline_data();
    void setRectangleMakesTheDragsOutline();
    void setRectangleRefusesWhatADragCannotMake_data();
    void setRectangleRefusesWhatADragCannotMake();
    void setRectangleFromTheKeyboard();
    void eachExampleOpensWhatItNames_data();
    void eachExampleOpensWhatItNames();

private:
    QDoubleSpinBox& AngleField() const { return *form->editAngle; }
};

void ExactInputTest::aTypedAngleTurnsAsTheCommandDoes_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<double>("degrees");
    QTest::newRow("300x200 turned by 22.5") << TRect{100, 100, 400, 300} << 22.5;
    QTest::newRow("300x200 turned by a tenth of a degree") << TRect{100, 100, 400, 300} << 0.1;
    // The corners are given right-to-left and bottom-to-top, with odd sizes, so the drag direction
    // and odd radii are covered.
    QTest::newRow("odd up-left drag turned by 179.9999") << TRect{401, 303, 100, 100} << 179.9999;
    QTest::newRow("thin turned by 33.3333") << TRect{100, 300, 700, 303} << 33.3333;
    QTest::newRow("whole 30 typed") << TRect{100, 100, 400, 300} << 30.0;
}

// Every point, against ellipse-outline --angle with the same number, and
// the track bar at the nearest whole degree; a step change and a new drag
// keep the typed angle.
void ExactInputTest::aTypedAngleTurnsAsTheCommandDoes()
{
    QFETCH(TRect, rect);
    QFETCH(double, degrees);
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    AngleField().setValue(degrees);
    QCOMPARE(form->document.Snapshot().degrees, degrees);
    // The track bar takes std::lround of the typed angle: 22.5 gives 23, 0.1 gives 0 and 179.9999
    // gives 180.
    QCOMPARE(form->trackRotate->value(), static_cast<int>(std::lround(degrees)));
    QCOMPARE(form->labAngle->text(), QStringLiteral("angle = %1").arg(std::lround(degrees)));
    QCOMPARE(AllPoints(*form), OutlineOf(rect, RotationAngle(degrees)));
#ifdef ELLIPSE_OUTLINE_PATH
    QProcess command;
    // The 17 significant digits hand the tool the same double the field holds, so both turn by the
    // same angle.
    command.start(QStringLiteral(ELLIPSE_OUTLINE_PATH),
                  {QStringLiteral("--rect"),
                   QStringLiteral("%1,%2,%3,%4").arg(rect.Left).arg(rect.Top).arg(rect.Right).arg(rect.Bottom),
                   QStringLiteral("--angle"), QString::number(degrees, 'g', 17), QStringLiteral("--all")});
    QVERIFY(command.waitForFinished(30000));
    QCOMPARE(command.exitCode(), 0);
    Points fromCommand;
    // Each output line is parsed as "x,y". Lines without exactly two integer fields, such as the
    // empty one after the last newline, are skipped.
    for (const QByteArray& line : command.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> fields = line.split(',');
        bool okX = false;
        bool okY = false;
        if (fields.size() == 2) {
            const int x = fields[0].toInt(&okX);
            const int y = fields[1].toInt(&okY);
            if (okX && okY)
                fromCommand.push_back({x, y});
        }
    }
    QCOMPARE(AllPoints(*form), fromCommand);
#endif
    // A step change must keep the typed angle rather than snap to the track bar's whole degree.
    // The full point list does not depend on the step.
    form->editResolution->setValue(5);
    QCOMPARE(form->document.Snapshot().degrees, degrees);
    QCOMPARE(AllPoints(*form), OutlineOf(rect, RotationAngle(degrees)));
    // The drag is reversed, so the expected outline is built from the reversed rectangle with the
    // same angle.
    Drag({rect.Right, rect.Bottom}, {rect.Left, rect.Top});
    QCOMPARE(form->document.Snapshot().degrees, degrees);
    const TRect back{rect.Right, rect.Bottom, rect.Left, rect.Top};
    QCOMPARE(AllPoints(*form), OutlineOf(back, RotationAngle(degrees)));
}

// A track bar step brings the field to its whole degree; the typed angle is
// one step of the history.
void ExactInputTest::theTrackBarAndTheFieldStayInStep()
{
    Drag({100, 100}, {400, 300});
    // 12.25 puts the track bar at 12. One step right gives 13 and pulls the field to the whole
    // value 13.0.
    AngleField().setValue(12.25);
    QCOMPARE(form->trackRotate->value(), 12);
    form->trackRotate->setFocus();
    QTest::keyClick(form->trackRotate, Qt::Key_Right);
    QCOMPARE(form->trackRotate->value(), 13);
    QCOMPARE(AngleField().value(), 13.0);
    QCOMPARE(AllPoints(*form), LibraryEveryPoint({100, 100, 400, 300}, 13));
    // The first undo returns the exact typed 12.25 with the track bar back at 12. The second undo
    // returns the drag's angle of 0.
    form->actUndo.trigger();
    QCOMPARE(AngleField().value(), 12.25);
    QCOMPARE(form->trackRotate->value(), 12);
    QCOMPARE(AllPoints(*form), OutlineOf(TRect{100, 100, 400, 300}, RotationAngle(12.25)));
    QCOMPARE(form->Readouts().Shown().angle, 12.25);
    form->actUndo.trigger();
    QCOMPARE(AngleField().value(), 0.0);
    QCOMPARE(AllPoints(*form), LibraryEveryPoint({100, 100, 400, 300}, 0));
}

void ExactInputTest::setRectangleMakesTheDragsOutline_data()
{
    QTest::addColumn<TRect>("fields");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<TRect>("rect");
    QTest::newRow("300x200 dragged down and right") << TRect{100, 100, 400, 300} << false << TRect{100, 100, 400, 300};
    QTest::newRow("odd 301x203 dragged upward and left")
        << TRect{401, 303, 100, 100} << false << TRect{401, 303, 100, 100};
    // In centred rows, Left and Top hold the centre and Right and Bottom the radii. Centre 250,200
    // with radii 150 and 100 spans 100..400 by 100..300.
    QTest::newRow("centre 250,200 radii 150 and 100") << TRect{250, 200, 150, 100} << true << TRect{100, 100, 400, 300};
    QTest::newRow("radii 8 and 6 by their centre") << TRect{108, 106, 8, 6} << true << TRect{100, 100, 116, 112};
}

// The outline, its phase and the rectangle equal those of a drag of the
// same rectangle from the same state (undo puts it back), turned by the
// track bar, at a step of 3.
void ExactInputTest::setRectangleMakesTheDragsOutline()
{
    QFETCH(TRect, fields);
    QFETCH(bool, centred);
    QFETCH(TRect, rect);
    form->editResolution->setValue(3);
    form->trackRotate->setValue(30);
    // The first drag gives a known state to undo back to. The second drag makes the reference
    // outline, point list and phase.
    Drag({10, 10}, {60, 50});
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    const Points dragged = OutlineOf(*form);
    const Points draggedAll = AllPoints(*form);
    const std::int32_t phase = form->document.Snapshot().phase;
    form->actUndo.trigger();
    // The braces sit inside parentheses because QCOMPARE is a macro and would split on their
    // commas.
    QCOMPARE(form->document.rcDrag, (TRect{10, 10, 60, 50}));

    SetRectangleDialog dialog(TRect{0, 0, 16, 12}, {}, form.get());
    dialog.SetForm(centred ? SetRectangleDialog::EForm::CentreAndRadii : SetRectangleDialog::EForm::Corners);
    if (centred) {
        dialog.CentreField(0).setValue(fields.Left);
        dialog.CentreField(1).setValue(fields.Top);
        dialog.RadiusField(0).setValue(fields.Right);
        dialog.RadiusField(1).setValue(fields.Bottom);
    } else {
        dialog.Corner(0).setValue(fields.Left);
        dialog.Corner(1).setValue(fields.Top);
        dialog.Corner(2).setValue(fields.Right);
        dialog.Corner(3).setValue(fields.Bottom);
    }
    // A valid entry yields a rectangle, and the OK button is enabled.
    QVERIFY(dialog.Rect().has_value());
    QCOMPARE(*dialog.Rect(), rect);
    QVERIFY(dialog.Buttons().button(QDialogButtonBox::Ok)->isEnabled());
    // Applying the rectangle from the same starting state must match the drag in rectangle,
    // outline, every point and decimation phase.
    form->SetRectangle(*dialog.Rect());
    QCOMPARE(form->document.rcDrag, rect);
    QCOMPARE(OutlineOf(*form), dragged);
    QCOMPARE(AllPoints(*form), draggedAll);
    QCOMPARE(form->document.Snapshot().phase, phase);
    // One undo restores the first drag, so applying a rectangle is a single history step.
    form->actUndo.trigger();
    QCOMPARE(form->document.rcDrag, (TRect{10, 10, 60, 50}));
}

void ExactInputTest::setRectangleRefusesWhatADragCannotMake_data()
{
    QTest::addColumn<TRect>("fields");
    QTest::addColumn<bool>("centred");
    QTest::addColumn<QString>("reason");
    // Each reason is a part of the dialog's problem text that must appear; corners and centred
    // forms are both checked.
    QTest::newRow("Left equals Right") << TRect{5, 5, 5, 100} << false << "no width";
    QTest::newRow("Top equals Bottom") << TRect{5, 5, 100, 5} << false << "no height";
    QTest::newRow("radius just past the limit") << TRect{0, 0, 2 * 1048576 + 2, 10} << false << "radius above";
    QTest::newRow("the whole int32 width") << TRect{kInt32Min, 0, kInt32Max, 5} << false << "radius above";
    QTest::newRow("odd leftward drag past the int32 minimum")
        << TRect{kInt32Min + 5, 0, kInt32Min, 10} << false << "coordinate range";
    QTest::newRow("radius x of 0") << TRect{100, 100, 0, 10} << true << "no width";
    QTest::newRow("centre and radius past the int32 maximum")
        << TRect{kInt32Max - 5, 100, 10, 10} << true << "coordinate range";
}

// OK is off with the reason shown, as each value is typed; nothing changes.
void ExactInputTest::setRectangleRefusesWhatADragCannotMake()
{
    QFETCH(TRect, fields);
    QFETCH(bool, centred);
    QFETCH(QString, reason);
    SetRectangleDialog dialog(TRect{0, 0, 16, 12}, {}, form.get());
    // The dialog's starting rectangle is acceptable, so any later problem comes from the typed
    // values.
    QVERIFY(dialog.Problem().isEmpty());
    dialog.SetForm(centred ? SetRectangleDialog::EForm::CentreAndRadii : SetRectangleDialog::EForm::Corners);
    // The boxes default to the four corner fields and are swapped for the centre and radius fields
    // in the centred form.
    QSpinBox* boxes[4] = {&dialog.Corner(0), &dialog.Corner(1), &dialog.Corner(2), &dialog.Corner(3)};
    if (centred) {
        boxes[0] = &dialog.CentreField(0);
        boxes[1] = &dialog.CentreField(1);
        boxes[2] = &dialog.RadiusField(0);
        boxes[3] = &dialog.RadiusField(1);
    }
    const std::int32_t values[4] = {fields.Left, fields.Top, fields.Right, fields.Bottom};
    for (int k = 0; k < 4; ++k) {
        // Each value is typed as text over a full selection, as a user would, so the dialog checks
        // it keystroke by keystroke.
        boxes[k]->selectAll();
        QTest::keyClicks(boxes[k], QString::number(values[k]));
    }
    // The boxes hold the full values, so the refusal comes from the dialog's own check and not
    // from a spin box range.
    for (int k = 0; k < 4; ++k)
        QCOMPARE(boxes[k]->value(), values[k]);
    QVERIFY(!dialog.Rect().has_value());
    QVERIFY2(dialog.Problem().contains(reason), qPrintable(dialog.Problem()));
    QVERIFY(!dialog.Buttons().button(QDialogButtonBox::Ok)->isEnabled());
}

// Ctrl+R opens the dialog on the outline's rectangle; typed corners and
// Enter make the outline.
void ExactInputTest::setRectangleFromTheKeyboard()
{
    Drag({100, 100}, {400, 300});
    bool answered = false;
    // The zero-delay timer runs inside the modal dialog's event loop that Ctrl+R starts. keyClick
    // returns only after Return has closed the dialog.
    QTimer::singleShot(0, this, [&] {
        auto* dialog = qobject_cast<SetRectangleDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        // Corner 2 is Right, and it shows 400 from the current outline's rectangle.
        QCOMPARE(dialog->Corner(2).value(), 400);
        dialog->Corner(2).setFocus();
        dialog->Corner(2).selectAll();
        QTest::keyClicks(&dialog->Corner(2), QStringLiteral("300"));
        QTest::keyClick(&dialog->Corner(2), Qt::Key_Return);
        answered = true;
    });
    QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier);
    QVERIFY(answered);
    // Replacing Right with 300 gives the 100..300 by 100..300 rectangle, drawn at angle 0 and the
    // window's current step.
    QCOMPARE(form->document.rcDrag, (TRect{100, 100, 300, 300}));
    QCOMPARE(OutlineOf(*form), LibraryOutline({100, 100, 300, 300}, 0, form->editResolution->value()));
}

void ExactInputTest::eachExampleOpensWhatItNames_data()
{
    QTest::addColumn<int>("index");
    // Adds one data row per example, named after its menu text with the '&' mnemonic markers
    // removed.
    const std::vector<TForm1::Example> examples = TForm1::Examples();
    for (std::size_t k = 0; k < examples.size(); ++k)
        QTest::newRow(qPrintable(QString(examples[k].name).remove(QLatin1Char('&')))) << static_cast<int>(k);
}

// The menu item's rectangle, step, angle and zoom, and the rectangle named
// in its text; the outline is the library's and in view.
void ExactInputTest::eachExampleOpensWhatItNames()
{
    QFETCH(int, index);
    const TForm1::Example example = TForm1::Examples()[static_cast<std::size_t>(index)];
    const QList<QAction*> items = form->menuExamples->actions();
    // The menu holds one action per example in the same order, so the index selects the matching
    // action.
    QCOMPARE(items.size(), static_cast<qsizetype>(TForm1::Examples().size()));
    items[index]->trigger();
    const TRect& r = example.rect;
    const QString named = QStringLiteral("(%1, %2, %3, %4)").arg(r.Left).arg(r.Top).arg(r.Right).arg(r.Bottom);
    // Unicode minus signs in the name are replaced by ASCII hyphens, so that negative corners
    // match the number formatting of arg.
    QVERIFY2(QString(example.name).replace(QChar(0x2212), QLatin1Char('-')).contains(named), qPrintable(example.name));
    QCOMPARE(form->document.rcDrag, r);
    QCOMPARE(form->editResolution->value(), example.step);
    QCOMPARE(form->document.Snapshot().degrees, example.degrees);
    QCOMPARE(form->PaintView->Zoom(), example.zoom);
    QCOMPARE(OutlineOf(*form), LibraryOutline(r, 0, example.step));
    // The visible area in image coordinates: its top-left is the viewport origin mapped back, and
    // its size is the viewport divided by the zoom.
    const QRect visible(form->PaintView->XScr2Bmp(0), form->PaintView->YScr2Bmp(0),
                        static_cast<int>(form->PaintView->viewport()->width() / example.zoom),
                        static_cast<int>(form->PaintView->viewport()->height() / example.zoom));
    // The first point is used only in the failure message.
    const TPoint first = form->document.Snapshot().all.front();
    bool anyInView = false;
    // The example passes when at least one of its points lies in the visible area.
    for (const TPoint& p : form->document.Snapshot().all)
        anyInView = anyInView || visible.contains(p.x, p.y);
    QVERIFY2(anyInView, qPrintable(QStringLiteral("first point %1,%2").arg(first.x).arg(first.y)));
}

QTEST_MAIN(ExactInputTest)
#include "ExactInputTest.moc"
