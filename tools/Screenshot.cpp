// Renders the window after a scripted drag, with the track bar turned, and
// saves it as a PNG: the picture at the top of the README.
#include "GuardedApplication.h"
#include "Unit1.h"

#include <QTest>

#include <cstdio>

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    const QString path = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("screenshot.png");

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    QWidget* viewport = form.PaintView->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(140, 150));
    QTest::mouseMove(viewport, QPoint(560, 430));
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(560, 430));
    form.editResolution->setValue(6);
    form.trackRotate->setSliderPosition(30);

    if (!form.grab().save(path)) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
