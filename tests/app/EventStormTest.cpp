#include "GuardedApplication.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QtTest>

#include <fstream>
#include <memory>
#include <random>
#include <vector>

// A seeded storm of random user input on the real window: presses, moves and
// releases of any button anywhere (far outside the view too), wheel steps to
// both zoom limits and beyond, keys on the track bar, text typed into the
// spin edit, minimise and restore. Afterwards the window must be alive and
// show exactly what the library gives for its stored state.
namespace {

constexpr int kStormEvents = 20000;
constexpr std::uint32_t kSeed = 20261213;

long ResidentKiB()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return resident * 4;
}

} // namespace

class EventStormTest : public QObject {
    Q_OBJECT

public:
    QStringList shownErrors;

private slots:
    void initTestCase();
    void cleanupTestCase();
    void stormLeavesTheWindowConsistent();
    void secondStormKeepsMemoryFlat();

private:
    void Storm(std::uint32_t seed, int events);
    void CheckOutlineMatchesTheLibrary();
    Points Outline() const;

    std::unique_ptr<TForm1> form;
    long residentAfterFirstStorm = 0;
    int outlinesSeen = 0;
};

void EventStormTest::initTestCase()
{
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void EventStormTest::cleanupTestCase()
{
    form.reset();
}

Points EventStormTest::Outline() const
{
    return OutlineOf(*form);
}

void EventStormTest::Storm(std::uint32_t seed, int events)
{
    std::mt19937 rng(seed);
    const auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    QWidget* viewport = form->PaintView->viewport();
    const auto anywhere = [&] {
        return QPoint(pick(-3000, viewport->width() + 3000), pick(-3000, viewport->height() + 3000));
    };
    const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton};
    const Qt::Key keys[] = {Qt::Key_Left,   Qt::Key_Right,    Qt::Key_Up,   Qt::Key_Down,
                            Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home, Qt::Key_End};
    const QString typed = QStringLiteral("0123456789-+ x");

    for (int i = 0; i < events; ++i) {
        const int kind = pick(0, 99);
        if (kind < 12) {
            QTest::mousePress(viewport, buttons[pick(0, 2)], {}, pick(0, 3) == 0 ? anywhere()
                                                                                 : QPoint(pick(0, 700), pick(0, 600)));
        } else if (kind < 55) {
            QTest::mouseMove(viewport, anywhere());
        } else if (kind < 65) {
            QTest::mouseRelease(viewport, buttons[pick(0, 2)], {}, anywhere());
        } else if (kind < 77) {
            const QPoint at(pick(0, viewport->width()), pick(0, viewport->height()));
            QWheelEvent wheel(QPointF(at), QPointF(viewport->mapToGlobal(at)), QPoint(),
                              QPoint(0, 120 * pick(-3, 3)), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(viewport, &wheel);
        } else if (kind < 92) {
            QTest::keyClick(form->trackRotate, keys[pick(0, 7)]);
        } else if (kind < 99) {
            if (pick(0, 2) == 0)
                QTest::keyClick(form->editResolution, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(form->editResolution, typed[pick(0, static_cast<int>(typed.size()) - 1)].toLatin1());
        } else if (pick(0, 9) == 0) {
            form->showMinimized();
            QCoreApplication::processEvents();
            form->showNormal();
            QCoreApplication::processEvents();
        }
        if (i % 500 == 0) {
            QCoreApplication::processEvents();
            if (!Outline().empty())
                ++outlinesSeen;
        }
    }
}

// Ends any drag as a release would, and checks that the outline on screen is
// what the library gives for the stored rectangle, the track bar's angle and
// the spin edit's step, from the decimation phase before the release.
void EventStormTest::CheckOutlineMatchesTheLibrary()
{
    const int step = form->editResolution->Value();
    const int position = form->trackRotate->Position();
    const std::int32_t skip = form->document.Ellipse->nSkip;
    form->PaintViewMouseUp(form.get(), Qt::LeftButton, {}, 0, 0);

    QCOMPARE(form->labAngle->text(), QStringLiteral("angle = %1").arg(position));
    QVERIFY(Outline() == LibraryOutline(form->document.rcDrag, position, step, skip));
    QVERIFY(form->isVisible());
    QVERIFY(shownErrors.isEmpty());
}

void EventStormTest::stormLeavesTheWindowConsistent()
{
    Storm(kSeed, kStormEvents);
    CheckOutlineMatchesTheLibrary();
    QVERIFY(form->PaintView->Zoom() >= VectorImageView::MIN_ZOOM
            && form->PaintView->Zoom() <= VectorImageView::MAX_ZOOM);
    QVERIFY2(outlinesSeen > 5, "the storm hardly drew anything");
    residentAfterFirstStorm = ResidentKiB();
}

void EventStormTest::secondStormKeepsMemoryFlat()
{
    Storm(kSeed + 1, kStormEvents);
    CheckOutlineMatchesTheLibrary();
    Storm(kSeed, kStormEvents);
    CheckOutlineMatchesTheLibrary();
    const long resident = ResidentKiB();
    qInfo("resident size after the first storm %ld KiB, after two more %ld KiB", residentAfterFirstStorm,
          resident);
#if !defined(__SANITIZE_ADDRESS__)
    // The sanitizer build keeps freed memory in quarantine; leaks are its
    // own check there.
    QVERIFY2(resident - residentAfterFirstStorm < 32 * 1024, "memory grew across storms");
#endif
}

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    EventStormTest test;
    app.SetExceptionDisplay([&test](const QString& message) { test.shownErrors.append(message); });
    return QTest::qExec(&test, argc, argv);
}

#include "EventStormTest.moc"
