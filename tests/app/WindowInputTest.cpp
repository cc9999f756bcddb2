/*
 * Drives a TForm1 the way a person would: keys and mouse events go to its QWindow through a
 * WindowDriver, so Qt's grab, modality, focus and shortcut rules decide where each event lands.
 * init builds, shows and activates a fresh form for every test, and cleanup tears it down.
 * CloseNextDialog arms a polling timer that shuts whichever modal dialog appears and records
 * whether a drag was still running at that moment. The tests check how a drag ends when its
 * release is lost, how a second button restarts it, what Escape does with and without a drag, and
 * how the cursor readout follows zoom and scroll.
 */
#include "WindowTestSupport.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

#include <memory>

// Registers TRect with Qt's meta-type system so it can be held in a QVariant, as QTest data
// columns and QCOMPARE messages may need.
Q_DECLARE_METATYPE(TRect)

// The window's input as a person gives it: every event goes to the window's
// QWindow, so Qt's delivery applies (the mouse grab, modal dialogs, focus and
// shortcuts), as it does on a real screen.
class WindowInputTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void lostReleaseEndsTheDrag_data();
    void lostReleaseEndsTheDrag();
    void secondButtonStartsANewDragThere();
    void escapeCancelsTheDrag_data();
    void escapeCancelsTheDrag();
    void escapeWithoutADragStopsPlay();
    void cursorReadoutFollowsTheZoomAndTheScroll_data();
    void cursorReadoutFollowsTheZoomAndTheScroll();

private:
    // Key clicks sent to this QWindow rather than to a widget pass through Qt's shortcut and focus
    // delivery.
    QWindow* Window() const { return form->windowHandle(); }
    // Closes the next modal dialog as soon as it is shown, noting whether a
    // drag was still in progress then.
    void CloseNextDialog();

    std::unique_ptr<TForm1> form;
    // Built on the form, so it must be released before the form.
    std::unique_ptr<WindowDriver> driver;
    // Polls for a modal dialog; its callback is connected afresh by each CloseNextDialog call.
    QTimer dialogCloser;
    // Both flags are reset in init, so a previous test's dialog cannot satisfy a check here.
    bool dialogSeen = false;
    bool draggingWhenDialogShown = false;
};

void WindowInputTest::init()
{
    form = std::make_unique<TForm1>();
    driver = std::make_unique<WindowDriver>(*form);
    form->show();
    form->activateWindow();
    // Waits until the form is active; otherwise key clicks sent to Window() could be lost, and a
    // failure here skips the test.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    dialogSeen = false;
    draggingWhenDialogShown = false;
}

void WindowInputTest::cleanup()
{
    // Stopping and disconnecting keeps a lambda armed in one test from firing into the next form;
    // callOnTimeout adds a new connection on each call.
    dialogCloser.stop();
    dialogCloser.disconnect();
    // The driver goes before the form it was built on.
    driver.reset();
    form.reset();
}

void WindowInputTest::CloseNextDialog()
{
    // A timer is needed because a modal dialog runs its own event loop and blocks the caller until
    // it closes; the timer keeps firing inside that nested loop.
    dialogCloser.setInterval(10);
    dialogCloser.callOnTimeout(this, [this] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            dialogCloser.stop();
            dialogSeen = true;
            // Captures the drag state while the dialog is actually on screen, which is what the
            // test asserts on.
            draggingWhenDialogShown = form->document.bDrawing;
            // Closing ends the dialog's event loop, so the key click or QMessageBox::critical call
            // that opened it returns.
            modal->close();
        }
    });
    dialogCloser.start();
}

// Each way a release can go astray ends the drag as the release would:
// the outline is turned by the track bar's angle, the rubber band goes, and
// a later move with no button held changes nothing.
void WindowInputTest::lostReleaseEndsTheDrag_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("the release itself") << "release";
    QTest::newRow("a move with no button held (the release went elsewhere)") << "move";
    QTest::newRow("F1 opens How to use mid-drag") << "F1";
    QTest::newRow("Ctrl+E opens Export Points mid-drag") << "Ctrl+E";
    QTest::newRow("Ctrl+Shift+S opens Save Image mid-drag") << "Ctrl+Shift+S";
    QTest::newRow("an error box opens over the window") << "error box";
    QTest::newRow("another window takes the focus") << "focus";
}

