#pragma once

#include "GrapTypes.h"
#include "OutlineFormat.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

// What an outline was made from, written into the formats that carry it
// (JSON): the rectangle, the decimation step and the angle in degrees.
struct OutlineInfo {
    TRect rect;
    std::int32_t step = 1;
    double angleDegrees = 0;
};

// Receives the encoded text in blocks, in order; returns false to stop (a
// failed write), after which no further block comes.
using OutlineBlockSink = std::function<bool(std::string_view block)>;

// The size of the blocks EncodeOutline hands to its sink (all but the last
// are about this size).
inline constexpr std::size_t kOutlineBlockBytes = std::size_t{1} << 20;

// Writes the points, in order, in one of the formats:
// - csv: the header line "x,y", then one "x,y" line per point;
// - json: one line, {"rect":[L,T,R,B],"step":N,"angle":DEG,"points":[[x,y],...]};
// - svg: a 1024 x 768 white canvas with the points as the vertices of a
//   closed, unfilled red polygon of stroke width 4, drawn through the pixel
//   centres as the window draws it.
// Every line ends in "\n". Returns false when the sink stopped it.
bool EncodeOutline(OutlineFormat format, const OutlineInfo& info, std::span<const TPoint> points,
                   const OutlineBlockSink& sink);

// The whole text of EncodeOutline in one string (for the clipboard and for
// small outlines).
std::string OutlineText(OutlineFormat format, const OutlineInfo& info, std::span<const TPoint> points);
