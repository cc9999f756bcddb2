// The view's rulers, its image of the viewport and its zoom to an area.
#include "PixelColours.h"
#include "PixelViewLayer.h"
#include "VectorImageView.h"
#include "ViewTestSupport.h"
#include "ViewRuler.h"
#include "ZoomLadder.h"

#include <QScrollBar>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// Counts a pixel as ink when its grey level is below 110 on the 0 to 255 scale, which tells a dark
// tick or grid mark from a light ruler or canvas background.
bool IsInk(QRgb c)
{
    return qGray(c) < 110;
}

// Matches when red, green and blue each lie within 6 of the wanted colour, so small differences
// from blending or smoothing still pass; alpha is not compared.
bool Near(QRgb c, const QColor& wanted)
{
    return std::abs(qRed(c) - wanted.red()) <= 6 && std::abs(qGreen(c) - wanted.green()) <= 6
        && std::abs(qBlue(c) - wanted.blue()) <= 6;
}

} // namespace

// Each slot with a matching _data slot runs once per row, and each run works on the fixture's
// m_view and uses its Grab and IsWhite helpers.
class ViewRulersTest : public ViewFixture {
    Q_OBJECT

private slots:
    void rulersLieBesideTheViewportFrom8x_data();
    void rulersLieBesideTheViewportFrom8x();
    void ticksFollowScrollAndZoom_data();
    void ticksFollowScrollAndZoom();
    void numbersLeaveRoomBetweenThem_data();
    void numbersLeaveRoomBetweenThem();
    void imageOfTheViewportIsWhatTheScreenShows_data();
    void imageOfTheViewportIsWhatTheScreenShows();
    void zoomToAreaFitsOnARungAndCentres_data();
    void zoomToAreaFitsOnARungAndCentres();

};

void ViewRulersTest::rulersLieBesideTheViewportFrom8x_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<bool>("visible");
    QTest::newRow("1x: hidden") << 1.0 << true << false;
    // The 6x and 8x rows bracket the zoom where the rulers start to appear; the last row shows
    // that switching them off hides them even at a zoom where they would show.
    QTest::newRow("6x, just below the pixel view: hidden") << 6.0 << true << false;
    QTest::newRow("8x, where the pixel view starts: shown") << 8.0 << true << true;
    QTest::newRow("32x: shown") << 32.0 << true << true;
    QTest::newRow("32x with the rulers switched off") << 32.0 << false << false;
}

// Visible rulers take the room along the viewport's top and left edges and
// overlap neither the viewport nor each other; hidden ones take none.
void ViewRulersTest::rulersLieBesideTheViewportFrom8x()
{
    QFETCH(double, zoom);
    QFETCH(bool, shown);
    QFETCH(bool, visible);
    // Taken before the rulers or zoom change, so a hidden case can show that the viewport kept
    // this geometry and a shown case that it moved by exactly the rulers' thicknesses.
    const QRect whole = m_view->viewport()->geometry();
    m_view->SetRulersShown(shown);
    m_view->SetZoom(zoom, QPointF(300, 200));
    QCOMPARE(m_view->RulersVisible(), visible);
    const ViewRuler& top = m_view->TopRuler();
    const ViewRuler& left = m_view->LeftRuler();
    QCOMPARE(top.isVisible(), visible);
    QCOMPARE(left.isVisible(), visible);
    const QRect area = m_view->viewport()->geometry();
    if (!visible) {
        QCOMPARE(area, whole);
        return;
    }
    QVERIFY(top.height() > 0 && left.width() > 0);
    QVERIFY(!top.geometry().intersects(area));
    QVERIFY(!left.geometry().intersects(area));
    QVERIFY(!top.geometry().intersects(left.geometry()));
    // QRect::bottom is top plus height minus 1, so adding 1 shows the ruler ends exactly where the
    // viewport begins, with no gap and no overlap.
    QCOMPARE(top.geometry().bottom() + 1, area.top());
    QCOMPARE(top.geometry().left(), area.left());
    QCOMPARE(top.width(), area.width());
    QCOMPARE(left.geometry().right() + 1, area.left());
    QCOMPARE(left.geometry().top(), area.top());
    QCOMPARE(left.height(), area.height());
    // For example, a left ruler 20 wide and a top ruler 16 high move the viewport's top-left
    // corner by (20, 16).
    QCOMPARE(area.topLeft(), whole.topLeft() + QPoint(left.width(), top.height()));
}

