#include "ExportFileDialogs.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QGridLayout>
#include <QLabel>

#include <array>

namespace {

const QString kExportFolderKey = QStringLiteral("exports/folder");

constexpr std::array kFormats{OutlineFormat::Csv, OutlineFormat::Json, OutlineFormat::Svg};

QString Extension(OutlineFormat format)
{
    const std::string_view name = OutlineFormatName(format);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString FilterOf(OutlineFormat format)
{
    switch (format) {
    case OutlineFormat::Csv:
        return QFileDialog::tr("CSV, one x,y line per point (*.csv)");
    case OutlineFormat::Json:
        return QFileDialog::tr("JSON with the rectangle, step and angle (*.json)");
    case OutlineFormat::Svg:
        return QFileDialog::tr("SVG drawing of the outline (*.svg)");
    }
    return {};
}

QString CountText(std::int32_t count)
{
    return count == 1 ? QFileDialog::tr("1 point") : QFileDialog::tr("%1 points").arg(count);
}

} // namespace

QString InExportFolder(const QString& fileName)
{
    const QString folder = QSettings().value(kExportFolderKey, QDir::homePath()).toString();
    return QDir(folder).filePath(QFileInfo(fileName).fileName());
}

void RememberExportFolder(const QString& fileName)
{
    QSettings().setValue(kExportFolderKey, QFileInfo(fileName).absolutePath());
}

// Qt's own dialog rather than the platform's, so that the choice of points
// can sit in its layout, in a row below the file type.
std::optional<PointsFileChoice> AskPointsFile(QWidget* parent, const PointsFileChoice& suggested,
                                              const PointCounts& counts)
{
    QFileDialog dialog(parent, QFileDialog::tr("Export Points"), suggested.fileName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const OutlineFormat format : kFormats)
        filters << FilterOf(format);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(FilterOf(suggested.filterFormat));
    dialog.setDefaultSuffix(Extension(suggested.filterFormat));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        const qsizetype index = filters.indexOf(filter);
        if (index >= 0)
            dialog.setDefaultSuffix(Extension(kFormats[static_cast<std::size_t>(index)]));
    });

    QLabel label(QFileDialog::tr("Points:"));
    QComboBox points;
    points.addItem(QFileDialog::tr("The points shown (%1)").arg(CountText(counts.shown)));
    points.addItem(QFileDialog::tr("Every rasterized point (%1)").arg(CountText(counts.every)));
    points.setCurrentIndex(suggested.points == ExportedPoints::Every ? 1 : 0);
    label.setBuddy(&points);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(&label, row, 0);
        grid->addWidget(&points, row, 1);
    }

    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
    return PointsFileChoice{dialog.selectedFiles().constFirst(),
                            filter >= 0 ? kFormats[static_cast<std::size_t>(filter)] : OutlineFormat::Csv,
                            points.currentIndex() == 1 ? ExportedPoints::Every : ExportedPoints::Shown};
}

std::optional<QString> AskImageFile(QWidget* parent, const QString& suggested)
{
    QFileDialog dialog(parent, QFileDialog::tr("Save Image"), suggested, QFileDialog::tr("PNG image (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
