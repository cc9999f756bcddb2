#pragma once

#include "GrapTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>


// How the turned outline's coordinates become integers: Up is the classic
// ceil; Nearest rounds the same double to the nearest integer, ties upward.
enum class ERounding {
    Up,
    Nearest,
};

// Which rectangle the ellipse is inscribed in: the one dragged, with its
// signed width and height (the classic: a drag up or left halves them
// toward minus infinity, so it can give another ellipse than the same drag
// down and right), or that rectangle normalised first (Left <= Right,
// Top <= Bottom), so that every drag direction gives the same ellipse.
enum class ERectAs {
    Dragged,
    Normalised,
};

// The pixels on the ellipse's axes: Twice (the classic) keeps them in both
// quadrants that produce them, so 16 x 12 gives 44 points for 40 pixels;
// Once keeps each in one quadrant only.
enum class EAxisPoints {
    Twice,
    Once,
};

// How the turned outline is made: Classic rasterizes the unturned ellipse
// and turns its pixels; Direct traces the turned curve itself
// (TraceTurnedEllipse in DirectRaster.h), each pixel once where the curve's
// sides are apart, so rounding and axisPoints do not apply to it.
enum class EMethod {
    Classic,
    Direct,
};

// A request for an outline; every default is the classic.
struct TOutlineOptions {
    ERounding rounding = ERounding::Up;
    ERectAs rectAs = ERectAs::Dragged;
    EAxisPoints axisPoints = EAxisPoints::Twice;
    EMethod method = EMethod::Classic;

    friend bool operator==(const TOutlineOptions&, const TOutlineOptions&) = default;
};

// The names of the options' values, for a window or a command line:
// "up", "nearest"; "dragged", "normalised"; "twice", "once"; "classic",
// "direct". Parsing takes exactly these names.
std::string_view NameOf(ERounding value);
std::string_view NameOf(ERectAs value);
std::string_view NameOf(EAxisPoints value);
std::string_view NameOf(EMethod value);
std::optional<ERounding> ParseRounding(std::string_view name);
std::optional<ERectAs> ParseRectAs(std::string_view name);
std::optional<EAxisPoints> ParseAxisPoints(std::string_view name);
std::optional<EMethod> ParseMethod(std::string_view name);

// Why a rectangle's outline is refused: its width or height is 0, a radius
// is above the largest rasterized, or a point could leave the int32 plane.
enum class ERefusal { None, NoWidth, NoHeight, RadiusTooLarge, OutOfPlane };

// Why an outline of `rect` made as `options` ask is refused, if it is: the
// classic rasterizer's reasons (of the rectangle normalised first when
// rectAs asks), and for the direct method also a centre too near the edge
// of the int32 plane for the traced curve (OutOfPlane).
ERefusal RefusalOf(const TRect& rect, const TOutlineOptions& options);

// The rectangle with Left <= Right and Top <= Bottom, the same corners.
TRect NormalisedRect(const TRect& rect);

// The outline of `rect` as `options` ask, turned by `angle` about the
// centre it was built about, every point in loop order; empty when the
// rectangle is refused. With the default options it is BuildFromRect,
// Rotate(CentreOf(rect), angle) and ExportAll of a TGrapEllipse; with the
// direct method, TraceTurnedEllipse of the rectangle (normalised first if
// rectAs asks) and angle.
std::vector<TPoint> OutlineOf(const TRect& rect, double angle, const TOutlineOptions& options = {});

// Every step-th point of a loop, the way the classic exports thin it: phase
// counts the points since the last one taken, before and after the call. A
// point is taken when it brings that count to the step, so the points taken
// are the same whether the loop comes in one piece or in several with the
// phase carried between them. A step of 1 or less takes every point.
std::vector<TPoint> EveryNthOfLoop(std::span<const TPoint> loop, std::int32_t step, std::int32_t& phase);