void ViewRulersTest::ticksFollowScrollAndZoom_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("scroll");
    QTest::newRow("8x") << 8.0 << 0;
    QTest::newRow("8x, scrolled by 13 device pixels") << 8.0 << 13;
    QTest::newRow("32x, scrolled by 5 device pixels") << 32.0 << 5;
}

// Each pixel boundary in view has a tick on both rulers at its viewport
// position, and the space midway between two boundaries has none.
void ViewRulersTest::ticksFollowScrollAndZoom()
{
    QFETCH(double, zoom);
    QFETCH(int, scroll);
    m_view->SetZoom(zoom, QPointF(300, 200));
    // Scrolling both bars by an amount that is not a multiple of the zoom moves pixel boundaries
    // off a whole number of pixels; at 8x, 13 device pixels shifts them by 5.
    for (QScrollBar* bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()})
        bar->setValue(bar->value() + scroll);
    const QTransform toViewport = m_view->viewportTransform();
    const QTransform toScene = toViewport.inverted();
    for (const ViewRuler* ruler : {&m_view->TopRuler(), &m_view->LeftRuler()}) {
        const bool horizontal = ruler->Orientation() == Qt::Horizontal;
        // grab is not a const method, hence the cast.
        const QImage image = const_cast<ViewRuler*>(ruler)->grab().toImage();
        const int length = horizontal ? image.width() : image.height();
        // Samples the second line in from the ruler's far edge, next to the viewport, across its
        // whole length.
        const int edge = (horizontal ? image.height() : image.width()) - 2;
        const auto at = [&](int along) { return horizontal ? image.pixel(along, edge) : image.pixel(edge, along); };
        // Rounding the scene coordinate of the viewport's corner up gives the first boundary on or
        // after the ruler's start; a scene x of 37.4 starts at 38.
        const double first = std::ceil(horizontal ? toScene.map(QPointF(0, 0)).x() : toScene.map(QPointF(0, 0)).y());
        int ticks = 0;
        for (double n = first;; ++n) {
            const double position = horizontal ? toViewport.map(QPointF(n, 0)).x() : toViewport.map(QPointF(0, n)).y();
            // The ruler's own position for boundary n must agree with the view's transform, so
            // ticks and image cannot drift apart when scrolled or zoomed.
            QCOMPARE(ruler->ViewportPosition(n), position);
            const auto device = static_cast<int>(std::lround(position));
            // Half a pixel's width past the boundary at this zoom: at 8x a tick at 40 has its
            // middle at 44. The loop stops once that middle leaves the ruler.
            const auto middle = static_cast<int>(std::lround(position + zoom / 2));
            if (middle >= length)
                break;
            // Boundaries that round to before the ruler's start are not checked for a tick, but
            // the space after them still is.
            if (device >= 0) {
                QVERIFY2(IsInk(at(device)), qPrintable(QStringLiteral("no tick at %1").arg(n)));
                ++ticks;
            }
            QVERIFY2(!IsInk(at(middle)), qPrintable(QStringLiteral("a tick inside pixel %1").arg(n)));
        }
        // Requiring at least ten ticks per ruler keeps a short or blank ruler from passing without
        // any checks.
        QVERIFY(ticks >= 10);
    }
}

void ViewRulersTest::numbersLeaveRoomBetweenThem_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("step");
    // At 8x, a step of 2 puts numbers 16 apart and 5 puts them 40 apart, so 5 is the first step
    // that clears numbers 30 wide.
    QTest::newRow("8x, numbers 30 wide: every 5th") << 8.0 << 30 << 5;
    // At 32x numbers are 32 apart per step of 1; 26 wide fits and 27 does not, so the rows expect
    // about 6 device pixels of room beyond a number's width.
    QTest::newRow("32x, numbers 26 wide: every pixel") << 32.0 << 26 << 1;
    QTest::newRow("32x, numbers 27 wide: every 2nd") << 32.0 << 27 << 2;
    QTest::newRow("1/16x, numbers 30 wide: every 1000th") << 1.0 / 16 << 30 << 1000;
    // A zoom of 0 gives the largest int, so no number is ever drawn.
    QTest::newRow("no zoom: none") << 0.0 << 30 << std::numeric_limits<int>::max();
}

