#include "IdealEllipse.h"
#include "PixelColours.h"
#include "Palette.h"
#include "VectorImageView.h"
#include "ViewTestSupport.h"
#include "ZoomLadder.h"

#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QtTest>

#include <cmath>
#include <fstream>
#include <limits>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <utility>
#include <vector>

Q_DECLARE_METATYPE(TPoint)

namespace {

// The step marks' colour, also where smoothing mixed a little of the
// background in.
bool IsMark(QRgb c)
{
    const QColor mark = Palette::STEP_MARK;
    return std::abs(qRed(c) - mark.red()) < 40 && std::abs(qGreen(c) - mark.green()) < 40
        && std::abs(qBlue(c) - mark.blue()) < 40;
}

void Wheel(QWidget* target, QPoint pos, int delta, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
           QPoint angle = {})
{
    QWheelEvent event(QPointF(pos), QPointF(target->mapToGlobal(pos)), QPoint(),
                      angle.isNull() ? QPoint(0, delta) : angle, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

// The focus frame's colour, as the view paints it.
bool IsFocusFrame(QRgb c, const QWidget& view)
{
    const QColor frame = view.palette().color(QPalette::Highlight);
    return std::abs(qRed(c) - frame.red()) < 8 && std::abs(qGreen(c) - frame.green()) < 8
        && std::abs(qBlue(c) - frame.blue()) < 8;
}

} // namespace

class VectorImageViewTest : public ViewFixture {
    Q_OBJECT

private slots:
    void colourValuesAreBgr_data();
    void colourValuesAreBgr();
    void objectsAreAddressedByHandles();
    void clientPositionsMapToBitmapPixels_data();
    void clientPositionsMapToBitmapPixels();
    void wheelKeepsTheBitmapPointUnderTheCursor();
    void zoomStaysWithinItsLimits();
    void outlineAt32xDrawsWhereDeviceCoordinatesPass32767();
    void bitmapPixelsShowAsSharpSquares();
    void ladderReturnsTo100PercentAfterEachLimit_data();
    void ladderReturnsTo100PercentAfterEachLimit();
    void gridLinesFallOnPixelBoundaries_data();
    void gridLinesFallOnPixelBoundaries();
    void penIsNeverThinnerThanADevicePixel_data();
    void penIsNeverThinnerThanADevicePixel();
    void panningWithSpaceHeldReportsNoDrag();
    void rendersTheBitmapWithItsObjectsAtActualSize_data();
    void rendersTheBitmapWithItsObjectsAtActualSize();
    void idealEllipseArcsCoverTheVisibleCurve();
    void stepMarksFrameTheirPixels_data();
    void stepMarksFrameTheirPixels();
    void stepCandidatesShowDashedFramesAndTheMidpoint_data();
    void stepCandidatesShowDashedFramesAndTheMidpoint();
    void revealShowsOnlyTheRevealedPoints();
    void zoomHintStaysInTheVisibleCorner_data();
    void zoomHintStaysInTheVisibleCorner();
    void shiftWheelScrollsSideways_data();
    void shiftWheelScrollsSideways();
    void focusFrameRunsInsideTheEdge_data();
    void focusFrameRunsInsideTheEdge();
    void dragNearAnEdgeScrolls_data();
    void dragNearAnEdgeScrolls();
    void autoScrollGrowsWithTheDistance();
    void strokeStopsWithinHalfThePenPastTheVertices_data();
    void strokeStopsWithinHalfThePenPastTheVertices();
    void imageRenderMatchesTheWholeSceneRender_data();
    void imageRenderMatchesTheWholeSceneRender();
    void imageRenderOfAHugeOutlineTakesLittleMemory();

};

void VectorImageViewTest::colourValuesAreBgr_data()
{
    QTest::addColumn<uint>("value");
    QTest::addColumn<QColor>("expected");
    QTest::newRow("255 is pure red") << 255u << QColor(255, 0, 0);
    QTest::newRow("16777215 is white") << 16777215u << QColor(255, 255, 255);
    QTest::newRow("0xFF0000 is pure blue") << 0xFF0000u << QColor(0, 0, 255);
    QTest::newRow("0x00FF00 is pure green") << 0x00FF00u << QColor(0, 255, 0);
}

void VectorImageViewTest::colourValuesAreBgr()
{
    QFETCH(uint, value);
    QFETCH(QColor, expected);
    QCOMPARE(VectorImageView::ColorFromBgr(value), expected);
}

void VectorImageViewTest::objectsAreAddressedByHandles()
{
    const std::int32_t first = m_view->AddNewObject();
    const std::int32_t second = m_view->AddNewObject();
    QVERIFY(first != second);
    QCOMPARE(m_view->ObjectCount(), std::size_t{2});

    const TPoint points[] = {{1, 2}, {3, 4}, {5, 6}};
    m_view->SetObjPolylinePoints(first, points, 1);
    QCOMPARE(m_view->Object(first)->Points(), QPolygon({QPoint(1, 2), QPoint(3, 4)}));
    m_view->SetObjPolylinePoints(first, points, -1);
    QVERIFY(m_view->Object(first)->Points().isEmpty());

    m_view->RemoveAllObjects();
    QCOMPARE(m_view->ObjectCount(), std::size_t{0});
    QVERIFY(m_view->Object(first) == nullptr);
    // A stale handle is ignored.
    m_view->SetObjPolylinePoints(first, points, 2);
    m_view->SetObjPenWidth(second, 3);
    QCOMPARE(m_view->ObjectCount(), std::size_t{0});
}

void VectorImageViewTest::clientPositionsMapToBitmapPixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<QPoint>("client");
    QTest::addColumn<QPoint>("bitmap");
    QTest::newRow("1x, a pixel maps to itself") << 1.0 << QPoint(10, 20) << QPoint(10, 20);
    QTest::newRow("1x, left of and above the view") << 1.0 << QPoint(-7, -1) << QPoint(-7, -1);
    QTest::newRow("4x, four client pixels per bitmap pixel") << 4.0 << QPoint(41, 7) << QPoint(10, 1);
    QTest::newRow("4x, negative positions round down") << 4.0 << QPoint(-1, -5) << QPoint(-1, -2);
    QTest::newRow("32x, far outside the view") << 32.0 << QPoint(3200, -3200) << QPoint(100, -100);
}

void VectorImageViewTest::clientPositionsMapToBitmapPixels()
{
    QFETCH(double, zoom);
    QFETCH(QPoint, client);
    QFETCH(QPoint, bitmap);
    m_view->SetZoom(zoom, QPointF(0, 0));
    QCOMPARE(m_view->XScr2Bmp(client.x()), bitmap.x());
    QCOMPARE(m_view->YScr2Bmp(client.y()), bitmap.y());
}

void VectorImageViewTest::wheelKeepsTheBitmapPointUnderTheCursor()
{
    const QPoint cursor(400, 300);
    QWidget* viewport = m_view->viewport();
    const auto bitmapUnderCursor = [&] { return m_view->viewportTransform().inverted().map(QPointF(cursor)); };
    // One device pixel of slack: scroll positions are whole device pixels.
    // Where a scroll bar stops at an end of its range the view cannot keep
    // the point (near the bitmap's edge when zooming out), so that step is
    // not checked.
    const auto scrolledFreely = [&] {
        for (const QScrollBar* bar : {m_view->horizontalScrollBar(), m_view->verticalScrollBar()})
            if (bar->value() <= bar->minimum() || bar->value() >= bar->maximum())
                return false;
        return true;
    };
    int checkedIn = 0;
    int checkedOut = 0;
    const auto wheelAndCheck = [&](int delta, int& checked) {
        const QPointF before = bitmapUnderCursor();
        Wheel(viewport, cursor, delta);
        if (!scrolledFreely())
            return;
        ++checked;
        const QPointF after = bitmapUnderCursor();
        const double slack = 1.0 / m_view->Zoom() + 1e-9;
        QVERIFY2(std::abs(after.x() - before.x()) <= slack && std::abs(after.y() - before.y()) <= slack,
                 qPrintable(QStringLiteral("zoom %1").arg(m_view->Zoom())));
    };
    for (int step = 0; step < 20; ++step)
        wheelAndCheck(120, checkedIn);
    QCOMPARE(m_view->Zoom(), VectorImageView::MAX_ZOOM);
    for (int step = 0; step < 40; ++step)
        wheelAndCheck(-120, checkedOut);
    QCOMPARE(m_view->Zoom(), VectorImageView::MIN_ZOOM);
    // The ladder has ten rungs from 1x to 32x; most steps are checked.
    QVERIFY(checkedIn >= 8 && checkedOut >= 8);
}

void VectorImageViewTest::zoomStaysWithinItsLimits()
{
    for (int step = 0; step < 40; ++step)
        Wheel(m_view->viewport(), QPoint(10, 10), 120);
    QCOMPARE(m_view->Zoom(), VectorImageView::MAX_ZOOM);
    for (int step = 0; step < 80; ++step)
        Wheel(m_view->viewport(), QPoint(10, 10), -120);
    QCOMPARE(m_view->Zoom(), VectorImageView::MIN_ZOOM);
    m_view->SetZoom(std::numeric_limits<double>::quiet_NaN(), QPointF(0, 0));
    m_view->SetZoom(std::numeric_limits<double>::infinity(), QPointF(0, 0));
    QCOMPARE(m_view->Zoom(), VectorImageView::MIN_ZOOM);
}

// A closed outline from bitmap x = -1000 to 700: at 32x about its right end
// its far side lies more than 50,000 device pixels to the left.
void VectorImageViewTest::outlineAt32xDrawsWhereDeviceCoordinatesPass32767()
{
    std::vector<TPoint> points;
    for (int i = 0; i < 3600; ++i) {
        const double t = i * 2 * M_PI / 3600;
        points.push_back({static_cast<std::int32_t>(std::lround(-150 + 850 * std::cos(t))),
                          static_cast<std::int32_t>(std::lround(400 + 300 * std::sin(t)))});
    }
    const std::int32_t handle = m_view->AddNewObject();
    m_view->SetObjKind(handle, VectorObjectKind::Polyline);
    m_view->SetObjPenColor(handle, 255);
    m_view->SetObjPenWidth(handle, 4);
    m_view->SetObjPolylineClosed(handle, true);
    m_view->SetObjPolylinePoints(handle, points.data(), static_cast<std::int32_t>(points.size()) - 1);
    m_view->SetPixelView(false); // the 4-pixel pen, not the pixel view's thin line
    m_view->SetRulersShown(false); // their room would put the lower arc out of view

    m_view->SetZoom(32, QPointF(700, 400));
    const QPoint vertex = m_view->viewportTransform().map(QPointF(700.5, 400.5)).toPoint();
    QVERIFY(std::abs(vertex.x() - 716) <= 1 && std::abs(vertex.y() - 416) <= 1);
    QVERIFY(m_view->viewportTransform().map(QPointF(-1000, 400)).x() < -32767);

    const QImage image = Grab();
    QVERIFY(IsRed(image.pixel(vertex)));
    QVERIFY(IsRed(image.pixel(vertex + QPoint(0, -200))));
    QVERIFY(IsRed(image.pixel(vertex + QPoint(0, 150))));
    QVERIFY(IsWhite(image.pixel(vertex + QPoint(-300, 0))));
    QVERIFY(IsWhite(image.pixel(vertex + QPoint(-80, 0))));
}

// A bitmap of many colours (not the blank canvas) at 4x: each bitmap pixel
// covers a 4 x 4 square of the view in its own colour, and outside the bitmap
// the view shows the window colour.
void VectorImageViewTest::bitmapPixelsShowAsSharpSquares()
{
    QImage image(64, 48, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 4, y * 5, (x + y) % 256));
    m_view->AssignImage(image);
    m_view->SetZoom(4, QPointF(0, 0));
    const QImage shown = Grab();
    const QPoint origin = m_view->viewportTransform().map(QPointF(0, 0)).toPoint();
    for (const QPoint p : {QPoint(0, 0), QPoint(13, 7), QPoint(63, 47)})
        for (const QPoint corner : {QPoint(0, 0), QPoint(3, 3)})
            QCOMPARE(shown.pixelColor(origin + p * 4 + corner), image.pixelColor(p));
    QCOMPARE(shown.pixelColor(origin + QPoint(64 * 4 + 2, 10)), m_view->palette().window().color());
}

