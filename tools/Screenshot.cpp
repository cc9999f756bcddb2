// Renders the window after a scripted drag and saves it as a PNG: by
// default the picture at the top of the README (the outline turned by 30
// degrees at 1x); with --pixel-view a small ellipse at 32x with the pixel view
// and the ideal ellipse; with --algorithm-steps the radii 8 and 6 example at
// 32x beside the Algorithm panel, one step selected and its pixels framed;
// with --quality the outline 100,100 - 400,300 turned by 30 degrees at 4x in
// the pixel view, beside the Quality panel.
#include "GuardedApplication.h"
#include "Unit1.h"

#include <QTest>

#include <cstdio>
#include <cstring>

namespace {

void Drag(TForm1& form, QPoint from, QPoint to)
{
    QWidget* viewport = form.PaintView->viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, from);
    QTest::mouseMove(viewport, to);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, to);
}

} // namespace

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    int arg = 1;
    const bool pixelView = argc > arg && std::strcmp(argv[arg], "--pixel-view") == 0;
    const bool algorithmSteps = argc > arg && std::strcmp(argv[arg], "--algorithm-steps") == 0;
    const bool quality = argc > arg && std::strcmp(argv[arg], "--quality") == 0;
    if (pixelView || algorithmSteps || quality)
        ++arg;
    const QString path = argc > arg ? QString::fromLocal8Bit(argv[arg]) : QStringLiteral("screenshot.png");

    TForm1 form;
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;
    if (pixelView) {
        form.actIdealEllipse.setChecked(true);
        form.editResolution->setValue(3);
        Drag(form, QPoint(100, 100), QPoint(121, 115));
        form.trackRotate->setSliderPosition(30);
        form.PaintView->SetZoom(32, QPointF(0, 0));
        form.PaintView->centerOn(QPointF(110.5, 107.5));
        // The cursor's readout as if the pointer rested on the centre.
        const QPoint centre = form.PaintView->mapFromScene(QPointF(110.5, 107.5));
        QTest::mouseMove(form.PaintView->viewport(), centre);
    } else if (algorithmSteps) {
        form.resize(1590, form.height());
        form.panelAlgorithm->show();
        form.resizeDocks({form.panelAlgorithm.get()}, {600}, Qt::Horizontal);
        form.editResolution->setValue(1);
        Drag(form, QPoint(100, 100), QPoint(116, 112));
        form.PaintView->SetZoom(32, QPointF(0, 0));
        form.PaintView->centerOn(QPointF(108.5, 106.5));
        form.panelAlgorithm->Table().setFocus();
        form.panelAlgorithm->SelectStep(3);
    } else if (quality) {
        form.resize(1400, form.height());
        form.panelQuality->show();
        form.actIdealEllipse.setChecked(true);
        form.editResolution->setValue(1);
        form.trackRotate->setSliderPosition(30);
        Drag(form, QPoint(100, 100), QPoint(400, 300));
        form.PaintView->SetZoom(8, QPointF(0, 0));
        form.PaintView->centerOn(QPointF(180.5, 120.5));
    } else {
        Drag(form, QPoint(140, 150), QPoint(560, 430));
        form.editResolution->setValue(6);
        form.trackRotate->setSliderPosition(30);
    }

    QCoreApplication::processEvents(); // lets the status bar lay out its new texts
    if (!form.grab().save(path)) {
        std::fprintf(stderr, "Could not write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
