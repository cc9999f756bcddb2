/*
 * Reads the window's outline back as points, builds the same outline through the library for
 * comparison, and drives the window with synthetic mouse events. WindowFixture gives every test
 * function a fresh shown window whose settings live in Qt's test folder.
 */
#include "WindowTestSupport.h"

#include <QSettings>
#include <QStandardPaths>
#include <QtTest>

#include <algorithm>
#include <cmath>

Points OutlineOf(const TForm1& form)
{
    Points points;
    // No outline object gives an empty list.
    if (const VectorObjectItem* object = form.PaintView->Object(form.hobjOutline))
        for (const QPoint& p : object->Points())
            points.push_back({p.x(), p.y()});
    return points;
}

std::unique_ptr<TGrapEllipse> LibraryBuild(const TRect& rect, int position, bool recordDecisions)
{
    auto ellipse = std::make_unique<TGrapEllipse>(TForm1::CANVAS_HEIGHT);
    // Set before BuildFromRect, so it applies to that build.
    ellipse->SetRecordDecisions(recordDecisions);
    if (!ellipse->BuildFromRect(rect))
        return nullptr;
    // Position 0 means unturned, and no rotation is applied.
    if (position != 0)
        ellipse->Rotate(CentreOf(rect), TrackBarAngle(position));
    return ellipse;
}

Points LibraryOutline(const TRect& rect, int position, int step, std::int32_t skip)
{
    const auto ellipse = LibraryBuild(rect, position);
    if (!ellipse)
        return {};
    ellipse->nSkip = skip;
    ellipse->ExportDecimated(step);
    // Only the first nDecimated entries of the export array hold points.
    return {ellipse->ptDecimated.begin(), ellipse->ptDecimated.begin() + ellipse->nDecimated};
}

Points LibraryEveryPoint(const TRect& rect, int position)
{
    const auto ellipse = LibraryBuild(rect, position);
    if (!ellipse)
        return {};
    ellipse->ExportAll();
    return {ellipse->ptAll.begin(), ellipse->ptAll.begin() + ellipse->nAll};
}

std::vector<std::pair<std::int32_t, std::int32_t>> Sorted(const Points& points)
{
    std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
    for (const TPoint& p : points)
        pairs.emplace_back(p.x, p.y);
    // Pairs order by x, then by y.
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

WindowDriver::WindowDriver(TForm1& form)
    : m_form(form)
{
}

QPoint WindowDriver::Client(TPoint p) const
{
    // The +0.5 picks the pixel's centre: with a pure 4x scale, pixel (2, 3) maps to (10, 14).
    // floor rather than truncation keeps pixels scrolled off to the left or top at the right
    // negative position.
    const QPointF at = m_form.PaintView->viewportTransform().map(QPointF(p.x + 0.5, p.y + 0.5));
    return QPoint(static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y())));
}

QPoint WindowDriver::InWindow(QPoint client) const
{
    return m_form.PaintView->viewport()->mapTo(&m_form, client);
}

void WindowDriver::Drag(TPoint from, TPoint to) const
{
    QWidget* viewport = m_form.PaintView->viewport();
    // These events go straight to the viewport widget, not through the window's delivery.
    QTest::mousePress(viewport, Qt::LeftButton, {}, Client(from));
    QTest::mouseMove(viewport, Client(to));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, Client(to));
}

void WindowDriver::PressInWindow(TPoint p, Qt::MouseButton button) const
{
    // Sent to the QWindow in window coordinates, so Qt delivers it as it would real input.
    QTest::mousePress(m_form.windowHandle(), button, {}, InWindow(Client(p)));
}

void WindowDriver::MoveInWindow(TPoint p) const
{
    QTest::mouseMove(m_form.windowHandle(), InWindow(Client(p)));
}

void WindowDriver::ReleaseInWindow(TPoint p, Qt::MouseButton button) const
{
    QTest::mouseRelease(m_form.windowHandle(), button, {}, InWindow(Client(p)));
}

void WindowDriver::DragInWindow(const TRect& rect) const
{
    PressInWindow({rect.Left, rect.Top});
    MoveInWindow({rect.Right, rect.Bottom});
    ReleaseInWindow({rect.Right, rect.Bottom});
}

void WindowFixture::init()
{
    // Settings (the export folder, the window's own when a test asks the
    // window to remember them) go to Qt's test folder, never the user's.
    QStandardPaths::setTestModeEnabled(true);
    // Test mode is switched on before QSettings is used; clearing then removes what an earlier
    // test stored, and the window is made afterwards, so it starts from empty settings.
    QSettings().clear();
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void WindowFixture::cleanup()
{
    form.reset();
}