// From either limit, whole steps back lead to exactly 100% (a multiplied
// factor came back at 91% and then 114%).
void VectorImageViewTest::ladderReturnsTo100PercentAfterEachLimit_data()
{
    QTest::addColumn<int>("direction");
    QTest::addColumn<bool>("byWheel");
    QTest::newRow("wheel to 32x and back") << 1 << true;
    QTest::newRow("wheel to 1/16x and back") << -1 << true;
    QTest::newRow("keys to 32x and back") << 1 << false;
    QTest::newRow("keys to 1/16x and back") << -1 << false;
}

void VectorImageViewTest::ladderReturnsTo100PercentAfterEachLimit()
{
    QFETCH(int, direction);
    QFETCH(bool, byWheel);
    const auto step = [&](int d) {
        if (byWheel)
            Wheel(m_view->viewport(), QPoint(300, 200), 120 * d);
        else if (d > 0)
            m_view->ZoomIn();
        else
            m_view->ZoomOut();
    };
    for (int i = 0; i < 30; ++i)
        step(direction);
    QCOMPARE(m_view->Zoom(), direction > 0 ? VectorImageView::MAX_ZOOM : VectorImageView::MIN_ZOOM);
    int steps = 0;
    while (m_view->Zoom() != 1.0 && steps < 30) {
        step(-direction);
        ++steps;
    }
    QCOMPARE(m_view->Zoom(), 1.0);
    QCOMPARE(steps, direction > 0 ? 10 : 8);
    // Off the ladder (after fitting the canvas) the next step lands on it.
    m_view->FitCanvas();
    step(direction);
    QVERIFY(std::find(ZoomLadder::FACTORS.begin(), ZoomLadder::FACTORS.end(), m_view->Zoom())
            != ZoomLadder::FACTORS.end());
}

