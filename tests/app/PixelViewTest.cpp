#include "GuardedApplication.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <span>
#include <vector>
#include <memory>

Q_DECLARE_METATYPE(TRect)

// The pixel view and the ideal ellipse at 32x, and a one-spot outline.
namespace {

constexpr double kCellZoom = 32;

// The ideal ellipse's dark teal, also where smoothing mixed a little of the
// cells' light blue into it: darker than the cells and the grid, less blue
// than the markers, more green than red unlike the outline.
bool IsIdealLine(QRgb c)
{
    return qRed(c) < 110 && qGreen(c) < 180 && qBlue(c) < 210 && qGreen(c) > qRed(c) + 20;
}

} // namespace

class PixelViewTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void cellsAndMarkersAt32x_data();
    void cellsAndMarkersAt32x();
    void idealEllipseLiesWithinHalfAPixelOfTheCells_data();
    void idealEllipseLiesWithinHalfAPixelOfTheCells();
    void outlineOfOneSpotShowsAsADot_data();
    void outlineOfOneSpotShowsAsADot();
    void hoverNamesWhatIsUnderThePointer();

private:
    QWidget* Viewport() const { return form->PaintView->viewport(); }
    QImage Grab() const { return Viewport()->grab().toImage(); }
    // Bitmap pixel to client position at the current zoom and scroll: the
    // centre of the pixel.
    QPoint Client(TPoint p) const
    {
        const QPointF at = form->PaintView->viewportTransform().map(QPointF(p.x + 0.5, p.y + 0.5));
        return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
    }
    // Device pixel at (dx, dy) inside the square of bitmap pixel p.
    QRgb CellPixel(const QImage& image, TPoint p, int dx, int dy) const
    {
        const QPoint corner = form->PaintView->viewportTransform().map(QPointF(p.x, p.y)).toPoint();
        return image.pixel(corner + QPoint(dx, dy));
    }
    bool InView(TPoint p) const
    {
        const QRect square(form->PaintView->viewportTransform().map(QPointF(p.x, p.y)).toPoint(),
                           QSize(static_cast<int>(kCellZoom), static_cast<int>(kCellZoom)));
        return Viewport()->rect().contains(square);
    }
    void Drag(TPoint from, TPoint to);
    void DragAt32x(const TRect& rect, int position, int step);

    std::unique_ptr<TForm1> form;
};

void PixelViewTest::init()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void PixelViewTest::cleanup()
{
    form.reset();
}

void PixelViewTest::Drag(TPoint from, TPoint to)
{
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, Client(from));
    QTest::mouseMove(Viewport(), Client(to));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, Client(to));
}

void PixelViewTest::DragAt32x(const TRect& rect, int position, int step)
{
    form->editResolution->setValue(step);
    form->trackRotate->setSliderPosition(position);
    form->PaintView->SetZoom(kCellZoom, QPointF(0, 0));
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    QCOMPARE(form->document.rcDrag, rect);
}

void PixelViewTest::cellsAndMarkersAt32x_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("step");
    QTest::newRow("10x8 at angle 0, every 3rd point") << TRect{3, 3, 13, 11} << 0 << 3;
    QTest::newRow("12x10 turned by 30, every 2nd point") << TRect{3, 3, 15, 13} << 30 << 2;
}

