#pragma once

#include "OutlineFormat.h"

#include <QString>

#include <cstdint>
#include <optional>

class QWidget;

// Which points File > Export Points… writes: those of the outline on screen
// (every N-th) or every rasterized point of the same build and turn.
enum class ExportedPoints {
    Shown,
    Every,
};

// What the Export Points dialog returns: the file, the format of the filter
// selected in it, and which points.
struct PointsFileChoice {
    QString fileName;
    OutlineFormat filterFormat = OutlineFormat::Csv;
    ExportedPoints points = ExportedPoints::Shown;
};

// The counts the Export Points dialog shows beside its choice of points.
struct PointCounts {
    std::int32_t shown = 0;
    std::int32_t every = 0;
};

// The save dialog of Export Points: a filter per format and a choice between
// the points shown and every point, starting from `suggested`. A name typed
// without an extension gets the selected filter's, unless it names an
// existing file that is not a regular file (such as /dev/full); a name with
// double quotes is kept as typed. Nothing when cancelled.
std::optional<PointsFileChoice> AskPointsFile(QWidget* parent, const PointsFileChoice& suggested,
                                              const PointCounts& counts);

// The export dialogs share one folder, remembered across runs: a file name
// placed in it (its own folder dropped), and the folder of a file just
// written. The folder starts as the home folder.
QString InExportFolder(const QString& fileName);
void RememberExportFolder(const QString& fileName);

// The save dialog of Export Steps: a filter per format of the decision
// table (CSV, Markdown, LaTeX), the one of `suggested`'s extension selected
// first. A name typed without an extension gets the selected filter's, with
// the same handling of typed names; the extension then chooses the format.
// Nothing when cancelled.
std::optional<QString> AskStepsFile(QWidget* parent, const QString& suggested);

// The save dialog of Save Image, for a PNG file, starting from `suggested`,
// with the same handling of typed names. Nothing when cancelled.
std::optional<QString> AskImageFile(QWidget* parent, const QString& suggested);

// What the Save View Image dialog returns: the file and the scale, 1 for the
// screen's resolution or 2 for twice that.
struct ViewImageChoice {
    QString fileName;
    int scale = 1;
};

// The save dialog of Save View Image: a PNG file and a choice of scale
// ("1x" or "2x"), starting from `suggested`, with the same handling of typed
// names. Nothing when cancelled.
std::optional<ViewImageChoice> AskViewImageFile(QWidget* parent, const ViewImageChoice& suggested);