// Along a row through the middle of a pixel, the device columns on pixel
// boundaries are grey and all others white; down a column likewise.
void VectorImageViewTest::gridLinesFallOnPixelBoundaries_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("8x, the grid faded in") << 8.0;
    QTest::newRow("32x") << 32.0;
}

void VectorImageViewTest::gridLinesFallOnPixelBoundaries()
{
    QFETCH(double, zoom);
    m_view->clearFocus(); // no focus frame along the edges
    m_view->SetZoom(zoom, QPointF(400, 300));
    const QImage image = Grab();
    const QTransform toDevice = m_view->viewportTransform();
    const int step = static_cast<int>(zoom);
    const QPoint origin = toDevice.map(QPointF(0, 0)).toPoint();
    const auto onBoundary = [&](int device, int originAt) { return ((device - originAt) % step + step) % step == 0; };
    const int row = toDevice.map(QPointF(0, std::floor(toDevice.inverted().map(QPointF(0, 300)).y()) + 0.5)).toPoint().y();
    const int column = toDevice.map(QPointF(std::floor(toDevice.inverted().map(QPointF(400, 0)).x()) + 0.5, 0)).toPoint().x();
    for (int x = 0; x < image.width(); ++x)
        QVERIFY2(IsWhite(image.pixel(x, row)) != onBoundary(x, origin.x()), qPrintable(QStringLiteral("x %1").arg(x)));
    for (int y = 0; y < image.height(); ++y)
        QVERIFY2(IsWhite(image.pixel(column, y)) != onBoundary(y, origin.y()), qPrintable(QStringLiteral("y %1").arg(y)));
    // Below 8x, or with the pixel view off, there is no grid.
    m_view->SetPixelView(false);
    const QImage plain = Grab();
    QVERIFY(IsWhite(plain.pixel(origin.x() + step * ((400 - origin.x()) / step), row)));
}

// One horizontal line of the 4-pixel pen across a column of device pixels:
// at 1/16x it must still cover a whole device pixel in strong red, not a
// quarter of one in faint pink.
void VectorImageViewTest::penIsNeverThinnerThanADevicePixel_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("1/16x") << 1.0 / 16;
    QTest::newRow("1/4x, exactly one device pixel") << 0.25;
    QTest::newRow("1x") << 1.0;
}

void VectorImageViewTest::penIsNeverThinnerThanADevicePixel()
{
    QFETCH(double, zoom);
    const TPoint points[] = {{100, 400}, {900, 400}};
    const std::int32_t handle = m_view->AddNewObject();
    m_view->SetObjKind(handle, VectorObjectKind::Polyline);
    m_view->SetObjPenColor(handle, 255);
    m_view->SetObjPenWidth(handle, 4);
    m_view->SetObjPolylinePoints(handle, points, 1);
    m_view->SetZoom(zoom, QPointF(400, 300));
    const QImage image = Grab();
    const int x = m_view->viewportTransform().map(QPointF(500, 0)).toPoint().x();
    int strongest = 255;
    for (int y = 0; y < image.height(); ++y)
        strongest = std::min(strongest, qGreen(image.pixel(x, y)));
    QVERIFY2(strongest < 64, qPrintable(QStringLiteral("green %1").arg(strongest)));
}

