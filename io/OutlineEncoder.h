#pragma once

#include "GrapTypes.h"
#include "OutlineFormat.h"
#include "OutlineOptions.h"
#include "OutlineQuality.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// What an outline was made from, written into the formats that carry it
// (JSON): the rectangle, the decimation step and the angle in degrees; the
// height of the bitmap its y axis was flipped in, if it was; and the options
// it was made with (the classic by default).
struct OutlineInfo {
    TRect rect;
    std::int32_t step = 1;
    double angleDegrees = 0;
    std::optional<std::int32_t> flipHeight = std::nullopt;
    TOutlineOptions options = {};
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
//   after the angle come "flip":HEIGHT when the points were flipped, then
//   "rounding", "rect_as", "axis_points" and "method" (each a name, as
//   NameOf gives it) for each option that is not the classic's, so that a
//   classic, unflipped outline is written as it always was;
// - svg: a 1024 x 768 white canvas with the points as the vertices of a
//   closed, unfilled red polygon of stroke width 4, drawn through the pixel
//   centres as the window draws it.
// Every line ends in "\n". Returns false when the sink stopped it.
bool EncodeOutline(OutlineFormat format, const OutlineInfo& info, std::span<const TPoint> points,
                   const OutlineBlockSink& sink);

// The whole text of EncodeOutline in one string (for the clipboard and for
// small outlines).
std::string OutlineText(OutlineFormat format, const OutlineInfo& info, std::span<const TPoint> points);

// The text of a double in JSON: the shortest decimal that reads back as the
// same double (as the angle is written), or null when it is not finite.
std::string JsonNumber(double value);

// The measures of an outline as one line of JSON:
// {"rect":[L,T,R,B],"step":N,"angle":DEG,"rounding":"up","rect_as":"dragged",
//  "axis_points":"twice","count":N,"distinct":N,"max_abs":D,"mean_abs":D,
//  "rms":D,"bias":D,"mean_offset":{"x":D,"y":D},
//  "breaks":{"count":N,"largest_jump":N},"repeats":{"pixels":N,"extra":N}}
// with every option named, "flip":HEIGHT after the angle when the points were
// flipped, and "rounding_offset":{"x":D,"y":D} at the end when it is given.
// For the direct method the options named are "rect_as" and then
// "method":"direct" in place of rounding and axis points, which do not apply
// to it; the classic's record is as it always was.
std::string OutlineMetricsText(const OutlineInfo& info, const TOutlineQuality& quality,
                               const std::optional<TRoundingOffset>& roundingOffset);
