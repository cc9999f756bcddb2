#pragma once

#include "EllipseTestSupport.h"
#include "PixelColours.h"
#include "Unit1.h"

#include <QImage>
#include <QObject>
#include <QPoint>

#include <memory>
#include <utility>
#include <vector>

// Helpers shared by the window's tests.

// The vertices of the window's current outline object (none without one).
Points OutlineOf(const TForm1& form);

// The library's own build of a rectangle, turned as the window turns it at a
// track bar position; null for a rectangle the library refuses.
std::unique_ptr<TGrapEllipse> LibraryBuild(const TRect& rect, int position, bool recordDecisions = false);

// What the library gives for a rectangle turned by a track bar position and
// exported at a step, starting from the decimation phase `skip`.
Points LibraryOutline(const TRect& rect, int position, int step, std::int32_t skip = 0);

// Every rasterized point of that turned ellipse, as ExportAll gives them.
Points LibraryEveryPoint(const TRect& rect, int position);

// The points as (x, y) pairs in ascending order, to compare as sets.
std::vector<std::pair<std::int32_t, std::int32_t>> Sorted(const Points& points);

// Drives a shown window with the mouse. The viewport functions send events
// straight to the view's viewport; the window functions send them to the
// window's QWindow, so that they pass through Qt's delivery as a person's
// input does (mouse grab, modality, focus, shortcuts).
class WindowDriver {
public:
    explicit WindowDriver(TForm1& form);

    // The viewport position of the centre of bitmap pixel p, at the current
    // zoom and scroll.
    QPoint Client(TPoint p) const;
    // A viewport position in the window's coordinates.
    QPoint InWindow(QPoint client) const;

    // A press, a move and a release over the viewport, from one bitmap
    // pixel to another.
    void Drag(TPoint from, TPoint to) const;
    void Drag(const TRect& rect) const { Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom}); }

    void PressInWindow(TPoint p, Qt::MouseButton button = Qt::LeftButton) const;
    void MoveInWindow(TPoint p) const;
    void ReleaseInWindow(TPoint p, Qt::MouseButton button = Qt::LeftButton) const;
    void DragInWindow(const TRect& rect) const;

private:
    TForm1& m_form;
};

// A Qt Test fixture: a fresh window, shown, for every test function, with
// the viewport's helpers. Test classes derive from it.
class WindowFixture : public QObject {
    Q_OBJECT

protected:
    QWidget* Viewport() const { return form->PaintView->viewport(); }
    QImage Grab() const { return Viewport()->grab().toImage(); }
    QPoint Client(TPoint p) const { return WindowDriver(*form).Client(p); }
    void Drag(TPoint from, TPoint to) const { WindowDriver(*form).Drag(from, to); }

    std::unique_ptr<TForm1> form;

private slots:
    void init();
    void cleanup();
};