void VectorImageViewTest::panningWithSpaceHeldReportsNoDrag()
{
    m_view->SetZoom(4, QPointF(0, 0));
    int downs = 0;
    connect(m_view.get(), &VectorImageView::MouseDown, [&downs] { ++downs; });
    QWidget* viewport = m_view->viewport();
    m_view->setFocus();
    QTest::keyPress(m_view.get(), Qt::Key_Space);
    const int before = m_view->horizontalScrollBar()->value();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(viewport, QPoint(200, 250));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(200, 250));
    QTest::keyRelease(m_view.get(), Qt::Key_Space);
    QCOMPARE(downs, 0);
    QCOMPARE(m_view->horizontalScrollBar()->value(), before + 100);
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(300, 300));
    QCOMPARE(downs, 1);
}

void VectorImageViewTest::rendersTheBitmapWithItsObjectsAtActualSize_data()
{
    QTest::addColumn<bool>("revealing");
    QTest::newRow("outline shown") << false;
    QTest::newRow("outline hidden on screen by a reveal") << true;
}

// The image holds the outline whatever the screen shows of it.
void VectorImageViewTest::rendersTheBitmapWithItsObjectsAtActualSize()
{
    QFETCH(bool, revealing);
    const TPoint points[] = {{10, 10}, {100, 10}};
    const std::int32_t handle = m_view->AddNewObject();
    m_view->SetObjKind(handle, VectorObjectKind::Polyline);
    m_view->SetObjPenColor(handle, 255);
    m_view->SetObjPenWidth(handle, 4);
    m_view->SetObjPolylinePoints(handle, points, 1);
    m_view->SetZoom(32, QPointF(0, 0));
    m_view->SetRevealing(revealing);
    const QImage image = m_view->RenderActualSize();
    QCOMPARE(m_view->Object(handle)->isVisible(), !revealing);
    QCOMPARE(image.size(), QSize(1024, 768));
    QVERIFY(IsRed(image.pixel(50, 10)));
    // 4 pixels wide about y = 10.5: rows 9 to 11 whole, 8 and 12 half.
    QVERIFY(IsRed(image.pixel(50, 9)) && IsRed(image.pixel(50, 11)));
    QVERIFY(IsWhite(image.pixel(50, 13)) && IsWhite(image.pixel(50, 7)));
}

// Seeded random ellipses and clip areas: every point of the curve inside the
// clip area lies within the tolerance of a traced chord.
void VectorImageViewTest::idealEllipseArcsCoverTheVisibleCurve()
{
    std::mt19937 rng(20261213);
    const auto uniform = [&rng](double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng); };
    const auto distanceToSegment = [](QPointF p, QPointF a, QPointF b) {
        const QPointF ab = b - a;
        const double length2 = QPointF::dotProduct(ab, ab);
        const double t = length2 > 0 ? std::clamp(QPointF::dotProduct(p - a, ab) / length2, 0.0, 1.0) : 0.0;
        const QPointF d = p - (a + t * ab);
        return std::hypot(d.x(), d.y());
    };
    for (int round = 0; round < 40; ++round) {
        const IdealEllipse ellipse{QPointF(uniform(-500, 1500), uniform(-500, 1500)), uniform(0.5, 30000),
                                   uniform(0.5, 30000), uniform(-std::numbers::pi, std::numbers::pi)};
        const QPointF somewhere = ellipse.At(uniform(0, 2 * std::numbers::pi));
        const double side = uniform(5, 2000);
        const QRectF clip(somewhere - QPointF(uniform(0, side), uniform(0, side)), QSizeF(side, side));
        const double tolerance = uniform(0.005, 0.5);
        const std::vector<QPolygonF> runs = ellipse.VisibleArcs(clip, tolerance);
        QVERIFY(!runs.empty());
        for (int i = 0; i < 4000; ++i) {
            const QPointF p = ellipse.At(i * 2 * std::numbers::pi / 4000);
            if (!clip.contains(p))
                continue;
            double nearest = std::numeric_limits<double>::infinity();
            for (const QPolygonF& run : runs)
                for (qsizetype k = 1; k < run.size(); ++k)
                    nearest = std::min(nearest, distanceToSegment(p, run[k - 1], run[k]));
            QVERIFY2(nearest <= tolerance * 1.01 + 1e-9, qPrintable(QStringLiteral("round %1: %2").arg(round).arg(nearest)));
        }
    }
}

// A frame MARK_MARGIN device pixels outside each marked pixel, at any zoom:
// its left edge is marked, the pixel itself and the space between are not.
void VectorImageViewTest::stepMarksFrameTheirPixels_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("800%") << 8.0;
    QTest::newRow("3200%") << 32.0;
}

void VectorImageViewTest::stepMarksFrameTheirPixels()
{
    QFETCH(double, zoom);
    m_view->SetZoom(zoom, QPointF(0, 0));
    const TPoint marked{12, 9};
    // The second mark far enough away that at 100% its frame stays clear of
    // the space beside the first.
    m_view->SetStepMarks({marked, {22, 9}});
    QCOMPARE(m_view->StepMarks().size(), std::size_t{2});
    const QImage image = Grab();
    const QRect pixel = m_view->viewportTransform().mapRect(QRectF(marked.x, marked.y, 1, 1)).toRect();
    const int row = pixel.center().y();
    const int edge = pixel.left() - static_cast<int>(AlgorithmOverlay::MARK_MARGIN);
    QVERIFY2(IsMark(image.pixel(edge - 1, row)) || IsMark(image.pixel(edge, row)),
             qPrintable(QString::number(image.pixel(edge - 1, row), 16)));
    QVERIFY(!IsMark(image.pixel(edge + 2, row)));
    QVERIFY(!IsMark(image.pixel(pixel.center())));

    m_view->SetStepMarks({});
    QVERIFY(!IsMark(Grab().pixel(edge - 1, row)));
}

