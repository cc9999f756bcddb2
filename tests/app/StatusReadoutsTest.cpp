/*
 * Drives drags through the fixture's window and checks the values held by the status readouts and
 * the status-bar texts built from them. Each row sets the track bar and drags from the rectangle's
 * first corner to its second. The test then compares cursor, rectangle, angle, zoom and ellipse
 * numbers. The two point counts come from the library's full outline and from the window's drawn
 * outline.
 */
#include "GuardedApplication.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(TRect)

// The status bar's numbers for a table of drags.
class StatusReadoutsTest : public WindowFixture {
    Q_OBJECT

private slots:
    void readouts_data();
    void readouts();
};

void StatusReadoutsTest::readouts_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<TPoint>("centre");
    QTest::addColumn<int>("rx");
    QTest::addColumn<int>("ry");
    // The centre (200,150) and radii 100 and 50 follow from the edges 100..300 and 100..200.
    QTest::newRow("200x100 down-right") << 0 << TRect{100, 100, 300, 200} << TPoint{200, 150} << 100 << 50;
    QTest::newRow("200x100 upward") << 0 << TRect{100, 200, 300, 100} << TPoint{200, 150} << 100 << 50;
    // From 301 to 100 is 201 pixels wide, which gives rx 101 while the centre stays at 200.
    QTest::newRow("201x100 left-down, turned by 30") << 30 << TRect{301, 100, 100, 200} << TPoint{200, 150} << 101
                                                     << 50;
}

void StatusReadoutsTest::readouts()
{
    QFETCH(int, position);
    QFETCH(TRect, rect);
    QFETCH(TPoint, centre);
    QFETCH(int, rx);
    QFETCH(int, ry);
    form->trackRotate->setSliderPosition(position);
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    const StatusReadouts::Values& shown = form->Readouts().Shown();
    // Prints -999 for both coordinates when no cursor is held.
    QVERIFY2(shown.cursor == (TPoint{rect.Right, rect.Bottom}), qPrintable(QStringLiteral("%1 %2").arg(shown.cursor ? shown.cursor->x : -999).arg(shown.cursor ? shown.cursor->y : -999)));
    QVERIFY(shown.rectangle == rect);
    QCOMPARE(shown.angle, double(position));
    QCOMPARE(shown.zoom, 1.0);
    QVERIFY(shown.ellipse.has_value());
    // The first count is every point the library gives for the ellipse, and the second is the
    // points actually drawn after the step.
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

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    StatusReadoutsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "StatusReadoutsTest.moc"
