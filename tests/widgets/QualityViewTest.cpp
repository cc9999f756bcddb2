#include "Palette.h"
#include "PixelColours.h"
#include "VectorImageView.h"
#include "ViewTestSupport.h"

#include <QScrollBar>
#include <QtTest>

#include <limits>
#include <memory>
#include <vector>

// The view's quality layers rendered at 16x and 32x (and the marks that
// show at any zoom at 1x and 4x): the colours where shaded cells, break
// marks, repeat labels, compare frames and differing pixels belong, none
// where they do not, and each turned off by empty input.
namespace {

bool Near(QRgb c, const QColor& want, int tolerance = 2)
{
    return std::abs(qRed(c) - want.red()) <= tolerance && std::abs(qGreen(c) - want.green()) <= tolerance &&
        std::abs(qBlue(c) - want.blue()) <= tolerance;
}

bool IsDark(QRgb c)
{
    return qRed(c) < 90 && qGreen(c) < 90 && qBlue(c) < 90;
}

} // namespace

class QualityViewTest : public ViewFixture {
    Q_OBJECT

private slots:
    void shadedCellsTakeTheDistanceScale_data();
    void shadedCellsTakeTheDistanceScale();
    void legendIsShownOnlyWhileShading();
    void breakMarksCrossTheGap_data();
    void breakMarksCrossTheGap();
    void repeatsShowTheirCount_data();
    void repeatsShowTheirCount();
    void comparedRasterAndDifferencesAreFramed_data();
    void comparedRasterAndDifferencesAreFramed();
    void marksAtTheEndsOfThePlaneAreHarmless();

private:
    QRect Cell(const TPoint& p) const
    {
        return m_view->viewportTransform().mapRect(QRectF(p.x, p.y, 1, 1)).toRect();
    }
    QPoint Device(double x, double y) const
    {
        return m_view->viewportTransform().map(QPointF(x, y)).toPoint();
    }
};

void QualityViewTest::shadedCellsTakeTheDistanceScale_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("1600%") << 16.0;
    QTest::newRow("3200%") << 32.0;
}

// Each shaded cell is filled over its whole pixel by its distance's colour,
// whatever the sign; while shading is set the plain fill is not drawn; an
// empty shading brings the plain cells back.
void QualityViewTest::shadedCellsTakeTheDistanceScale()
{
    QFETCH(double, zoom);
    m_view->SetZoom(zoom, QPointF(0, 0));
    const std::vector<TPoint> cells{{5, 5}, {6, 5}, {7, 5}, {8, 5}};
    m_view->SetPixelCells(cells.data(), static_cast<std::int32_t>(cells.size()));
    // Many cells out of view, so that the row index has something to skip.
    std::vector<ShadedCell> shading{{{5, 5}, 0}, {{6, 5}, -1.5}, {{7, 5}, 0.6}};
    for (std::int32_t y = 200; y < 400; ++y)
        for (std::int32_t x = 500; x < 700; ++x)
            shading.push_back({{x, y}, 1.0});
    m_view->SetDistanceShading(shading);
    QImage image = Grab();
    for (const ShadedCell& c : std::vector<ShadedCell>(shading.begin(), shading.begin() + 3)) {
        const QRect r = Cell(c.pixel);
        for (const QPoint p : {r.topLeft() + QPoint(1, 1), r.center(), r.bottomRight() - QPoint(1, 1)})
            QVERIFY2(Near(image.pixel(p), Palette::DistanceColor(c.distance), 0),
                     qPrintable(QString::number(image.pixel(p), 16)));
    }
    QVERIFY(Near(image.pixel(Cell({6, 5}).center()), Palette::DISTANCE_FAR_COLOR, 0));
    QVERIFY(IsWhite(image.pixel(Cell({8, 5}).center())));
    QVERIFY(IsWhite(image.pixel(Cell({5, 6}).center())));

    m_view->SetDistanceShading({});
    image = Grab();
    QVERIFY(Near(image.pixel(Cell({5, 5}).center()), Palette::CELL, 0));
    QVERIFY(Near(image.pixel(Cell({8, 5}).center()), Palette::CELL, 0));
}

