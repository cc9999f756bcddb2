#include "GuardedApplication.h"
#include "Unit1.h"
#include "WindowPlacement.h"
#include "WindowTestSupport.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(TRect)

// The window as a teaching tool: the pixel view and the ideal ellipse at
// 32x, the status bar's numbers, menus and keys, and the window faults
// mended alongside (a double-click's press, a one-spot outline, the first
// size on a small screen and the minimum size).
namespace {

constexpr double kCellZoom = 32;

bool IsGreenish(QRgb c)
{
    return qGreen(c) > qRed(c) + 40 && qGreen(c) > qBlue(c) + 20;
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
    void readouts_data();
    void readouts();
    void menusAndKeys();
    void everyPressStartsADragAlsoADoubleClick();
    void spaceHeldOverTheTrackBarPansTheCanvas();
    void spaceReleasedInAnotherWindowIsForgotten_data();
    void spaceReleasedInAnotherWindowIsForgotten();
    void outlineOfOneSpotShowsAsADot_data();
    void outlineOfOneSpotShowsAsADot();
    void fittedGeometry_data();
    void fittedGeometry();
    void windowOpensWithinTheScreen();
    void minimumSizeKeepsThePanelWhole();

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
    const QImage image = Grab();
    int checked = 0;
    for (const TPoint& cell : form->PaintView->PixelCells()) {
        if (!InView(cell))
            continue;
        bool crossed = false;
        for (int dy = 0; dy < 32 && !crossed; ++dy)
            for (int dx = 0; dx < 32 && !crossed; ++dx)
                crossed = IsGreenish(CellPixel(image, cell, dx, dy));
        QVERIFY2(crossed, qPrintable(QStringLiteral("cell %1,%2").arg(cell.x).arg(cell.y)));
        ++checked;
    }
    QVERIFY(checked > 20);
}

void PixelViewTest::readouts_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<TPoint>("centre");
    QTest::addColumn<int>("rx");
    QTest::addColumn<int>("ry");
    QTest::newRow("200x100 down-right") << 0 << TRect{100, 100, 300, 200} << TPoint{200, 150} << 100 << 50;
    QTest::newRow("200x100 upward") << 0 << TRect{100, 200, 300, 100} << TPoint{200, 150} << 100 << 50;
    QTest::newRow("201x100 left-down, turned by 30") << 30 << TRect{301, 100, 100, 200} << TPoint{200, 150} << 101
                                                     << 50;
}

void PixelViewTest::readouts()
{
    QFETCH(int, position);
    QFETCH(TRect, rect);
    QFETCH(TPoint, centre);
    QFETCH(int, rx);
    QFETCH(int, ry);
    form->trackRotate->setSliderPosition(position);
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    const StatusReadouts::Values& shown = form->Readouts().Shown();
    QVERIFY2(shown.cursor == (TPoint{rect.Right, rect.Bottom}), qPrintable(QStringLiteral("%1 %2").arg(shown.cursor ? shown.cursor->x : -999).arg(shown.cursor ? shown.cursor->y : -999)));
    QVERIFY(shown.rectangle == rect);
    QCOMPARE(shown.angle, position);
    QCOMPARE(shown.zoom, 1.0);
    QVERIFY(shown.ellipse.has_value());
    const StatusReadouts::Ellipse expected{centre, rx, ry, static_cast<std::int32_t>(LibraryEveryPoint(rect, position).size()),
                                           static_cast<std::int32_t>(OutlineOf(*form).size())};
    QVERIFY(*shown.ellipse == expected);
    // The texts in the status bar are made from these numbers.
    QStringList texts;
    for (const QLabel* label : form->statusBar()->findChildren<QLabel*>())
        texts << label->text();
    QVERIFY(texts.contains(StatusReadouts::RectangleText(rect)));
    QVERIFY(texts.contains(StatusReadouts::CountsText(expected)));
    // A new press clears the ellipse's numbers until the next outline.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(!form->Readouts().Shown().ellipse.has_value());
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(10, 10));
}

void PixelViewTest::menusAndKeys()
{
    QStringList menus;
    for (const QAction* action : form->menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, (QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"),
                                 QStringLiteral("&Help")}));
    QVERIFY(form->PaintView->PixelView());
    QVERIFY(!form->PaintView->IdealEllipseShown());

    form->PaintView->setFocus();
    const auto key = [&](QKeyCombination combination) {
        QTest::keyClick(form.get(), combination.key(), combination.keyboardModifiers());
    };
    key(Qt::CTRL | Qt::Key_Plus);
    QCOMPARE(form->PaintView->Zoom(), 1.5);
    key(Qt::CTRL | Qt::Key_Equal);
    QCOMPARE(form->PaintView->Zoom(), 2.0);
    key(Qt::CTRL | Qt::Key_Minus);
    QCOMPARE(form->PaintView->Zoom(), 1.5);
    form->actFitCanvas.trigger();
    QVERIFY(form->PaintView->Zoom() < 1.0);
    key(Qt::CTRL | Qt::Key_0);
    QCOMPARE(form->PaintView->Zoom(), 1.0);
    QCOMPARE(form->Readouts().Shown().zoom, 1.0);

    form->actPixelView.trigger();
    QVERIFY(!form->PaintView->PixelView());
    form->actIdealEllipse.trigger();
    QVERIFY(form->PaintView->IdealEllipseShown());

    QCoreApplication::setApplicationVersion(QStringLiteral("9.8.7"));
    QVERIFY(TForm1::AboutText().contains(QStringLiteral("9.8.7")));
    QVERIFY(TForm1::AboutText().contains(QString::fromLatin1(qVersion())));
    QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
    QVERIFY(!form->isVisible());
}

