// Builds one rectangle a given number of times and nothing else, so that
// `valgrind --tool=callgrind` counts the instructions of BuildFromRect
// repeatably, unlike a timer on a shared machine.
//   build_loop TIMES RX RATIO [record]
#include "Grapellipse.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The whole argument as a decimal number, or -1 when it is not one.
long Number(const char* text)
{
    char* end = nullptr;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' ? value : -1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: build_loop TIMES RX RATIO [record]\n");
        return 2;
    }
    const long times = Number(argv[1]);
    const long rx = Number(argv[2]);
    const long ratio = Number(argv[3]);
    if (times < 0 || rx < 1 || rx > TGrapEllipse::MAX_RADIUS || ratio < 1 || ratio > rx) {
        std::fprintf(stderr, "build_loop: TIMES >= 0, 1 <= RX <= %d, 1 <= RATIO <= RX\n", TGrapEllipse::MAX_RADIUS);
        return 2;
    }
    TGrapEllipse ellipse(768);
    ellipse.SetRecordDecisions(argc > 4 && std::strcmp(argv[4], "record") == 0);
    const TRect rect{0, 0, static_cast<std::int32_t>(2 * rx), static_cast<std::int32_t>(2 * (rx / ratio))};
    for (long i = 0; i < times; ++i)
        ellipse.BuildFromRect(rect);
    std::printf("%d points per quadrant\n", ellipse.CountList(ellipse.listQuadrant[0]));
    return 0;
}