// The legend sits in the viewport's bottom-left corner, in view after a
// scroll, and is gone when the shading is emptied.
void QualityViewTest::legendIsShownOnlyWhileShading()
{
    m_view->SetZoom(16, QPointF(0, 0));
    QVERIFY(m_view->DistanceLegendArea().isEmpty());
    const QRect corner(QPoint(0, m_view->viewport()->height() - 60), QSize(200, 60));
    const auto scaleColumns = [&] {
        const QImage image = Grab();
        int near = 0;
        int far = 0;
        for (int y = corner.top(); y <= corner.bottom(); ++y)
            for (int x = corner.left(); x <= corner.right(); ++x) {
                near += Near(image.pixel(x, y), Palette::DISTANCE_NEAR_COLOR, 3) ? 1 : 0;
                far += Near(image.pixel(x, y), Palette::DISTANCE_FAR_COLOR, 3) ? 1 : 0;
            }
        return std::pair(near, far);
    };
    QCOMPARE(scaleColumns(), std::pair(0, 0));
    m_view->SetDistanceShading({{{5, 5}, 0.2}});
    const QRect legend = m_view->DistanceLegendArea();
    QVERIFY(!legend.isEmpty());
    QVERIFY(corner.contains(legend));
    auto [near, far] = scaleColumns();
    QVERIFY(near > 10 && far > 10);
    // A scroll carries the picture, not the legend.
    m_view->verticalScrollBar()->setValue(m_view->verticalScrollBar()->value() + 40);
    m_view->horizontalScrollBar()->setValue(m_view->horizontalScrollBar()->value() + 30);
    QCOMPARE(m_view->DistanceLegendArea(), legend);
    std::tie(near, far) = scaleColumns();
    QVERIFY(near > 10 && far > 10);

    m_view->SetDistanceShading({});
    QVERIFY(m_view->DistanceLegendArea().isEmpty());
    QCOMPARE(scaleColumns(), std::pair(0, 0));
}

void QualityViewTest::breakMarksCrossTheGap_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("100%") << 1.0;
    QTest::newRow("400%") << 4.0;
    QTest::newRow("1600%") << 16.0;
    QTest::newRow("3200%") << 32.0;
}

// An X at the midpoint of the two pixels' centres: dark there and along its
// diagonals, clear at the two pixels' centres (from 16x, where they are
// apart) and beside it; gone when the list is emptied.
void QualityViewTest::breakMarksCrossTheGap()
{
    QFETCH(double, zoom);
    m_view->SetZoom(zoom, QPointF(0, 0));
    const QImage before = Grab();
    const TBreak gap{{5, 5}, {7, 6}};
    m_view->SetJoinMarks({gap}, {});
    const QPoint middle = Device(6.5, 6);
    const double arm = std::max(QualityLayer::BREAK_ARM, zoom * 0.2);
    QImage image = Grab();
    // Marked: dark where there was none; clear: as before.
    const auto marked = [&](QPoint p) { return IsDark(image.pixel(p)) && !IsDark(before.pixel(p)); };
    const auto clear = [&](QPoint p) { return image.pixel(p) == before.pixel(p); };
    QVERIFY2(marked(middle), qPrintable(QString::number(image.pixel(middle), 16)));
    const int along = static_cast<int>(std::lround(arm * 0.6));
    for (const QPoint diagonal : {QPoint(along, along), QPoint(-along, along), QPoint(along, -along)})
        QVERIFY(marked(middle + diagonal) || marked(middle + diagonal + QPoint(0, -1)));
    QVERIFY(clear(middle + QPoint(0, static_cast<int>(arm) + 2)));
    QVERIFY(clear(middle + QPoint(static_cast<int>(arm) + 3, 0)));
    QVERIFY(clear(Device(5.5, 5.5)) || zoom < 8);
    QVERIFY(clear(Device(7.5, 6.5)) || zoom < 8);
    m_view->SetJoinMarks({}, {});
    image = Grab();
    QVERIFY(clear(middle));
}

void QualityViewTest::repeatsShowTheirCount_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("labelled");
    QTest::newRow("400%, a square") << 4.0 << false;
    QTest::newRow("1600%, a label") << 16.0 << true;
    QTest::newRow("3200%, a label") << 32.0 << true;
}

// From 8x the count is written in the cell's upper left, clear of its centre
// (where the polyline's vertex and marker are); below, a small square
// frames the pixel's centre. The cell's lower right stays clear.
void QualityViewTest::repeatsShowTheirCount()
{
    QFETCH(double, zoom);
    QFETCH(bool, labelled);
    m_view->SetZoom(zoom, QPointF(0, 0));
    const TPoint pixel{12, 9};
    m_view->SetJoinMarks({}, {{pixel, 3}});
    const QRect cell = Cell(pixel);
    const auto darkIn = [](const QImage& image, const QRect& area) {
        int dark = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                dark += IsDark(image.pixel(x, y)) ? 1 : 0;
        return dark;
    };
    QImage image = Grab();
    if (labelled) {
        const QRect upperLeft(cell.topLeft(), cell.size() / 2);
        const QRect lowerRight(cell.center() + QPoint(2, 2), cell.bottomRight());
        QVERIFY2(darkIn(image, upperLeft) >= 4, qPrintable(QString::number(darkIn(image, upperLeft))));
        QCOMPARE(darkIn(image, lowerRight), 0);
        QVERIFY(!IsDark(image.pixel(cell.center() + QPoint(1, 1))));
    } else {
        const QPoint centre = Device(pixel.x + 0.5, pixel.y + 0.5);
        const int half = static_cast<int>(QualityLayer::REPEAT_SYMBOL / 2);
        QVERIFY(IsDark(image.pixel(centre + QPoint(half, 0))) || IsDark(image.pixel(centre + QPoint(half + 1, 0))));
        QVERIFY(IsWhite(image.pixel(centre + QPoint(half + 4, 0))));
    }
    m_view->SetJoinMarks({}, {});
    image = Grab();
    QCOMPARE(darkIn(image, cell.adjusted(-8, -8, 8, 8)), 0);
}