// The second press of a quick second drag arrives as a double-click event.
void PixelViewTest::everyPressStartsADragAlsoADoubleClick()
{
    Drag({100, 100}, {300, 200});
    const QPointF at(50, 60);
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, at, Viewport()->mapToGlobal(at), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &doubleClick);
    const QPointF to(150, 120);
    QMouseEvent move(QEvent::MouseMove, to, Viewport()->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(Viewport(), &move);
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(150, 120));
    QCOMPARE(form->document.rcDrag, (TRect{50, 60, 150, 120}));
    QVERIFY(OutlineOf(*form) == LibraryOutline({50, 60, 150, 120}, 0, 2));
}

void PixelViewTest::spaceHeldOverTheTrackBarPansTheCanvas()
{
    form->PaintView->SetZoom(4, QPointF(0, 0));
    form->trackRotate->setFocus();
    QTest::keyPress(form->trackRotate, Qt::Key_Space);
    const int before = form->PaintView->horizontalScrollBar()->value();
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, QPoint(300, 300));
    QTest::mouseMove(Viewport(), QPoint(240, 300));
    QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, QPoint(240, 300));
    QTest::keyRelease(form->trackRotate, Qt::Key_Space);
    QCOMPARE(form->PaintView->horizontalScrollBar()->value(), before + 60);
    QCOMPARE(form->PaintView->ObjectCount(), std::size_t{0});
    QCOMPARE(form->trackRotate->Position(), 0);
}

// Space pressed in the window and released after switching to another window
// (which receives the release): back in the window a plain drag draws. The
// keys go to the windows, as the platform would deliver them.
void PixelViewTest::spaceReleasedInAnotherWindowIsForgotten_data()
{
    QTest::addColumn<bool>("canvasFocused");
    QTest::newRow("the track bar had the focus") << false;
    QTest::newRow("the canvas had the focus") << true;
}

void PixelViewTest::spaceReleasedInAnotherWindowIsForgotten()
{
    QFETCH(bool, canvasFocused);
    form->PaintView->SetZoom(4, QPointF(0, 0));
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QWidget* focused = canvasFocused ? static_cast<QWidget*>(form->PaintView) : form->trackRotate;
    focused->setFocus();
    QTRY_VERIFY(focused->hasFocus());
    QTest::keyPress(form->windowHandle(), Qt::Key_Space);
    QCOMPARE(Viewport()->cursor().shape(), Qt::OpenHandCursor); // held: a drag would pan

    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&other));
    QTest::keyRelease(other.windowHandle(), Qt::Key_Space);
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));

    const int left = form->PaintView->horizontalScrollBar()->value();
    const int top = form->PaintView->verticalScrollBar()->value();
    Drag({20, 20}, {60, 50});
    QCOMPARE(form->PaintView->horizontalScrollBar()->value(), left);
    QCOMPARE(form->PaintView->verticalScrollBar()->value(), top);
    QCOMPARE(form->document.rcDrag, (TRect{20, 20, 60, 50}));
    QCOMPARE(form->PaintView->ObjectCount(), std::size_t{1});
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

void PixelViewTest::fittedGeometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("1600x1100 screen: centred, full size") << QRect(0, 0, 1600, 1100) << QRect(302, 185, 996, 700);
    QTest::newRow("1600x1100 at scale 2 (800x550): shrunk to the area below the title")
        << QRect(0, 0, 800, 550) << QRect(0, 0, 800, 520);
    QTest::newRow("a panel above (area from y 40): shrunk and kept below it")
        << QRect(0, 40, 1280, 700) << QRect(142, 40, 996, 670);
    QTest::newRow("smaller than the minimum: minimum size at the top-left")
        << QRect(10, 10, 300, 200) << QRect(10, 10, 360, 260);
}

// Wanted 996x700, minimum 360x260, a 30-pixel title bar.
void PixelViewTest::fittedGeometry()
{
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    QCOMPARE(FittedGeometry(QSize(996, 700), QSize(360, 260), available, QMargins(0, 30, 0, 0)), expected);
}

// Also run on a 1600x1100 screen at QT_SCALE_FACTOR=2 (see CMakeLists.txt).
void PixelViewTest::windowOpensWithinTheScreen()
{
    const QRect available = form->screen()->availableGeometry();
    QVERIFY2(available.contains(form->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 in %5x%6")
                            .arg(form->frameGeometry().x())
                            .arg(form->frameGeometry().y())
                            .arg(form->frameGeometry().width())
                            .arg(form->frameGeometry().height())
                            .arg(available.width())
                            .arg(available.height())));
    QVERIFY(form->width() >= form->minimumWidth() && form->height() >= form->minimumHeight());
    QVERIFY(form->centralWidget()->rect().contains(form->Panel1->geometry()));
}

void PixelViewTest::minimumSizeKeepsThePanelWhole()
{
    form->resize(269, 100);
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), form->minimumSize());
    QVERIFY(form->width() > 269 && form->height() > 100);
    QCOMPARE(form->Panel1->width(), 199);
    QVERIFY(form->centralWidget()->rect().contains(form->Panel1->geometry()));
    for (const QWidget* control : {static_cast<QWidget*>(form->labAngle), static_cast<QWidget*>(form->trackRotate),
                                   static_cast<QWidget*>(form->editResolution)})
        QVERIFY(form->Panel1->rect().contains(control->geometry()));
    QVERIFY(form->PaintView->width() > 100);
}

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    PixelViewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PixelViewTest.moc"
