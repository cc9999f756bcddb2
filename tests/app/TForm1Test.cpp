/*
 * Tests the main window through the mouse, the keyboard and widget values, with a fresh window
 * made and shown before each slot and destroyed after it. Drags are pressed, moved and released on
 * the view's viewport. The drawn outline is compared with the library's outline for the same
 * rectangle, angle, step and phase, and with pixels grabbed from the screen. Other slots check the
 * start-up state, the resolution field, zoomed drags and restoring a minimized window. They also
 * check that exceptions thrown during events reach the display set up in main.
 */
#include "FailingAllocator.h"
#include "GuardedApplication.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QLineEdit>
#include <QScrollBar>
#include <QtTest>

#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

Q_DECLARE_METATYPE(TRect)

namespace {

// Used in failure messages: the count and at most the first six points, so that long outlines stay
// readable.
QString Describe(const Points& points)
{
    QString text = QStringLiteral("%1 points:").arg(points.size());
    for (std::size_t i = 0; i < points.size() && i < 6; ++i)
        text += QStringLiteral(" (%1,%2)").arg(points[i].x).arg(points[i].y);
    return text;
}

} // namespace

class TForm1Test : public QObject {
    Q_OBJECT

public:
    // Filled by the exception display that main installs, and cleared in init so each slot sees
    // only its own messages.
    QStringList shownErrors;

private slots:
    void init();
    void cleanup();

    void startShowsAWhiteCanvasAndTheDefaults();
    void trackBarBeforeAnyDragOnlyUpdatesTheLabel();
    void drags_data();
    void drags();
    void unchangedNotificationMovesThePhaseAtStep3();
    void resolution_data();
    void resolution();
    void nonIntegerResolutionReadsAsTheMinimum();
    void dragsAtZoomMapToBitmapRectangles_data();
    void dragsAtZoomMapToBitmapRectangles();
    void restoringTheWindowKeepsTheOutlineAndTheEllipse();
    void exceptionInAHandlerIsShownAndTheWindowStaysOpen();
    void exceptionFromAnyOtherEventIsShown();

private:
    QWidget* Viewport() const { return form->PaintView->viewport(); }
    Points Outline() const;
    QImage Grab() const { return Viewport()->grab().toImage(); }
    void Press(QPoint at) { QTest::mousePress(Viewport(), Qt::LeftButton, {}, at); }
    void Move(QPoint to) { QTest::mouseMove(Viewport(), to); }
    void Release(QPoint at) { QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at); }
    void SetResolutionText(const QString& text);

    std::unique_ptr<TForm1> form;
};