// The candidates of a decision at 32x: a dashed frame just inside each
// pixel in its own colour (dashes and gaps along each edge), the pixels'
// middles left clear, and the cross on the midpoint between their centres.
void VectorImageViewTest::stepCandidatesShowDashedFramesAndTheMidpoint_data()
{
    QTest::addColumn<TPoint>("chosen");
    QTest::addColumn<TPoint>("other");
    QTest::newRow("region 1, E plotted above SE") << TPoint{12, 9} << TPoint{12, 10};
    QTest::newRow("region 2, S plotted left of SE") << TPoint{12, 9} << TPoint{13, 9};
}

void VectorImageViewTest::stepCandidatesShowDashedFramesAndTheMidpoint()
{
    QFETCH(TPoint, chosen);
    QFETCH(TPoint, other);
    const auto near = [](QRgb c, const QColor& colour) {
        return std::abs(qRed(c) - colour.red()) < 40 && std::abs(qGreen(c) - colour.green()) < 40
            && std::abs(qBlue(c) - colour.blue()) < 40;
    };
    m_view->SetZoom(32, QPointF(0, 0));
    const QPointF midpoint((chosen.x + other.x + 1) / 2.0, (chosen.y + other.y + 1) / 2.0);
    m_view->SetStepCandidates(AlgorithmOverlay::CandidateMarks{chosen, other, midpoint});
    QVERIFY(m_view->StepCandidates().has_value());
    const QImage image = Grab();
    for (const auto& [pixel, colour] : {std::pair{chosen, AlgorithmOverlay::CHOSEN_COLOR},
                                         std::pair{other, AlgorithmOverlay::OTHER_COLOR}}) {
        const QRect device = m_view->viewportTransform().mapRect(QRectF(pixel.x, pixel.y, 1, 1)).toRect();
        QCOMPARE(device.width(), 32);
        // The column just inside the left edge (the edge itself is the grid's):
        // dashes and gaps.
        int dashed = 0;
        int clear = 0;
        for (int y = device.top() + 2; y < device.bottom() - 2; ++y) {
            const QRgb c = image.pixel(device.left() + 1, y);
            dashed += near(c, colour) ? 1 : 0;
            clear += IsWhite(c) ? 1 : 0;
        }
        QVERIFY2(dashed >= 8 && clear >= 4, qPrintable(QStringLiteral("%1 dashed, %2 clear").arg(dashed).arg(clear)));
        QVERIFY(IsWhite(image.pixel(device.left() + 8, device.top() + 8)));
        QVERIFY(!IsMark(image.pixel(device.left() - 1, device.center().y())));
    }
    const QPoint centre = m_view->viewportTransform().map(midpoint).toPoint();
    QVERIFY(near(image.pixel(centre), AlgorithmOverlay::MIDPOINT_COLOR));
    QVERIFY(near(image.pixel(centre + QPoint(4, 4)), AlgorithmOverlay::MIDPOINT_COLOR));
    QVERIFY(IsWhite(image.pixel(centre + QPoint(0, 8))) || near(image.pixel(centre + QPoint(0, 8)), AlgorithmOverlay::CHOSEN_COLOR)
            || near(image.pixel(centre + QPoint(0, 8)), AlgorithmOverlay::OTHER_COLOR));

    m_view->SetStepCandidates(std::nullopt);
    QVERIFY(IsWhite(Grab().pixel(centre + QPoint(4, 4))));
}

// While revealing, the objects are hidden and each revealed point is a red
// dot of at least 3 device pixels; ending the reveal brings the objects back.
void VectorImageViewTest::revealShowsOnlyTheRevealedPoints()
{
    const std::int32_t line = m_view->AddNewObject();
    m_view->SetObjKind(line, VectorObjectKind::Polyline);
    m_view->SetObjPenColor(line, 255);
    m_view->SetObjPenWidth(line, 4);
    const TPoint ends[] = {{10, 10}, {100, 10}};
    m_view->SetObjPolylinePoints(line, ends, 1);
    QVERIFY(IsRed(Grab().pixel(50, 10)));

    m_view->SetRevealing(true);
    QVERIFY(IsWhite(Grab().pixel(50, 10)));
    const TPoint revealed[] = {{200, 100}, {220, 100}};
    m_view->AddRevealed(revealed, 2);
    QCOMPARE(m_view->Revealed(), std::vector<TPoint>(std::begin(revealed), std::end(revealed)));
    const QImage image = Grab();
    for (const QPoint offset : {QPoint(-1, -1), QPoint(0, 0), QPoint(1, 1)})
        QVERIFY(IsRed(image.pixel(QPoint(200, 100) + offset)));
    QVERIFY(IsWhite(image.pixel(203, 100)));

    m_view->SetRevealing(false);
    QVERIFY(m_view->Revealed().empty());
    QVERIFY(IsRed(Grab().pixel(50, 10)));
    QVERIFY(IsWhite(Grab().pixel(200, 100)));
}

// The zoom hint is shown in the top-left corner of the visible area and stays
// there while the picture scrolls under it.
void VectorImageViewTest::zoomHintStaysInTheVisibleCorner_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("scrolled down by 300") << QPoint(0, 300);
    QTest::newRow("scrolled right by 500") << QPoint(500, 0);
    QTest::newRow("scrolled left and up by 200") << QPoint(-200, -200);
}

void VectorImageViewTest::zoomHintStaysInTheVisibleCorner()
{
    QFETCH(QPoint, scroll);
    m_view->SetZoom(4, QPointF(400, 300));
    auto* hint = m_view->findChild<QLabel*>();
    QVERIFY(hint != nullptr && hint->isVisible());
    const auto corner = [&] { return hint->mapTo(m_view.get(), QPoint(0, 0)) - m_view->viewport()->mapTo(m_view.get(), QPoint(0, 0)); };
    const QPoint before = corner();
    QCOMPARE(before, QPoint(8, 8));
    QScrollBar* h = m_view->horizontalScrollBar();
    QScrollBar* v = m_view->verticalScrollBar();
    const QPoint from(h->value(), v->value());
    h->setValue(h->value() + scroll.x());
    v->setValue(v->value() + scroll.y());
    QCOMPARE(QPoint(h->value(), v->value()), from + scroll); // it did scroll
    QCOMPARE(corner(), before);
    QVERIFY(hint->isVisible());
}