// The step is the smallest of 1, 2, 5, 10, … that leaves the numbers apart.
void ViewRulersTest::numbersLeaveRoomBetweenThem()
{
    QFETCH(double, zoom);
    QFETCH(int, width);
    QFETCH(int, step);
    QCOMPARE(ViewRuler::LabelStep(zoom, width), step);
    for (const double rung : ZoomLadder::FACTORS)
        for (const int w : {10, 30, 60}) {
            const int chosen = ViewRuler::LabelStep(rung, w);
            QVERIFY(chosen * rung >= w);
            // The step just below chosen in the 1, 2, 5 sequence for the cases used here: 50 gives
            // 20, 2 gives 1, and 1 gives 0, which skips the check below.
            const int smaller = chosen % 5 == 0 ? chosen / 5 * 2 : chosen % 2 == 0 ? chosen / 2 : chosen / 10 * 5;
            if (smaller >= 1)
                QVERIFY(smaller * rung < w + 6);
        }
}

void ViewRulersTest::imageOfTheViewportIsWhatTheScreenShows_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<double>("ratio");
    QTest::newRow("8x at the screen's resolution") << 8.0 << 1.0;
    QTest::newRow("32x at the screen's resolution") << 32.0 << 1.0;
    QTest::newRow("8x at twice the screen's resolution") << 8.0 << 2.0;
    QTest::newRow("32x at twice the screen's resolution") << 32.0 << 2.0;
}

// At the screen's ratio the image equals the viewport's own grab; at twice
// that it is twice the size, and every cell and grid line sits at twice its
// position, as wide as on the screen. The focus frame is left out.
void ViewRulersTest::imageOfTheViewportIsWhatTheScreenShows()
{
    QFETCH(double, zoom);
    QFETCH(double, ratio);
    std::vector<TPoint> cells;
    // Forty cells at x from 95 to 134, with y at 104 when i is a multiple of 3 and 105 otherwise,
    // so the row has steps that a misplaced cell would break.
    for (int i = 0; i < 40; ++i)
        cells.push_back({95 + i, 104 + (i * i) % 3});
    m_view->SetPixelCells(cells.data(), static_cast<std::int32_t>(cells.size()));
    m_view->SetZoom(zoom, QPointF(100, 100));
    // Without focus the screen grab has no focus frame, matching RenderViewport, which leaves the
    // frame out; focus is given back straight after.
    m_view->clearFocus();
    const QImage screen = Grab();
    m_view->setFocus();
    // Converted to the grab's format so that the equality test below compares pixels and is not
    // failed by a format difference alone.
    const QImage image = m_view->RenderViewport(ratio).convertToFormat(screen.format());
    QCOMPARE(image.size(), screen.size() * ratio);
    if (ratio == 1.0) {
        QVERIFY(image == screen);
        return;
    }
    const QTransform toViewport = m_view->viewportTransform();
    int cellsSeen = 0;
    for (const TPoint& p : cells) {
        // A quarter of a pixel in from the cell's corner lands inside its fill, clear of the grid
        // lines along its top and left edges.
        const QPoint inside = toViewport.map(QPointF(p.x + 0.25, p.y + 0.25)).toPoint();
        if (!screen.rect().contains(inside))
            continue;
        QVERIFY(Near(screen.pixel(inside), PixelViewLayer::CELL_COLOR));
        // At twice the ratio every device position doubles, so the same cell is sampled at twice
        // the screen point.
        QVERIFY(Near(image.pixel(inside * 2), PixelViewLayer::CELL_COLOR));
        ++cellsSeen;
    }
    QVERIFY(cellsSeen > 0);
    const QColor grid = PixelViewLayer::GridColor(zoom);
    // Scene y 99.5 is the middle of a pixel row, between horizontal grid lines, so the only grid
    // there comes from the vertical lines sampled below.
    const int row = toViewport.map(QPointF(0, 99.5)).toPoint().y();
    int linesSeen = 0;
    for (int x = 99; x < 110; ++x) {
        // The device column of the vertical grid line at the left boundary of scene pixel x.
        const int column = static_cast<int>(std::lround(toViewport.map(QPointF(x, 0)).x()));
        if (column < 0 || column >= screen.width() || row < 0 || row >= screen.height())
            continue;
        QVERIFY(Near(screen.pixel(column, row), grid));
        // One line of the screen, as wide as there: two device pixels.
        QVERIFY(Near(image.pixel(column * 2, row * 2), grid));
        QVERIFY(Near(image.pixel(column * 2 + 1, row * 2), grid));
        // White on both sides shows the line is no wider than those two device pixels.
        QVERIFY(IsWhite(image.pixel(column * 2 + 2, row * 2)));
        QVERIFY(IsWhite(image.pixel(column * 2 - 1, row * 2)));
        ++linesSeen;
    }
    QVERIFY(linesSeen > 0);
}