void TForm1Test::init()
{
    shownErrors.clear();
    form = std::make_unique<TForm1>();
    form->show();
    // Exposed first, so that grabs and mouse events reach a painted viewport.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void TForm1Test::cleanup()
{
    // Destroying the window after each slot keeps its state out of the next one.
    form.reset();
}

Points TForm1Test::Outline() const
{
    return OutlineOf(*form);
}

void TForm1Test::SetResolutionText(const QString& text)
{
    form->editResolution->setFocus();
    // Select-all and backspace empty the field first, so the typed text replaces the value instead
    // of adding to it.
    QTest::keyClick(form->editResolution, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(form->editResolution, Qt::Key_Backspace);
    QTest::keyClicks(form->editResolution, text);
}

void TForm1Test::startShowsAWhiteCanvasAndTheDefaults()
{
    QCOMPARE(form->windowTitle(), QStringLiteral("Ellipse rotation"));
    QCOMPARE(form->PaintView->BitmapWidth(), 1024);
    QCOMPARE(form->PaintView->BitmapHeight(), 768);
    QCOMPARE(form->PaintView->Bitmap().format(), QImage::Format_RGB888);
    const QImage& bitmap = form->PaintView->Bitmap();
    for (const QPoint p : {QPoint(0, 0), QPoint(1023, 767), QPoint(512, 384)})
        QVERIFY(IsWhite(bitmap.pixel(p)));
    QVERIFY(IsWhite(Grab().pixel(100, 100)));
    QCOMPARE(form->labAngle->text(), QStringLiteral("angle = 0"));
    QCOMPARE(form->editResolution->Value(), 2);
    // 767 is one less than the bitmap's 768 rows.
    QCOMPARE(form->document.Ellipse->nFlipBase, 767);
    QCOMPARE(form->PaintView->ObjectCount(), std::size_t{0});
    QCOMPARE(form->Panel1->width(), 199);
}

void TForm1Test::trackBarBeforeAnyDragOnlyUpdatesTheLabel()
{
    // With no drag there is no ellipse: the label follows the slider, while nothing is drawn and
    // no points are stored.
    form->trackRotate->setSliderPosition(90);
    QCOMPARE(form->labAngle->text(), QStringLiteral("angle = 90"));
    form->trackRotate->setFocus();
    // The right arrow moves the slider by one, from 90 to 91.
    QTest::keyClick(form->trackRotate, Qt::Key_Right);
    QCOMPARE(form->labAngle->text(), QStringLiteral("angle = 91"));
    QCOMPARE(form->PaintView->ObjectCount(), std::size_t{0});
    QCOMPARE(form->document.Ellipse->CountList(form->document.Ellipse->listQuadrant[0]), 0);
}

// At 1x and unscrolled, a client position is the same bitmap position.
void TForm1Test::drags_data()
{
    // stored is the rectangle kept with its corners in drag order; outlineOf is the rectangle the
    // expected outline is computed from.
    QTest::addColumn<int>("position");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QList<QPoint>>("moves");
    QTest::addColumn<TRect>("stored");
    QTest::addColumn<TRect>("outlineOf");

    const TRect downRight{100, 100, 300, 200};
    QTest::newRow("200x100 dragged down-right at angle 0")
        << 0 << QPoint(100, 100) << QList<QPoint>{{150, 130}, {300, 200}} << downRight << downRight;
    // Stored as dragged, yet at angle 0 it draws the same outline as the down-right rectangle.
    QTest::newRow("200x100 dragged left-down shows the down-right outline")
        << 0 << QPoint(300, 100) << QList<QPoint>{{100, 200}} << TRect{300, 100, 100, 200} << downRight;
    QTest::newRow("200x100 dragged upward draws")
        << 0 << QPoint(100, 200) << QList<QPoint>{{300, 100}} << TRect{100, 200, 300, 100}
        << TRect{100, 200, 300, 100};
    // At 30 degrees the outline is computed from the drag's own corner order.
    QTest::newRow("200x100 dragged left-down and turned by 30")
        << 30 << QPoint(300, 100) << QList<QPoint>{{100, 200}} << TRect{300, 100, 100, 200}
        << TRect{300, 100, 100, 200};
    // A press and release at one point leaves an empty rectangle and no outline.
    QTest::newRow("click without movement shows nothing")
        << 0 << QPoint(100, 100) << QList<QPoint>{} << TRect{} << TRect{};
    // The last move lines up with the start, which would give no width; the rectangle kept stays
    // the one from the move to (300,200).
    QTest::newRow("last move on the start's column still turns")
        << 30 << QPoint(100, 100) << QList<QPoint>{{300, 200}, {100, 250}} << downRight << downRight;
    QTest::newRow("last move on the start's row still turns")
        << 45 << QPoint(100, 100) << QList<QPoint>{{300, 200}, {320, 100}} << downRight << downRight;
    QTest::newRow("track bar at 90 turns on release")
        << 90 << QPoint(100, 100) << QList<QPoint>{{300, 200}} << downRight << downRight;
}

void TForm1Test::drags()
{
    QFETCH(int, position);
    QFETCH(QPoint, start);
    QFETCH(QList<QPoint>, moves);
    QFETCH(TRect, stored);
    QFETCH(TRect, outlineOf);

    form->trackRotate->setSliderPosition(position);
    Press(start);
    // A press alone already adds one object to the view.
    QCOMPARE(form->PaintView->ObjectCount(), std::size_t{1});
    for (const QPoint& to : moves)
        Move(to);
    // While dragging the outline is never turned.
    QVERIFY2(Outline() == LibraryOutline(outlineOf, 0, 2), qPrintable(Describe(Outline())));
    // A click with no moves is released where it was pressed.
    Release(moves.isEmpty() ? start : moves.back());

    QCOMPARE(form->document.rcDrag, stored);
    QCOMPARE(form->labAngle->text(), QStringLiteral("angle = %1").arg(position));
    const Points expected = LibraryOutline(outlineOf, position, 2);
    QVERIFY2(Outline() == expected, qPrintable(Describe(Outline()) + " vs " + Describe(expected)));
    if (expected.empty())
        return;

    // The screen shows it: red on the outline's vertices, white at the centre.
    const QImage image = Grab();
    const TPoint centre = CentreOf(outlineOf);
    QVERIFY(IsWhite(image.pixel(centre.x, centre.y)));
    // Every 25th vertex is sampled rather than all of them.
    for (std::size_t i = 0; i < expected.size(); i += 25)
        QVERIFY2(IsRed(image.pixel(expected[i].x, expected[i].y)),
                 qPrintable(QStringLiteral("vertex %1").arg(i)));
    // Turned counter-clockwise by 90, the 200x100 outline stands upright.
    if (position == 90) {
        // An upright 100x200 ellipse centred at (200,150) has its top near y 50, and (299,150),
        // the right end before turning, is now off it.
        QVERIFY(IsRed(image.pixel(200, 51)));
        QVERIFY(IsWhite(image.pixel(299, 150)));
    }
}

// The 200x100 ellipse has 452 points; at step 3 every export moves the
// phase, so a notification that leaves the position shows other points.
void TForm1Test::unchangedNotificationMovesThePhaseAtStep3()
{
    SetResolutionText(QStringLiteral("3"));
    Press({100, 100});
    Move({300, 200});
    Release({300, 200});
    const Points first = Outline();
    // The phase after the first export, used below to predict the second one.
    const std::int32_t skip = form->document.Ellipse->nSkip;

    form->trackRotate->setFocus();
    // Left at position 0 leaves the position as it is, but the outline is still exported again.
    QTest::keyClick(form->trackRotate, Qt::Key_Left); // already at 0
    QCOMPARE(form->trackRotate->Position(), 0);
    QCOMPARE(form->labAngle->text(), QStringLiteral("angle = 0"));
    const Points second = Outline();
    QVERIFY(first != second);
    QVERIFY(second == LibraryOutline({100, 100, 300, 200}, 0, 3, skip));
}

void TForm1Test::resolution_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("step");
    QTest::newRow("resolution 1 shows every point") << QStringLiteral("1") << 1;
    QTest::newRow("resolution 30 shows every 30th") << QStringLiteral("30") << 30;
}

void TForm1Test::resolution()
{
    QFETCH(QString, text);
    QFETCH(int, step);
    SetResolutionText(text);
    QCOMPARE(form->editResolution->Value(), step);
    Press({100, 100});
    Move({300, 200});
    // Read before the release, so this is the phase the release's export starts from.
    const std::int32_t skip = form->document.Ellipse->nSkip;
    Release({300, 200});
    QVERIFY(Outline() == LibraryOutline({100, 100, 300, 200}, 0, step, skip));
    if (step == 1)
        QCOMPARE(Outline().size(), std::size_t{452});
}

void TForm1Test::nonIntegerResolutionReadsAsTheMinimum()
{
    // An empty field is not an integer: the value falls to 1 and the text is rewritten to show it.
    SetResolutionText(QString());
    QCOMPARE(form->editResolution->Value(), 1);
    QCOMPARE(form->editResolution->text(), QStringLiteral("1"));
    Press({100, 100});
    Move({300, 200});
    Release({300, 200});
    QCOMPARE(Outline().size(), std::size_t{452});
}

void TForm1Test::dragsAtZoomMapToBitmapRectangles_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("start");
    QTest::addColumn<QPoint>("end");
    QTest::addColumn<TRect>("expected");
    // At 4x, (40,42) maps to (10,10.5) and (441,243) to (110.25,60.75), and the expected values
    // drop the fractions.
    QTest::newRow("4x") << 4.0 << QPoint(40, 42) << QPoint(441, 243) << TRect{10, 10, 110, 60};
    // At 1/16 the bitmap is centred in the view; positions are taken relative
    // to its top-left corner on screen.
    QTest::newRow("1/16") << 1.0 / 16 << QPoint(2, 3) << QPoint(40, 30) << TRect{32, 48, 640, 480};
    QTest::newRow("1/16, pointer 3,000 px outside the view")
        << 1.0 / 16 << QPoint(2, 3) << QPoint(-3000, 3000) << TRect{32, 48, -48000, 48000};
}

