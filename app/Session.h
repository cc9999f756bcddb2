#pragma once

#include "OutlineDocument.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdint>
#include <optional>
#include <variant>

// What a session file keeps of the window: the outline's rectangle (none
// when no outline is shown), step, angle and conventions, the view's zoom
// and the switches of the view and the panels. Free of Qt Gui and Widgets.
//
// The file is a small JSON object, {"format": "ellipse-rotation-session",
// "version": 1, "rect": [L, T, R, B] or null, "step": N, "angle": DEG,
// "zoom": Z, "options": {"rounding": ..., "rectAs": ..., "axisPoints": ...,
// "method": ..., "restartPhase": BOOL}, "toggles": {"pixelView": BOOL,
// "idealEllipse": BOOL, "algorithmPanel": BOOL, "qualityPanel": BOOL,
// "rulers": BOOL}}, with the options' names of OutlineOptions.h. Reading
// checks every member (its type, its range, the rectangle admitted by the
// rasterizer as the conventions build it, the format and the version) and
// either gives the whole session or one sentence saying what is wrong:
// nothing of a bad file is ever half taken. Members it does not know are
// left alone, so that a later version 1 may add some. Writing goes through
// an AtomicFileWriter, so a failed write keeps the earlier file.
struct Session {
    Q_DECLARE_TR_FUNCTIONS(Session)

public:
    static constexpr int VERSION = 1;
    // A session file is a few hundred bytes; a larger file than this is
    // refused before it is read.
    static constexpr std::int64_t MAX_FILE_BYTES = std::int64_t{1} << 20;
    static constexpr std::int32_t MIN_STEP = 1;
    static constexpr std::int32_t MAX_STEP = 30;
    // The zoom ladder's ends (ZoomLadder.h).
    static constexpr double MIN_ZOOM = 1.0 / 16;
    static constexpr double MAX_ZOOM = 32.0;

    // The switches of the view and the panels.
    struct Toggles {
        bool pixelView = false;
        bool idealEllipse = false;
        bool algorithmPanel = false;
        bool qualityPanel = false;
        bool rulers = true;

        friend bool operator==(const Toggles&, const Toggles&) = default;
    };

    std::optional<TRect> rect;
    std::int32_t step = 1;
    double degrees = 0;
    double zoom = 1;
    OutlineConventions conventions;
    Toggles toggles;

    friend bool operator==(const Session&, const Session&) = default;

    // Either a session or the message that says why there is none.
    using Result = std::variant<Session, QString>;

    QByteArray ToJson() const;
    static Result FromJson(const QByteArray& json);

    // Reads the file `fileName` (at most MAX_FILE_BYTES).
    static Result Read(const QString& fileName);
    // Writes the file atomically: nothing when it is in place, else the
    // one-line message of the failure.
    std::optional<QString> Write(const QString& fileName) const;

    // Why the rasterizer refuses `rect` built with `options` (the
    // rectangle normalised first where they ask for it), as one sentence;
    // nothing when it is admitted.
    static std::optional<QString> RefusalOf(const TRect& rect, const TOutlineOptions& options = {});
};