// Shift with the wheel, or a sideways wheel, scrolls sideways and keeps the
// zoom; the wheel alone still zooms.
void VectorImageViewTest::shiftWheelScrollsSideways_data()
{
    QTest::addColumn<int>("delta");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<int>("direction"); // of the horizontal scroll value
    QTest::newRow("Shift, wheel toward the user scrolls right") << -120 << QPoint() << 1;
    QTest::newRow("Shift, wheel away from the user scrolls left") << 120 << QPoint() << -1;
    QTest::newRow("Shift, turned sideways by the platform") << 0 << QPoint(-120, 0) << 1;
    QTest::newRow("Shift, half a notch of a fine wheel") << -60 << QPoint() << 1;
}

void VectorImageViewTest::shiftWheelScrollsSideways()
{
    QFETCH(int, delta);
    QFETCH(QPoint, angle);
    QFETCH(int, direction);
    m_view->SetZoom(4, QPointF(400, 300));
    QScrollBar* h = m_view->horizontalScrollBar();
    QScrollBar* v = m_view->verticalScrollBar();
    const int left = h->value();
    const int top = v->value();
    Wheel(m_view->viewport(), QPoint(300, 200), delta, Qt::ShiftModifier, angle);
    QCOMPARE(m_view->Zoom(), 4.0);
    QCOMPARE(v->value(), top);
    QVERIFY2((h->value() - left) * direction > 0, qPrintable(QStringLiteral("%1 to %2").arg(left).arg(h->value())));
    Wheel(m_view->viewport(), QPoint(300, 200), 120);
    QCOMPARE(m_view->Zoom(), ZoomLadder::StepUp(4.0));
}

// With the focus the view shows a dotted frame one device pixel inside its
// edge, also after scrolling (which moves the pixels drawn), and nowhere
// else; without it, none. The window's own pixels are read, not a fresh
// rendering, so that what scrolling left behind shows.
void VectorImageViewTest::focusFrameRunsInsideTheEdge_data()
{
    QTest::addColumn<QPoint>("scroll");
    QTest::newRow("not scrolled") << QPoint();
    QTest::newRow("scrolled down by 37") << QPoint(0, 37);
    QTest::newRow("scrolled right by 23") << QPoint(23, 0);
    QTest::newRow("scrolled up and left by 30") << QPoint(-30, -30);
}

void VectorImageViewTest::focusFrameRunsInsideTheEdge()
{
    QFETCH(QPoint, scroll);
    m_view->SetZoom(2, QPointF(400, 300));
    // The zoom hint hidden: while a widget overlaps the viewport, Qt repaints
    // all of it on a scroll instead of moving its pixels.
    m_view->findChild<QLabel*>()->hide();
    m_view->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_view.get()));
    m_view->setFocus();
    QTRY_VERIFY(m_view->hasFocus());
    QWidget* viewport = m_view->viewport();
    const auto window = [&] {
        // Only what is pending is painted; the rest stays as it was.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        const QRect area(viewport->mapTo(m_view.get(), QPoint(0, 0)), viewport->size());
        return m_view->screen()->grabWindow(m_view->winId(), area.x(), area.y(), area.width(), area.height()).toImage();
    };
    const auto rowMarked = [&](const QImage& image, int y) {
        int count = 0;
        for (int x = 0; x < image.width(); ++x)
            count += IsFocusFrame(image.pixel(x, y), *m_view) ? 1 : 0;
        return count > image.width() / 4;
    };
    const auto columnMarked = [&](const QImage& image, int x) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += IsFocusFrame(image.pixel(x, y), *m_view) ? 1 : 0;
        return count > image.height() / 4;
    };
    window();
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() + scroll.x());
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() + scroll.y());
    const QImage focused = window();
    QCOMPARE(focused.size(), viewport->size());
    const int w = focused.width();
    const int hgt = focused.height();
    QVERIFY(rowMarked(focused, 0) && rowMarked(focused, hgt - 1));
    QVERIFY(columnMarked(focused, 0) && columnMarked(focused, w - 1));
    for (int y = 1; y < hgt - 1; ++y)
        QVERIFY2(!rowMarked(focused, y), qPrintable(QStringLiteral("row %1").arg(y)));
    for (int x = 1; x < w - 1; ++x)
        QVERIFY2(!columnMarked(focused, x), qPrintable(QStringLiteral("column %1").arg(x)));

    m_view->clearFocus();
    const QImage unfocused = window();
    QVERIFY(!rowMarked(unfocused, 0) && !rowMarked(unfocused, hgt - 1));
    QVERIFY(!columnMarked(unfocused, 0) && !columnMarked(unfocused, w - 1));
}

// A reported press, held and moved near or past an edge, scrolls toward that
// edge and reports the pointer again as a move, so that the drag follows;
// the release stops it. A move without a press, or inside, scrolls nothing.
void VectorImageViewTest::dragNearAnEdgeScrolls_data()
{
    QTest::addColumn<QPoint>("to");       // relative to the viewport's size: -1 left/top, 0 inside, 1 right/bottom
    QTest::addColumn<int>("offset");      // pixels past (positive) or short of the edge
    QTest::addColumn<bool>("pressed");
    QTest::newRow("past the right edge") << QPoint(1, 0) << 40 << true;
    QTest::newRow("past the top edge") << QPoint(0, -1) << 5 << true;
    QTest::newRow("within the zone at the left edge") << QPoint(-1, 0) << -6 << true;
    QTest::newRow("past the bottom-right corner") << QPoint(1, 1) << 100 << true;
    QTest::newRow("hovering past the right edge") << QPoint(1, 0) << 40 << false;
    QTest::newRow("held well inside") << QPoint(0, 0) << 0 << true;
}

