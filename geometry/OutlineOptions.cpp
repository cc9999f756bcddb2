/*
 * Names and parses the outline options as short strings, and builds an ellipse outline from a
 * rectangle under them, or says why it would be refused. The classic method builds a TGrapEllipse,
 * optionally drops the axis copies, rotates about the centre and exports every point. The direct
 * method passes the rectangle to TraceTurnedEllipse instead. EveryNthOfLoop thins such a loop,
 * carrying a phase from one call to the next.
 */
#include "OutlineOptions.h"

#include "DirectRaster.h"
#include "Grapellipse.h"

#include <algorithm>

std::string_view NameOf(ERounding value)
{
    return value == ERounding::Up ? "up" : "nearest";
}

std::string_view NameOf(ERectAs value)
{
    return value == ERectAs::Dragged ? "dragged" : "normalised";
}

std::string_view NameOf(EAxisPoints value)
{
    return value == EAxisPoints::Twice ? "twice" : "once";
}

std::string_view NameOf(EMethod value)
{
    return value == EMethod::Classic ? "classic" : "direct";
}

// A name is accepted only if it equals the spelling NameOf gives; anything else yields nullopt.
std::optional<ERounding> ParseRounding(std::string_view name)
{
    for (const ERounding value : {ERounding::Up, ERounding::Nearest})
        if (name == NameOf(value))
            return value;
    return std::nullopt;
}

std::optional<ERectAs> ParseRectAs(std::string_view name)
{
    for (const ERectAs value : {ERectAs::Dragged, ERectAs::Normalised})
        if (name == NameOf(value))
            return value;
    return std::nullopt;
}

std::optional<EAxisPoints> ParseAxisPoints(std::string_view name)
{
    for (const EAxisPoints value : {EAxisPoints::Twice, EAxisPoints::Once})
        if (name == NameOf(value))
            return value;
    return std::nullopt;
}

std::optional<EMethod> ParseMethod(std::string_view name)
{
    for (const EMethod value : {EMethod::Classic, EMethod::Direct})
        if (name == NameOf(value))
            return value;
    return std::nullopt;
}

TRect NormalisedRect(const TRect& rect)
{
    return {std::min(rect.Left, rect.Right), std::min(rect.Top, rect.Bottom), std::max(rect.Left, rect.Right),
            std::max(rect.Top, rect.Bottom)};
}

ERefusal RefusalOf(const TRect& rect, const TOutlineOptions& options)
{
    const TRect built = options.rectAs == ERectAs::Normalised ? NormalisedRect(rect) : rect;
    // The classic refusals apply to both methods; the direct method can add only OutOfPlane, from
    // TraceAdmits.
    const ERefusal classic = TGrapEllipse::RefusalOf(built);
    if (classic != ERefusal::None || options.method == EMethod::Classic)
        return classic;
    return TraceAdmits(built) ? ERefusal::None : ERefusal::OutOfPlane;
}

std::vector<TPoint> OutlineOf(const TRect& rect, double angle, const TOutlineOptions& options)
{
    const TRect used = options.rectAs == ERectAs::Normalised ? NormalisedRect(rect) : rect;
    if (options.method == EMethod::Direct)
        return TraceTurnedEllipse(used, angle);
    TGrapEllipse ellipse(768);
    ellipse.SetRounding(options.rounding);
    if (!ellipse.BuildFromRect(used))
        return {};
    // DropAxisCopies compares points against this centre and expects an unturned build, so it has
    // to run before Rotate.
    const TPoint centre = CentreOf(used);
    if (options.axisPoints == EAxisPoints::Once)
        ellipse.DropAxisCopies(centre);
    ellipse.Rotate(centre, angle);
    ellipse.ExportAll();
    return {ellipse.ptAll.begin(), ellipse.ptAll.begin() + ellipse.nAll};
}

// The phase counts the points passed since the last one taken. Example: step 3, phase 0, 7 points:
// indices 2 and 5 are taken and phase becomes 1. The next call then starts at index 1.
std::vector<TPoint> EveryNthOfLoop(std::span<const TPoint> loop, std::int32_t step, std::int32_t& phase)
{
    const std::int64_t every = std::max<std::int64_t>(step, 1);
    const std::int64_t length = static_cast<std::int64_t>(loop.size());
    std::vector<TPoint> taken;
    // A step of 1 or less takes every point; an empty loop leaves the phase as it was.
    if (every == 1) {
        taken.assign(loop.begin(), loop.end());
        if (length > 0)
            phase = 0;
        return taken;
    }
    const std::int64_t skipped = std::max<std::int64_t>(phase, 0);
    const std::int64_t first = std::max<std::int64_t>(0, every - 1 - skipped);
    // When nothing is taken, the whole loop is added to the phase.
    if (first >= length) { // then skipped + length < every, which fits
        phase = static_cast<std::int32_t>(skipped + length);
        return taken;
    }
    taken.reserve(static_cast<std::size_t>((length - first + every - 1) / every));
    std::int64_t j = first;
    for (; j < length; j += every)
        taken.push_back(loop[static_cast<std::size_t>(j)]);
    phase = static_cast<std::int32_t>(length - 1 - (j - every));
    return taken;
}