void TForm1Test::dragsAtZoomMapToBitmapRectangles()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, start);
    QFETCH(QPoint, end);
    QFETCH(TRect, expected);
    form->PaintView->SetZoom(zoom, QPointF(0, 0));
    // Find the bitmap's corner on screen from the pixels themselves.
    QPoint origin(0, 0);
    if (zoom < 1) {
        // The bitmap is centred: walk in from the left along the middle row
        // and down from the top along the middle column.
        const QImage image = Grab();
        // -1 marks "not found yet", and each loop stops at its first white pixel.
        origin = QPoint(-1, -1);
        for (int x = 0; x < image.width() && origin.x() < 0; ++x)
            if (IsWhite(image.pixel(x, image.height() / 2)))
                origin.setX(x);
        for (int y = 0; y < image.height() && origin.y() < 0; ++y)
            if (IsWhite(image.pixel(image.width() / 2, y)))
                origin.setY(y);
        // A corner at 0 would mean no border was found around the centred bitmap.
        QVERIFY(origin.x() > 0 && origin.y() > 0);
    }
    Press(origin + start);
    Move(origin + end);
    Release(origin + end);
    // Below 1x one client pixel covers 1/zoom bitmap pixels.
    const double slack = zoom < 1 ? 1 / zoom : 0;
    const TRect& got = form->document.rcDrag;
    QVERIFY2(std::abs(got.Left - expected.Left) <= slack && std::abs(got.Top - expected.Top) <= slack
                 && std::abs(got.Right - expected.Right) <= slack
                 && std::abs(got.Bottom - expected.Bottom) <= slack,
             qPrintable(QStringLiteral("(%1,%2,%3,%4)").arg(got.Left).arg(got.Top).arg(got.Right).arg(got.Bottom)));
    QVERIFY(!Outline().empty());
    QVERIFY(Outline() == LibraryOutline(got, 0, 2));
}