void WindowInputTest::lostReleaseEndsTheDrag()
{
    QFETCH(QString, how);
    const TRect rect{100, 100, 300, 200};
    // The angle is set before the press: during the drag the outline is drawn unturned (angle 0),
    // and only the ended drag applies the 30.
    form->trackRotate->setValue(30);
    // Starts true so that if the asker is never called, the check below fails; the shortcut must
    // have reached the asker.
    bool askedWhileDragging = true;
    // Returning no choice cancels the export, so no file dialog opens; the asker only records
    // whether the drag had already ended.
    form->outlineExport->SetPointsFileAsker([&](const PointsFileChoice&, const PointCounts&) {
        askedWhileDragging = form->document.bDrawing;
        return std::optional<PointsFileChoice>();
    });
    form->outlineExport->SetImageFileAsker([&](const QString&) {
        askedWhileDragging = form->document.bDrawing;
        return std::optional<QString>();
    });

    driver->PressInWindow({rect.Left, rect.Top});
    driver->MoveInWindow({rect.Right, rect.Bottom});
    QVERIFY(form->document.bDrawing);
    // Mid-drag the outline is the unturned library outline at step 2.
    QCOMPARE(OutlineOf(*form), LibraryOutline(rect, 0, 2));

    // Declared outside the branches so the focus-taking window stays open through the checks and
    // is closed only afterwards.
    std::unique_ptr<QWidget> other;
    if (how == "release") {
        driver->ReleaseInWindow({rect.Right, rect.Bottom});
    } else if (how == "move") {
        // The button went up outside the program: the next move comes with
        // no button held.
        QMouseEvent move(QEvent::MouseMove, QPointF(driver->Client({rect.Right, rect.Bottom})),
                         QPointF(form->PaintView->viewport()->mapToGlobal(driver->Client({rect.Right, rect.Bottom}))),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        // Sent straight to the viewport, bypassing the window, to model a release that happened
        // outside the program.
        QApplication::sendEvent(form->PaintView->viewport(), &move);
    } else if (how == "F1") {
        CloseNextDialog();
        QTest::keyClick(Window(), Qt::Key_F1);
        // QTRY_VERIFY because the help dialog may open only after the key event has been
        // processed.
        QTRY_VERIFY(dialogSeen);
        QVERIFY(!draggingWhenDialogShown);
    } else if (how == "Ctrl+E" || how == "Ctrl+Shift+S") {
        QTest::keyClick(Window(), how == "Ctrl+E" ? Qt::Key_E : Qt::Key_S,
                        how == "Ctrl+E" ? Qt::ControlModifier : Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(!askedWhileDragging);
    } else if (how == "error box") {
        CloseNextDialog();
        QMessageBox::critical(form.get(), QStringLiteral("Ellipse rotation"), QStringLiteral("Out of memory."));
        // No waiting is needed: critical() returns only after the timer has closed the box.
        QVERIFY(dialogSeen);
        QVERIFY(!draggingWhenDialogShown);
    } else if (how == "focus") {
        other = std::make_unique<QWidget>();
        other->show();
        other->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(other.get()));
    }

    QVERIFY(!form->document.bDrawing);
    QVERIFY(!form->PaintView->RubberBand().has_value());
    // The ended drag keeps the full press-to-move rectangle, whichever way it ended.
    QCOMPARE(form->document.rcDrag, rect);
    const Points turned = OutlineOf(*form);
    QCOMPARE(turned, LibraryOutline(rect, 30, 2));
    other.reset();
    // With no button held, the pointer only moves.
    driver->MoveInWindow({420, 330});
    QCOMPARE(form->document.rcDrag, rect);
    QCOMPARE(OutlineOf(*form), turned);
}

void WindowInputTest::secondButtonStartsANewDragThere()
{
    driver->PressInWindow({100, 100});
    driver->MoveInWindow({300, 200});
    // A right press while the left drag is live makes 150,120 the new start instead of being
    // ignored.
    driver->PressInWindow({150, 120}, Qt::RightButton);
    QCOMPARE(form->document.nStartX, 150);
    QCOMPARE(form->document.nStartY, 120);
    driver->MoveInWindow({350, 300});
    // The outline runs from the new start to the move, not from the first press.
    QCOMPARE(OutlineOf(*form), LibraryOutline({150, 120, 350, 300}, 0, 2));
    driver->ReleaseInWindow({350, 300}, Qt::RightButton);
    QVERIFY(!form->document.bDrawing);
    QCOMPARE(form->document.rcDrag, (TRect{150, 120, 350, 300}));
}

// Escape brings back exactly what was shown before the press: the same
// points, the same decimation phase, the same rectangle; the release that
// follows changes nothing.
void WindowInputTest::escapeCancelsTheDrag_data()
{
    QTest::addColumn<bool>("outlineBefore");
    QTest::addColumn<int>("step");
    QTest::newRow("an outline at step 3 before the press") << true << 3;
    QTest::newRow("nothing before the press") << false << 2;
}

void WindowInputTest::escapeCancelsTheDrag()
{
    QFETCH(bool, outlineBefore);
    QFETCH(int, step);
    // The step is set before any drawing so the "before" outline uses it; the second row leaves
    // step 2.
    form->editResolution->setValue(step);
    form->trackRotate->setValue(45);
    if (outlineBefore)
        driver->DragInWindow({100, 100, 300, 200});
    const Points before = OutlineOf(*form);
    // The decimation phase is recorded so that a cancel which redraws with a different phase would
    // be caught.
    const std::int32_t phase = form->document.Ellipse->nSkip;
    const TRect rectBefore = form->document.rcDrag;

    driver->PressInWindow({400, 300});
    driver->MoveInWindow({600, 500});
    // Ensures the drag visibly changed the outline; otherwise the equality after Escape would
    // prove nothing.
    QVERIFY(OutlineOf(*form) != before);
    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(!form->document.bDrawing);
    QVERIFY(!form->PaintView->RubberBand().has_value());
    QCOMPARE(OutlineOf(*form), before);
    QCOMPARE(form->document.Ellipse->nSkip, phase);
    QCOMPARE(form->document.rcDrag, rectBefore);

    // Movement and release after Escape must be ignored, since the button is still down but the
    // drag is over.
    driver->MoveInWindow({650, 520});
    driver->ReleaseInWindow({650, 520});
    QCOMPARE(OutlineOf(*form), before);
    QCOMPARE(form->document.Ellipse->nSkip, phase);
    // With nothing drawn before, a cancelled drag must leave no undo step; with an outline, the
    // first drag may have enabled undo.
    QVERIFY(!form->actUndo.isEnabled() || outlineBefore);
}

void WindowInputTest::escapeWithoutADragStopsPlay()
{
    // Triggering the toggle action shows the algorithm panel before playback is started.
    form->panelAlgorithm->toggleViewAction()->trigger();
    driver->DragInWindow({100, 100, 300, 200});
    form->panelAlgorithm->SetSpeed(2);
    form->panelAlgorithm->Play();
    QVERIFY(form->panelAlgorithm->Playing());
    QTest::keyClick(Window(), Qt::Key_Escape);
    QVERIFY(!form->panelAlgorithm->Playing());
}

// The readout names the pixel under the pointer also after the picture
// moved beneath a pointer that stood still.
void WindowInputTest::cursorReadoutFollowsTheZoomAndTheScroll_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+= zooms in") << "zoom in";
    QTest::newRow("Ctrl+- zooms out") << "zoom out";
    QTest::newRow("a scroll bar moves") << "scroll";
}

