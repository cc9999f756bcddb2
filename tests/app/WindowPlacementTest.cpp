/*
 * Checks where the main window first opens and how far it can shrink. fittedGeometry runs the
 * placement function FittedGeometry against a table of screens; QtTest runs it once per row that
 * fittedGeometry_data adds. The other two slots inspect the live form from WindowFixture: its
 * frame against the screen's available area, and its panel and controls after a resize below its
 * limits.
 */
#include "GuardedApplication.h"
#include "Unit1.h"
#include "WindowTestSupport.h"
#include "WindowPlacement.h"

#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <memory>

// Registers TRect with Qt's meta-type system, so it can travel in a QVariant as QTest data does.
Q_DECLARE_METATYPE(TRect)

// Where the window first opens and how small it can get.
class WindowPlacementTest : public WindowFixture {
    Q_OBJECT

private slots:
    // QtTest pairs this with fittedGeometry by the _data suffix and runs that slot once for each
    // row.
    void fittedGeometry_data();
    void fittedGeometry();
    void windowOpensWithinTheScreen();
    void minimumSizeKeepsThePanelWhole();
};

void WindowPlacementTest::fittedGeometry_data()
{
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("expected");
    // The full size fits, so it is centred: (1600 − 996) / 2 = 302 across, and the 996 x 730 frame
    // (700 plus the 30-pixel title) gives (1100 − 730) / 2 = 185 down.
    QTest::newRow("1600x1100 screen: centred, full size") << QRect(0, 0, 1600, 1100) << QRect(302, 185, 996, 700);
    // The height is 550 − 30 = 520 and the width is 800, both below what is wanted.
    QTest::newRow("1600x1100 at scale 2 (800x550): shrunk to the area below the title")
        << QRect(0, 0, 800, 550) << QRect(0, 0, 800, 520);
    // The height is 700 − 30 = 670, x is (1280 − 996) / 2 = 142, and y stays at the area's top,
    // 40.
    QTest::newRow("a panel above (area from y 40): shrunk and kept below it")
        << QRect(0, 40, 1280, 700) << QRect(142, 40, 996, 670);
    // Neither 360 nor 260 fits in 300 x 200, so the minimum is kept whole at the area's origin,
    // 10,10.
    QTest::newRow("smaller than the minimum: minimum size at the top-left")
        << QRect(10, 10, 300, 200) << QRect(10, 10, 360, 260);
}

// Wanted 996x700, minimum 360x260, a 30-pixel title bar.

// Wanted 996x700, minimum 360x260, a 30-pixel title bar.
void WindowPlacementTest::fittedGeometry()
{
    QFETCH(QRect, available);
    QFETCH(QRect, expected);
    // The margins stand for the frame around the client area: only a top of 30, the title bar.
    QCOMPARE(FittedGeometry(QSize(996, 700), QSize(360, 260), available, QMargins(0, 30, 0, 0)), expected);
}

// Also run on a 1600x1100 screen at QT_SCALE_FACTOR=2 (see CMakeLists.txt).

// Also run on a 1600x1100 screen at QT_SCALE_FACTOR=2 (see CMakeLists.txt).
void WindowPlacementTest::windowOpensWithinTheScreen()
{
    const QRect available = form->screen()->availableGeometry();
    // The frame, title bar included, must lie within the available area, which leaves out screen
    // panels.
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

void WindowPlacementTest::minimumSizeKeepsThePanelWhole()
{
    // Asks for less than the minimum, so Qt clamps the size to minimumSize.
    form->resize(269, 100);
    // Lets the pending resize and layout events run before any size is read.
    QCoreApplication::processEvents();
    QCOMPARE(form->size(), form->minimumSize());
    // Proves that a clamp took place, rather than the request being met.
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
    WindowPlacementTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "WindowPlacementTest.moc"