void QualityViewTest::comparedRasterAndDifferencesAreFramed_data()
{
    QTest::addColumn<double>("zoom");
    QTest::newRow("1600%") << 16.0;
    QTest::newRow("3200%") << 32.0;
}

// Along the middle row of each cell: a pixel in both rasters shows its cell
// colour at the edge and the compare frame inside on both sides; a pixel of
// the first only has the highlight at its edges and no compare frame; a
// pixel of the second only has both, with white in the middle.
void QualityViewTest::comparedRasterAndDifferencesAreFramed()
{
    QFETCH(double, zoom);
    m_view->SetZoom(zoom, QPointF(0, 0));
    const std::vector<TPoint> first{{10, 10}, {11, 10}};
    m_view->SetPixelCells(first.data(), 2);
    m_view->SetCompareCells({{10, 10}, {12, 10}}, {{11, 10}, {12, 10}});
    const auto runs = [](const QImage& image, const QRect& cell, const QColor& colour) {
        int count = 0;
        bool in = false;
        const int y = cell.center().y();
        for (int x = cell.left(); x <= cell.right(); ++x) {
            const bool now = Near(image.pixel(x, y), colour, 0);
            count += now && !in ? 1 : 0;
            in = now;
        }
        return count;
    };
    QImage image = Grab();
    const QRect both = Cell({10, 10});
    const QRect firstOnly = Cell({11, 10});
    const QRect secondOnly = Cell({12, 10});
    QCOMPARE(runs(image, both, Palette::COMPARE), 2);
    QCOMPARE(runs(image, both, Palette::DIFFERENCE), 0);
    QVERIFY(Near(image.pixel(both.left() + 1, both.center().y()), Palette::CELL, 0));
    QVERIFY(Near(image.pixel(both.center()), Palette::CELL, 0));
    QCOMPARE(runs(image, firstOnly, Palette::COMPARE), 0);
    QVERIFY(Near(image.pixel(firstOnly.left() + 1, firstOnly.center().y()), Palette::DIFFERENCE, 0));
    QVERIFY(Near(image.pixel(firstOnly.right() - 1, firstOnly.center().y()), Palette::DIFFERENCE, 0));
    QVERIFY(Near(image.pixel(firstOnly.center()), Palette::CELL, 0));
    QCOMPARE(runs(image, secondOnly, Palette::COMPARE), 2);
    QVERIFY(Near(image.pixel(secondOnly.left() + 1, secondOnly.center().y()), Palette::DIFFERENCE, 0));
    QVERIFY(IsWhite(image.pixel(secondOnly.center())));
    // The frame lies along the cell's edges, top and bottom too.
    QVERIFY(Near(image.pixel(firstOnly.center().x(), firstOnly.top() + 1), Palette::DIFFERENCE, 0));
    QVERIFY(Near(image.pixel(firstOnly.center().x(), firstOnly.bottom() - 1), Palette::DIFFERENCE, 0));
    QVERIFY(IsWhite(image.pixel(Cell({13, 10}).center())));

    m_view->SetCompareCells({}, {});
    image = Grab();
    for (const QRect& cell : {both, firstOnly, secondOnly}) {
        QCOMPARE(runs(image, cell, Palette::COMPARE), 0);
        QCOMPARE(runs(image, cell, Palette::DIFFERENCE), 0);
    }
}

// Pixels at the ends of the int32 plane: their marks lie far outside the
// view, and painting skips them without overflow.
void QualityViewTest::marksAtTheEndsOfThePlaneAreHarmless()
{
    constexpr std::int32_t low = std::numeric_limits<std::int32_t>::min();
    constexpr std::int32_t high = std::numeric_limits<std::int32_t>::max();
    m_view->SetZoom(32, QPointF(0, 0));
    m_view->SetJoinMarks({{{low, low}, {high, high}}, {{high, high}, {low, low}}, {{10, 10}, {12, 10}}},
                         {{{low, high}, 2}, {{high, low}, 5}});
    m_view->SetCompareCells({{low, low}, {high, high}}, {{high, low}});
    m_view->SetDistanceShading({{{low, low}, 1}, {{high, high}, 0}});
    const QImage image = Grab();
    QVERIFY(IsDark(image.pixel(Device(11.5, 10.5))));
    QVERIFY(IsWhite(image.pixel(Device(15.5, 10.5))));
}

QTEST_MAIN(QualityViewTest)
#include "QualityViewTest.moc"