void VectorImageViewTest::dragNearAnEdgeScrolls()
{
    QFETCH(QPoint, to);
    QFETCH(int, offset);
    QFETCH(bool, pressed);
    m_view->SetZoom(4, QPointF(400, 300));
    QWidget* viewport = m_view->viewport();
    QScrollBar* h = m_view->horizontalScrollBar();
    QScrollBar* v = m_view->verticalScrollBar();
    h->setValue((h->minimum() + h->maximum()) / 2);
    v->setValue((v->minimum() + v->maximum()) / 2);
    const QPoint from(h->value(), v->value());
    std::vector<QPoint> moves;
    connect(m_view.get(), &VectorImageView::MouseMove, this,
            [&moves](QObject*, Qt::MouseButtons, Qt::KeyboardModifiers, int x, int y) { moves.emplace_back(x, y); });
    const QPoint centre = viewport->rect().center();
    const auto along = [&](int direction, int low, int high, int middle) {
        if (direction < 0)
            return low - offset;
        if (direction > 0)
            return high + offset;
        return middle;
    };
    const QPoint target(along(to.x(), 0, viewport->width() - 1, centre.x()),
                        along(to.y(), 0, viewport->height() - 1, centre.y()));
    if (pressed)
        QTest::mousePress(viewport, Qt::LeftButton, {}, centre);
    QMouseEvent move(QEvent::MouseMove, QPointF(target), QPointF(viewport->mapToGlobal(target)), Qt::NoButton,
                     pressed ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &move);
    const bool scrolls = pressed && !to.isNull();
    QCOMPARE(m_view->AutoScrolling(), scrolls);
    if (scrolls) {
        QTRY_VERIFY(QPoint(h->value(), v->value()) != from);
        const QPoint moved = QPoint(h->value(), v->value()) - from;
        QVERIFY(moved.x() * to.x() > 0 || (to.x() == 0 && moved.x() == 0));
        QVERIFY(moved.y() * to.y() > 0 || (to.y() == 0 && moved.y() == 0));
        // The real move and at least one reported by the view, at the pointer.
        QVERIFY(moves.size() >= 2);
        QCOMPARE(moves.back(), target);
    }
    if (pressed)
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, target);
    QVERIFY(!m_view->AutoScrolling());
    if (!scrolls)
        QCOMPARE(QPoint(h->value(), v->value()), from);
}

void VectorImageViewTest::autoScrollGrowsWithTheDistance()
{
    QCOMPARE(VectorImageView::AutoScrollStep(0), 0);
    QVERIFY(VectorImageView::AutoScrollStep(1) >= 1);
    int previous = 0;
    for (int depth = 1; depth < 400; ++depth) {
        QVERIFY(VectorImageView::AutoScrollStep(depth) >= previous);
        previous = VectorImageView::AutoScrollStep(depth);
    }
    QVERIFY(VectorImageView::AutoScrollStep(200) > VectorImageView::AutoScrollStep(20));
}

// A closed outline whose vertices run along a line and back (as a drag one
// pixel wide gives): its stroke turns at each end, and must not pass the end
// vertex by more than half the pen's width (mitred joins reached 7 pixels
// beyond with the 4-pixel pen), in the image render and on screen.
void VectorImageViewTest::strokeStopsWithinHalfThePenPastTheVertices_data()
{
    QTest::addColumn<double>("zoom"); // 0: the image at actual size
    QTest::addColumn<bool>("pixelView");
    QTest::newRow("image at actual size") << 0.0 << true;
    QTest::newRow("on screen at 1x") << 1.0 << true;
    QTest::newRow("on screen at 2x") << 2.0 << false;
    QTest::newRow("on screen at 1/4x, one device pixel") << 0.25 << true;
    QTest::newRow("pixel view at 8x, 2 device pixels") << 8.0 << true;
    QTest::newRow("at 8x without the pixel view") << 8.0 << false;
}

void VectorImageViewTest::strokeStopsWithinHalfThePenPastTheVertices()
{
    QFETCH(double, zoom);
    QFETCH(bool, pixelView);
    const TPoint points[] = {{500, 200}, {500, 300}, {500, 200}};
    const std::int32_t handle = m_view->AddNewObject();
    m_view->SetObjKind(handle, VectorObjectKind::Polyline);
    m_view->SetObjPenColor(handle, 255);
    m_view->SetObjPenWidth(handle, 4);
    m_view->SetObjPolylineClosed(handle, true);
    m_view->SetObjPolylinePoints(handle, points, 2);
    m_view->SetPixelView(pixelView);
    m_view->clearFocus(); // no focus frame in the picture

    QImage image;
    QTransform toDevice;
    double halfPen = 2; // device pixels
    if (zoom == 0) {
        image = m_view->RenderActualSize();
    } else {
        m_view->SetZoom(zoom, QPointF(0, 0));
        m_view->centerOn(500.5, 200.5); // the top end in the middle of the view
        toDevice = m_view->viewportTransform();
        image = Grab();
        halfPen = pixelView && zoom >= 8 ? 1 : std::max(0.5, 2 * zoom);
    }
    const QPointF top = toDevice.map(QPointF(500.5, 200.5));
    const QPointF bottom = toDevice.map(QPointF(500.5, 300.5));
    // One device pixel more for the smoothing of the edge.
    const double reach = halfPen + 1;
    int red = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = std::max(0, static_cast<int>(top.x()) - 40); x < std::min(image.width(), static_cast<int>(top.x()) + 40); ++x) {
            const QRgb c = image.pixel(x, y);
            if (qRed(c) <= qGreen(c) + 30)
                continue;
            ++red;
            const double centre = y + 0.5;
            QVERIFY2(centre >= top.y() - reach && centre <= bottom.y() + reach,
                     qPrintable(QStringLiteral("red at (%1, %2), the line runs from y %3 to %4").arg(x).arg(y).arg(top.y()).arg(bottom.y())));
        }
    }
    QVERIFY(red > 0);
}

