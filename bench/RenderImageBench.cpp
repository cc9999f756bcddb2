// The image that Save Image and Copy Image write (VectorImageView::
// RenderActualSize) with the largest admitted outline, r = 1,048,576 at
// step 1, as the window draws it (red, 4 pixels wide, closed): once crossing
// the 1024 x 768 canvas and once around it. Reports the median and worst
// time of a few renders and the rise of the peak resident memory above what
// the view with its outline already held. Runs on the offscreen platform
// unless another is set.
#include "ProcStatus.h"
#include "Grapellipse.h"
#include "VectorImageView.h"

#include <QApplication>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRenders = 7;

// Starts a new peak (VmHWM) at the current resident size.
void ResetPeak()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

struct Result {
    std::size_t vertices = 0;
    double medianMs = 0;
    double worstMs = 0;
    double peakRiseMiB = 0;
};

Result Measure(const TRect& rect)
{
    VectorImageView view;
    QImage white(1024, 768, QImage::Format_RGB888);
    white.fill(Qt::white);
    view.AssignImage(white);
    Result result;
    {
        TGrapEllipse ellipse(768);
        ellipse.BuildFromRect(rect);
        ellipse.ExportDecimated(1);
        const std::int32_t handle = view.AddNewObject();
        view.SetObjKind(handle, VectorObjectKind::Polyline);
        view.SetObjPenColor(handle, 255);
        view.SetObjPenWidth(handle, 4);
        view.SetObjPolylineClosed(handle, true);
        view.SetObjPolylinePoints(handle, ellipse.ptDecimated.data(), ellipse.nDecimated - 1);
        result.vertices = static_cast<std::size_t>(ellipse.nDecimated);
    }
    std::vector<double> ms;
    long rise = 0;
    for (int i = 0; i < kRenders; ++i) {
        ResetPeak();
        const long before = StatusKiB("VmRSS");
        const auto start = std::chrono::steady_clock::now();
        const QImage image = view.RenderActualSize();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        rise = std::max(rise, StatusKiB("VmHWM") - before);
        if (image.isNull())
            std::fputs("no image\n", stderr);
    }
    std::sort(ms.begin(), ms.end());
    result.medianMs = ms[ms.size() / 2];
    result.worstMs = ms.back();
    result.peakRiseMiB = static_cast<double>(rise) / 1024;
    return result;
}

} // namespace

int main(int argc, char* argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr std::int32_t r = TGrapEllipse::MAX_RADIUS;
    struct Case {
        const char* name;
        TRect rect;
    };
    const Case cases[] = {
        {"crossing_the_canvas", {512, 384 - r, 512 + 2 * r, 384 + r}},
        {"around_the_canvas", {512 - r, 384 - r, 512 + r, 384 + r}},
    };
    std::printf("{\"renders\": %d, \"runs\": [", kRenders);
    bool first = true;
    for (const Case& c : cases) {
        const Result result = Measure(c.rect);
        std::printf("%s\n  {\"name\": \"%s\", \"vertices\": %zu, \"median_ms\": %.1f, \"worst_ms\": %.1f, "
                    "\"peak_rise_mib\": %.1f}",
                    first ? "" : ",", c.name, result.vertices, result.medianMs, result.worstMs, result.peakRiseMiB);
        first = false;
    }
    std::printf("\n]}\n");
    return 0;
}