// Each cell of ExportAll's points is filled (at least two of its four inner
// corners show the cell colour: the 2-pixel red line may cross two), no other
// pixel is, and
// every vertex of the outline carries a marker at its pixel's centre.
void PixelViewTest::cellsAndMarkersAt32x()
{
    QFETCH(TRect, rect);
    QFETCH(int, position);
    QFETCH(int, step);
    DragAt32x(rect, position, step);
    const Points cells = LibraryEveryPoint(rect, position);
    QVERIFY(form->PaintView->PixelCells() == cells);

    const QImage image = Grab();
    const QColor cellColor = PixelViewLayer::CELL_COLOR;
    const auto cellCorners = [&](TPoint p) {
        int n = 0;
        for (const QPoint d : {QPoint(4, 4), QPoint(27, 4), QPoint(4, 27), QPoint(27, 27)})
            n += QColor(CellPixel(image, p, d.x(), d.y())) == cellColor ? 1 : 0;
        return n;
    };
    int checked = 0;
    for (int y = -1; y < 20; ++y)
        for (int x = -1; x < 20; ++x) {
            const TPoint p{x, y};
            if (!InView(p))
                continue;
            const bool isCell = std::find(cells.begin(), cells.end(), p) != cells.end();
            const int corners = cellCorners(p);
            QVERIFY2(isCell ? corners >= 2 : corners == 0,
                     qPrintable(QStringLiteral("pixel %1,%2 %3 %4").arg(x).arg(y).arg(isCell).arg(corners)));
            checked += isCell ? 1 : 0;
        }
    // The points on the axes are stored twice; each cell counts once.
    Points distinct = cells;
    std::sort(distinct.begin(), distinct.end(), [](TPoint a, TPoint b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    QCOMPARE(checked, static_cast<int>(std::count_if(distinct.begin(), distinct.end(), [&](TPoint p) { return InView(p); })));
    QVERIFY(checked > 20);
    for (const TPoint& vertex : OutlineOf(*form))
        QCOMPARE(QColor(image.pixel(Client(vertex))), VectorObjectItem::MARKER_COLOR);

    // With the pixel view off the outline is the 4-pixel red line again.
    form->actPixelView.trigger();
    const QImage plain = Grab();
    QVERIFY(QColor(CellPixel(plain, cells.front(), 4, 4)) != cellColor);
    QVERIFY(IsRed(plain.pixel(Client(OutlineOf(*form).front()))));
}

void PixelViewTest::idealEllipseLiesWithinHalfAPixelOfTheCells_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::newRow("16x12, even sides") << TRect{1, 2, 17, 14};
    QTest::newRow("17x9 dragged left and up, odd sides") << TRect{17, 13, 0, 4};
}

// The midpoint rule picks, in each column (or row), the pixel whose centre
// is within half a pixel of the curve: the ideal ellipse crosses every cell.
void PixelViewTest::idealEllipseLiesWithinHalfAPixelOfTheCells()
{
    QFETCH(TRect, rect);
    form->actIdealEllipse.trigger();
    QVERIFY(form->PaintView->IdealEllipseShown());
    DragAt32x(rect, 0, 1);
    // Without the outline's line and markers, which cover the curve where
    // it runs through the pixel centres.
    form->PaintView->RemoveAllObjects();
    const QImage image = Grab();
    int checked = 0;
    for (const TPoint& cell : form->PaintView->PixelCells()) {
        if (!InView(cell))
            continue;
        bool crossed = false;
        for (int dy = 0; dy < 32 && !crossed; ++dy)
            for (int dx = 0; dx < 32 && !crossed; ++dx)
                crossed = IsIdealLine(CellPixel(image, cell, dx, dy));
        QVERIFY2(crossed, qPrintable(QStringLiteral("cell %1,%2").arg(cell.x).arg(cell.y)));
        ++checked;
    }
    QVERIFY(checked > 20);
}

void PixelViewTest::outlineOfOneSpotShowsAsADot_data()
{
    QTest::addColumn<QPoint>("size");
    QTest::addColumn<int>("step");
    QTest::newRow("1x1 at resolution 1") << QPoint(1, 1) << 1;
    QTest::newRow("1x1 at resolution 2") << QPoint(1, 1) << 2;
    QTest::newRow("2x1 at resolution 1") << QPoint(2, 1) << 1;
    QTest::newRow("2x1 at resolution 2") << QPoint(2, 1) << 2;
}

void PixelViewTest::outlineOfOneSpotShowsAsADot()
{
    QFETCH(QPoint, size);
    QFETCH(int, step);
    form->editResolution->setValue(step);
    Drag({100, 100}, {100 + size.x(), 100 + size.y()});
    const Points outline = OutlineOf(*form);
    QVERIFY(!outline.empty());
    const QImage image = Grab();
    for (const TPoint& p : outline)
        QVERIFY2(IsRed(image.pixel(p.x, p.y)), qPrintable(QStringLiteral("%1,%2").arg(p.x).arg(p.y)));
}

// From 8x the status bar names the points under the pointer (the axis
// pixel (0, 6) of the 8/6 ellipse is stored twice, by quadrants 0 and 1),
// the step that plotted them with its p while the Algorithm panel shows
// the record, and the distance while the Quality panel is shown.
void PixelViewTest::hoverNamesWhatIsUnderThePointer()
{
    form->panelAlgorithm->toggleViewAction()->trigger();
    form->editResolution->setValue(1);
    form->PaintView->SetZoom(kCellZoom, QPointF(0, 0));
    form->PaintView->centerOn(QPointF(108.5, 106.5));
    Drag({100, 100}, {116, 112});
    QCOMPARE(form->document.rcDrag, (TRect{100, 100, 116, 112}));
    const TPoint top{108, 100};
    QVERIFY(InView(top));
    QTest::mouseMove(Viewport(), Client(top));
    const std::span<const TPoint> all = form->document.Snapshot().all;
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < all.size(); ++i)
        if (all[i] == top)
            indices.push_back(i);
    QCOMPARE(indices, (std::vector<std::size_t>{10, 11}));
    const QString text = form->Readouts().InspectedText();
    QVERIFY2(text.startsWith(QStringLiteral("(108, 100): points 10, 11 of 44 · vertices 10, 11 of 44 · step 0")), qPrintable(text));
    QVERIFY2(text.endsWith(QStringLiteral("step 0, p = \u2212332")), qPrintable(text));

    form->panelQuality->toggleViewAction()->trigger();
    QTest::mouseMove(Viewport(), Client({109, 100}));
    QTest::mouseMove(Viewport(), Client(top));
    QVERIFY2(form->Readouts().InspectedText().endsWith(QStringLiteral(" · d = +0.000 px")),
             qPrintable(form->Readouts().InspectedText()));
    // A pixel of the ellipse's second step, and one off the outline.
    QTest::mouseMove(Viewport(), Client({109, 100}));
    QVERIFY2(form->Readouts().InspectedText().contains(QStringLiteral("step 1, p = \u2212224")),
             qPrintable(form->Readouts().InspectedText()));
    QTest::mouseMove(Viewport(), Client({108, 106}));
    QCOMPARE(form->Readouts().InspectedText(), QString());
    form->PaintView->SetZoom(4, QPointF(0, 0));
    QTest::mouseMove(Viewport(), Client(top));
    QCOMPARE(form->Readouts().InspectedText(), QString());
}

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    PixelViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PixelViewTest.moc"
