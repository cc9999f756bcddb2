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

std::vector<TPoint> OutlineOf(const TRect& rect, double angle, const TOutlineOptions& options)
{
    const TRect used = options.rectAs == ERectAs::Normalised ? NormalisedRect(rect) : rect;
    if (options.method == EMethod::Direct)
        return TraceTurnedEllipse(used, angle);
    TGrapEllipse ellipse(768);
    ellipse.SetRounding(options.rounding);
    if (!ellipse.BuildFromRect(used))
        return {};
    const TPoint centre = CentreOf(used);
    if (options.axisPoints == EAxisPoints::Once)
        ellipse.DropAxisCopies(centre);
    ellipse.Rotate(centre, angle);
    ellipse.ExportAll();
    return {ellipse.ptAll.begin(), ellipse.ptAll.begin() + ellipse.nAll};
}
