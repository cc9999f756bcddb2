// A whole outline of ours (build; build and rotate; build, rotate and export)
// beside what a user would otherwise call: OpenCV's cv::ellipse (1 pixel,
// 8-connected) axis-aligned and rotated by 30 degrees, cv::ellipse2Poly with
// a step of 1 degree, and QPainter::drawEllipse into a QImage (aliased,
// 1-pixel pen), plain and rotated. Ellipses of 4:1 with the larger radius r.
#include "Grapellipse.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#if defined(ELLIPSE_HAVE_OPENCV)
#include <opencv2/imgproc.hpp>
#endif

#include <numbers>
#include <vector>

namespace {

// Given in degrees to OpenCV and QPainter::rotate, and negated and turned into radians for our
// Rotate in BM_Ours.
constexpr double kRotationDegrees = 30;

// Only small radii here: each painting benchmark needs an image about 2r + 8 pixels square.
void Radii(benchmark::internal::Benchmark* b)
{
    for (const std::int64_t r : {100, 1000, 2000})
        b->Arg(r);
    b->ArgName("r");
}

int Rx(const benchmark::State& state)
{
    return static_cast<int>(state.range(0));
}

// The smaller radius, a quarter of r by integer division, so r = 1000 gives 250 and r = 100 gives
// 25.
int Ry(const benchmark::State& state)
{
    return static_cast<int>(state.range(0) / 4);
}

// Ours: steps 0 (build), 1 (and rotate), 2 (and export every point).
template <int Steps>
void BM_Ours(benchmark::State& state)
{
    TGrapEllipse e(768);
    // The bounding rectangle from the origin, 2r by 2(r/4): r = 100 gives {0, 0, 200, 50}.
    const TRect rect{0, 0, 2 * Rx(state), 2 * Ry(state)};
    const double angle = -kRotationDegrees * std::numbers::pi / 180;
    // Every iteration starts with BuildFromRect, so Rotate always turns freshly built points and
    // never the result of the iteration before.
    for (auto _ : state) {
        e.BuildFromRect(rect);
        if (Steps >= 1)
            e.Rotate(CentreOf(rect), angle);
        if (Steps >= 2)
            e.ExportDecimated(1);
        benchmark::ClobberMemory();
    }
}

void BM_QPainterDrawEllipse(benchmark::State& state, bool rotated)
{
    // The larger radius r bounds the ellipse at any turn, so a square of 2r plus a margin of 8
    // holds it once it is centred by the translate below.
    const int size = 2 * Rx(state) + 8;
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::red, 1));
    painter.translate(size / 2.0, size / 2.0);
    if (rotated)
        painter.rotate(-kRotationDegrees);
    // The image, painter and transform are set up once, so the loop times only drawEllipse, drawn
    // again and again over the same pixels.
    for (auto _ : state) {
        painter.drawEllipse(QPointF(0, 0), Rx(state), Ry(state));
        benchmark::ClobberMemory();
    }
}

#if defined(ELLIPSE_HAVE_OPENCV)
void BM_OpenCvEllipse(benchmark::State& state, double angle)
{
    const int size = 2 * Rx(state) + 8;
    cv::Mat image(size, size, CV_8UC1, cv::Scalar(0));
    for (auto _ : state) {
        cv::ellipse(image, cv::Point(size / 2, size / 2), cv::Size(Rx(state), Ry(state)), angle, 0, 360,
                    cv::Scalar(255), 1, cv::LINE_8);
        benchmark::ClobberMemory();
    }
}

void BM_OpenCvEllipse2Poly(benchmark::State& state)
{
    std::vector<cv::Point> points;
    for (auto _ : state) {
        // Centred at (r, r), with one vertex per degree from 0 to 360 and no rotation.
        cv::ellipse2Poly(cv::Point(Rx(state), Rx(state)), cv::Size(Rx(state), Ry(state)), 0, 0, 360, 1, points);
        benchmark::DoNotOptimize(points.data());
    }
}

BENCHMARK_CAPTURE(BM_OpenCvEllipse, axis_aligned, 0.0)->Apply(Radii);
BENCHMARK_CAPTURE(BM_OpenCvEllipse, rotated, kRotationDegrees)->Apply(Radii);
BENCHMARK(BM_OpenCvEllipse2Poly)->Apply(Radii);
#endif

BENCHMARK_TEMPLATE(BM_Ours, 0)->Name("BM_Ours/build")->Apply(Radii);
BENCHMARK_TEMPLATE(BM_Ours, 1)->Name("BM_Ours/build_rotate")->Apply(Radii);
BENCHMARK_TEMPLATE(BM_Ours, 2)->Name("BM_Ours/build_rotate_export")->Apply(Radii);
BENCHMARK_CAPTURE(BM_QPainterDrawEllipse, plain, false)->Apply(Radii);
BENCHMARK_CAPTURE(BM_QPainterDrawEllipse, rotated, true)->Apply(Radii);

} // namespace

int main(int argc, char** argv)
{
    // Set before the application object is made, so the benchmarks run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
#if !defined(ELLIPSE_HAVE_OPENCV)
    std::fprintf(stderr, "OpenCV was not found at build time: its benchmarks are left out.\n");
#endif
    // Runs after QGuiApplication, so the benchmark's own flags are read from the arguments Qt
    // leaves.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