void ViewRulersTest::zoomToAreaFitsOnARungAndCentres_data()
{
    QTest::addColumn<QRectF>("area");
    QTest::addColumn<bool>("rulers");
    QTest::newRow("5 x 3 pixels: the largest rung") << QRectF(500, 380, 5, 3) << true;
    QTest::newRow("20 x 12 pixels, with rulers") << QRectF(40, 700, 20, 12) << true;
    QTest::newRow("20 x 12 pixels, without rulers") << QRectF(40, 700, 20, 12) << false;
    QTest::newRow("90 x 70 pixels, where the rulers decide between 6x and 8x") << QRectF(200, 100, 90, 70) << true;
    QTest::newRow("the whole canvas") << QRectF(0, 0, 1024, 768) << true;
    QTest::newRow("wider than the canvas") << QRectF(-3000, 0, 7000, 100) << true;
}

// The zoom is a rung at which the area fits the viewport, the next rung
// would not fit it, and the area's centre is at the viewport's centre to
// within the rounding of the scroll positions.
void ViewRulersTest::zoomToAreaFitsOnARungAndCentres()
{
    QFETCH(QRectF, area);
    QFETCH(bool, rulers);
    m_view->SetRulersShown(rulers);
    m_view->ZoomToArea(area);
    const double zoom = m_view->Zoom();
    // The zoom must equal a rung exactly, not a value between rungs.
    QVERIFY(std::find(ZoomLadder::FACTORS.begin(), ZoomLadder::FACTORS.end(), zoom) != ZoomLadder::FACTORS.end());
    const QSize room = m_view->viewport()->size();
    // At the smallest rung the area may still overflow, as the whole canvas or the 7000-wide area
    // can, so fitting is required only above it.
    if (zoom > ZoomLadder::FACTORS.front())
        QVERIFY(area.width() * zoom <= room.width() && area.height() * zoom <= room.height());
    if (zoom < ZoomLadder::FACTORS.back()) {
        const double next = ZoomLadder::StepUp(zoom);
        // At the next rung the rulers, when they would come, take room too.
        const bool rulersThen = rulers && next >= PixelViewLayer::SHOWN_FROM_ZOOM;
        // When the rulers already show, room already excludes them; when they are hidden but would
        // appear at the next rung, that rung's room shrinks by their thicknesses, which is what
        // decides between 6x and 8x for the 90 by 70 area.
        const QSize roomThen = room
            + (m_view->RulersVisible() || !rulersThen
                   ? QSize()
                   : QSize(-m_view->LeftRuler().Thickness(), -m_view->TopRuler().Thickness()));
        // At the next rung at least one side must overflow, so the chosen rung is the largest that
        // fits.
        QVERIFY(area.width() * next > roomThen.width() || area.height() * next > roomThen.height());
    }
    const bool fitsCanvas = QRectF(0, 0, 1024, 768).contains(area);
    // Centring is checked only for areas inside the 1024 by 768 canvas and above 1x; other cases
    // check only the rung.
    if (fitsCanvas && zoom > 1) {
        const QPointF centre = m_view->viewportTransform().map(area.center());
        const QPointF middle = QRectF(m_view->viewport()->rect()).center();
        QVERIFY2(std::abs(centre.x() - middle.x()) <= 1 && std::abs(centre.y() - middle.y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2").arg(centre.x()).arg(centre.y())));
    }
}

// QTEST_MAIN supplies main, and the moc include is needed because this Q_OBJECT class is declared
// in a source file.
QTEST_MAIN(ViewRulersTest)
#include "ViewRulersTest.moc"