void WindowInputTest::cursorReadoutFollowsTheZoomAndTheScroll()
{
    QFETCH(QString, how);
    // Zoom 2 anchored at the origin, so the later zoom and scroll move the picture under a fixed
    // pointer.
    form->PaintView->SetZoom(2, QPointF(0, 0));
    // The viewport position that the driver gives for bitmap pixel 209,156, as the first readout
    // check confirms.
    const QPoint pointer = driver->Client({209, 156});
    // Moving off by 7,7 first guarantees that the second move is a real change of position and
    // produces a move event.
    QTest::mouseMove(Window(), driver->InWindow(pointer) + QPoint(7, 7));
    QTest::mouseMove(Window(), driver->InWindow(pointer));
    QVERIFY(form->Readouts().Shown().cursor.has_value());
    QCOMPARE(*form->Readouts().Shown().cursor, (TPoint{209, 156}));
    if (how == "zoom in")
        QTest::keyClick(Window(), Qt::Key_Equal, Qt::ControlModifier);
    else if (how == "zoom out")
        QTest::keyClick(Window(), Qt::Key_Minus, Qt::ControlModifier);
    else
        form->PaintView->verticalScrollBar()->setValue(form->PaintView->verticalScrollBar()->value() + 97);
    // The pixel now under the unmoved pointer, computed with the view's own screen-to-bitmap
    // conversion.
    const TPoint under{form->PaintView->XScr2Bmp(pointer.x()), form->PaintView->YScr2Bmp(pointer.y())};
    // Guards that the zoom or scroll really shifted the picture; otherwise the final comparison
    // would be trivial.
    QVERIFY(under != (TPoint{209, 156}));
    QVERIFY(form->Readouts().Shown().cursor.has_value());
    QCOMPARE(*form->Readouts().Shown().cursor, under);
}

// Creates the QApplication and runs every private slot with its data rows.
QTEST_MAIN(WindowInputTest)
#include "WindowInputTest.moc"