// The image at actual size is painted from the part of each outline that
// meets the canvas; it must equal, pixel for pixel, the scene rendered whole
// with every vertex (as it was rendered before), for outlines inside the
// canvas and for ones crossing or surrounding its edges.
void VectorImageViewTest::imageRenderMatchesTheWholeSceneRender_data()
{
    QTest::addColumn<QRect>("box");    // the ellipse's bounding box
    QTest::addColumn<int>("vertices");
    QTest::addColumn<double>("width");
    QTest::newRow("inside the canvas, 4-pixel pen") << QRect(100, 100, 600, 400) << 720 << 4.0;
    QTest::newRow("inside, one pixel from the edges") << QRect(1, 1, 1021, 765) << 2000 << 4.0;
    QTest::newRow("crossing the left edge") << QRect(-300, 200, 500, 300) << 900 << 4.0;
    QTest::newRow("crossing the bottom-right corner") << QRect(800, 600, 500, 400) << 900 << 4.0;
    QTest::newRow("crossing every edge") << QRect(-100, -100, 1224, 968) << 3000 << 4.0;
    QTest::newRow("around the canvas, never in it") << QRect(-2000, -2000, 5024, 4768) << 4000 << 4.0;
    QTest::newRow("crossing the top edge, 1-pixel pen") << QRect(200, -150, 400, 300) << 600 << 1.0;
    QTest::newRow("crossing the right edge, 9-pixel pen") << QRect(900, 100, 400, 500) << 600 << 9.0;
    QTest::newRow("a thin one crossing the top and bottom") << QRect(500, -200, 1, 1200) << 400 << 4.0;
    QTest::newRow("two million pixels across, crossing the canvas") << QRect(512, 384 - 1000000, 2000000, 2000000)
                                                                   << 200000 << 4.0;
}

void VectorImageViewTest::imageRenderMatchesTheWholeSceneRender()
{
    QFETCH(QRect, box);
    QFETCH(int, vertices);
    QFETCH(double, width);
    std::vector<TPoint> points;
    for (int i = 0; i < vertices; ++i) {
        const double t = i * 2 * std::numbers::pi / vertices;
        const QPointF centre = QRectF(box).center();
        points.push_back({static_cast<std::int32_t>(std::lround(centre.x() + box.width() / 2.0 * std::cos(t))),
                          static_cast<std::int32_t>(std::lround(centre.y() + box.height() / 2.0 * std::sin(t)))});
    }
    const std::int32_t handle = m_view->AddNewObject();
    m_view->SetObjKind(handle, VectorObjectKind::Polyline);
    m_view->SetObjPenColor(handle, 255);
    m_view->SetObjPenWidth(handle, width);
    m_view->SetObjPolylineClosed(handle, true);
    m_view->SetObjPolylinePoints(handle, points.data(), vertices - 1);

    QImage whole = m_view->Bitmap().convertToFormat(QImage::Format_RGB32);
    {
        QPainter painter(&whole);
        const QRectF all(QPointF(0, 0), QSizeF(whole.size()));
        m_view->scene()->render(&painter, all, all);
    }
    const QImage clipped = m_view->RenderActualSize();
    QCOMPARE(clipped.size(), whole.size());
    QCOMPARE(clipped.format(), whole.format());
    int differing = 0;
    QPoint first(-1, -1);
    for (int y = 0; y < whole.height(); ++y)
        for (int x = 0; x < whole.width(); ++x)
            if (clipped.pixel(x, y) != whole.pixel(x, y) && differing++ == 0)
                first = QPoint(x, y);
    QVERIFY2(differing == 0, qPrintable(QStringLiteral("%1 pixels differ, the first at (%2, %3)")
                                            .arg(differing).arg(first.x()).arg(first.y())));
}

// A million vertices on an outline two million pixels across that crosses
// the canvas: the image's peak memory follows the canvas, not the outline
// (stroked whole, it rose by about 280 MB).
void VectorImageViewTest::imageRenderOfAHugeOutlineTakesLittleMemory()
{
    const auto statusKiB = [](const std::string& field) {
        std::ifstream status("/proc/self/status");
        std::string key;
        long value = -1;
        while (status >> key) {
            if (key == field + ":") {
                status >> value;
                break;
            }
            status.ignore(1 << 12, '\n');
        }
        return value;
    };
    constexpr int vertices = 1'000'000;
    constexpr double radius = 1'000'000;
    std::vector<TPoint> points;
    points.reserve(vertices);
    for (int i = 0; i < vertices; ++i) {
        const double t = i * 2 * std::numbers::pi / vertices;
        points.push_back({static_cast<std::int32_t>(std::lround(512 + radius + radius * std::cos(t))),
                          static_cast<std::int32_t>(std::lround(384 + radius * std::sin(t)))});
    }
    const std::int32_t handle = m_view->AddNewObject();
    m_view->SetObjKind(handle, VectorObjectKind::Polyline);
    m_view->SetObjPenColor(handle, 255);
    m_view->SetObjPenWidth(handle, 4);
    m_view->SetObjPolylineClosed(handle, true);
    m_view->SetObjPolylinePoints(handle, points.data(), vertices - 1);
    points = {};

    // Writing 5 to clear_refs starts a new peak at the present size.
    {
        std::ofstream reset("/proc/self/clear_refs");
        if (!(reset << "5") || !reset.flush())
            QSKIP("the peak resident size cannot be reset here");
    }
    const long before = statusKiB("VmRSS");
    const QImage image = m_view->RenderActualSize();
    const long rise = statusKiB("VmHWM") - before;
    QVERIFY(before > 0);
    QVERIFY(IsRed(image.pixel(513, 384))); // the outline's leftmost point
    QVERIFY2(rise < 50 * 1024, qPrintable(QStringLiteral("peak rose by %1 KiB").arg(rise)));
}

QTEST_MAIN(VectorImageViewTest)
#include "VectorImageViewTest.moc"
