// Renders the window after a scripted drag and saves it as a PNG: by
// default the picture at the top of the README (the outline turned by 30
// degrees at 1x); with --pixel-view a small ellipse at 32x with the pixel view
// and the ideal ellipse; with --algorithm-steps the radii 8 and 6 example at
// 32x beside the Algorithm panel, one step selected and its pixels framed;
// with --quality the outline 100,100 - 400,300 turned by 30 degrees at 16x in
// the pixel view with the direct raster compared and the breaks marked,
// beside the Quality panel and its plot; with --explained-step the radii 8
// and 6 example at 32x with its first step explained.
#include "GuardedApplication.h"
#include "OutlineQuality.h"
#include "Unit1.h"

#include <QTest>

#include <QSignalSpy>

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
    const bool explainedStep = argc > arg && std::strcmp(argv[arg], "--explained-step") == 0;
    if (pixelView || algorithmSteps || quality || explainedStep)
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
    } else if (explainedStep) {
        form.resize(1590, 1000);
        form.panelAlgorithm->show();
        form.resizeDocks({form.panelAlgorithm.get()}, {620}, Qt::Horizontal);
        form.editResolution->setValue(1);
        form.SetRectangle({100, 100, 116, 112});
        form.PaintView->SetZoom(32, QPointF(0, 0));
        QCoreApplication::processEvents(); // the view takes its size in the larger window
        form.PaintView->centerOn(QPointF(108.5, 104.5));
        form.panelAlgorithm->Table().setFocus();
        form.panelAlgorithm->SelectStep(0);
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
        form.resize(1560, 1060);
        form.panelQuality->show();
        form.resizeDocks({form.panelQuality.get()}, {560}, Qt::Horizontal);
        form.actIdealEllipse.setChecked(true);
        form.editResolution->setValue(1);
        form.trackRotate->setSliderPosition(30);
        form.panelQuality->CompareSwitch().setChecked(true);
        form.panelQuality->JoinsSwitch().setChecked(true);
        QSignalSpy plotted(&form.panelQuality->Plot(), &AnglePlot::Finished);
        form.SetRectangle({100, 100, 400, 300});
        form.PaintView->SetZoom(16, QPointF(0, 0));
        QCoreApplication::processEvents(); // the view takes its size in the larger window
        // Centred on one of the breaks, where both rasters differ most.
        const std::vector<TBreak> breaks = BreaksOf(form.document.Snapshot().all);
        const TPoint at = breaks.empty() ? TPoint{250, 200} : breaks[breaks.size() / 5].from;
        form.PaintView->centerOn(QPointF(at.x + 0.5, at.y + 0.5));
        if (plotted.count() == 0 && !plotted.wait(60000))
            return 1;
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