void TForm1Test::restoringTheWindowKeepsTheOutlineAndTheEllipse()
{
    Press({100, 100});
    Move({300, 200});
    Release({300, 200});
    const Points before = Outline();
    const TGrapEllipse* ellipse = form->document.Ellipse.get();
    // Records the ellipse's address and its stored point count so both can be checked after the
    // restore.
    const std::int32_t stored = form->document.Ellipse->CountList(form->document.Ellipse->listQuadrant[0]);

    form->showMinimized();
    QTest::qWait(20);
    form->showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // FormShow is called once more after the restore, and the ellipse and its points must come
    // through it.
    form->FormShow(form.get());

    QCOMPARE(form->document.Ellipse.get(), ellipse);
    // A new ellipse may take the old one's address, but not its points.
    QCOMPARE(form->document.Ellipse->CountList(form->document.Ellipse->listQuadrant[0]), stored);
    QVERIFY(Outline() == before);
    QVERIFY(IsRed(Grab().pixel(before.front().x, before.front().y)));
}

// Memory runs out while a large outline is exported during a drag: the
// message is shown, the window stays open and the next drag works.
void TForm1Test::exceptionInAHandlerIsShownAndTheWindowStaysOpen()
{
    Press({10, 10});
    // Arms a failing allocation of 64 KiB before the move to (3000,3000) exports a large outline.
    FailNextAllocationOf(64 * 1024);
    Move({3000, 3000});
    Release({3000, 3000});
    QCOMPARE(shownErrors, QStringList{QStringLiteral("Out of memory.")});
    QVERIFY(form->isVisible());

    // A normal drag afterwards must draw exactly, which shows the failure left the window usable.
    Press({100, 100});
    Move({300, 200});
    Release({300, 200});
    QVERIFY(Outline() == LibraryOutline({100, 100, 300, 200}, 0, 2));
}

void TForm1Test::exceptionFromAnyOtherEventIsShown()
{
    struct Thrower : QObject {
        // Every event sent to this object throws, so any message shown must come from the
        // application's own handling of events.
        bool event(QEvent*) override { throw std::runtime_error("broken event"); }
    } thrower;
    QEvent event(QEvent::User);
    // sendEvent returns false once the exception has been caught and passed to the display.
    QVERIFY(!QCoreApplication::sendEvent(&thrower, &event));
    QCOMPARE(shownErrors, QStringList{QStringLiteral("broken event")});
}

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    TForm1Test test;
    // Messages are collected instead of shown, so slots can compare them.
    app.SetExceptionDisplay([&test](const QString& message) { test.shownErrors.append(message); });
    return QTest::qExec(&test, argc, argv);
}

#include "TForm1Test.moc"
