/*
 * Shows the save dialogs for points, steps and images, with a points or scale selector added to
 * Qt's own dialog layout where one is needed. Every filter list follows the order of its format
 * array, so a filter's index maps back to its format, and the default suffix follows the chosen
 * filter. SaveFileDialog takes over names with double quotes and names of existing special files.
 * Each Ask function returns nothing on cancel or an empty name. InExportFolder and
 * RememberExportFolder keep the last export folder in QSettings.
 */
#include "ExportFileDialogs.h"

#include "DecisionTables.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>

#include <array>

// The translation context of the export dialogs' texts, kept apart from Qt's
// own QFileDialog texts.
class ExportFileDialogs {
    Q_DECLARE_TR_FUNCTIONS(ExportFileDialogs)
};

namespace {

// The remembered folder; InExportFolder uses the home folder when none is stored.
const QString kExportFolderKey = QStringLiteral("exports/folder");


QString Extension(OutlineFormat format)
{
    const std::string_view name = OutlineFormatName(format);
    // The format's name becomes the file suffix set as the dialog's default.
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString FilterOf(OutlineFormat format)
{
    switch (format) {
    case OutlineFormat::Csv:
        return ExportFileDialogs::tr("CSV, one x,y line per point (*.csv)");
    case OutlineFormat::Json:
        return ExportFileDialogs::tr("JSON with the rectangle, step and angle (*.json)");
    case OutlineFormat::Svg:
        return ExportFileDialogs::tr("SVG drawing of the outline (*.svg)");
    }
    return {};
}

QString StepsFilterOf(EStepsFormat format)
{
    switch (format) {
    case EStepsFormat::Csv:
        return ExportFileDialogs::tr("CSV, one k,region,x,y,p,move line per step (*.csv)");
    case EStepsFormat::Markdown:
        return ExportFileDialogs::tr("Markdown table (*.md)");
    case EStepsFormat::Latex:
        return ExportFileDialogs::tr("LaTeX tabular (*.tex)");
    }
    return {};
}

QString StepsExtension(EStepsFormat format)
{
    const std::string_view name = StepsFormatExtension(format);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

QString CountText(std::int32_t count)
{
    // Singular only for exactly 1; 0 reads as 0 points.
    return count == 1 ? ExportFileDialogs::tr("1 point") : ExportFileDialogs::tr("%1 points").arg(count);
}

// A save dialog that keeps the name as typed where Qt's own handling would
// change it: Qt reads a name with double quotes as a list of quoted names
// (`p "qa" b.csv` became `qa.csv`), and adds the default suffix to a name
// without one even when that names an existing file that is not a regular
// file (`/dev/full` became `/dev/full.csv`). Such names are taken here, the
// rest are left to Qt. A platform's native dialog, where one is used, is
// left alone.
class SaveFileDialog : public QFileDialog {
public:
    using QFileDialog::QFileDialog;

    // The file chosen: the name taken here, or Qt's selection.
    QString ChosenFile() const
    {
        if (!m_chosen.isEmpty())
            return m_chosen;
        const QStringList files = selectedFiles();
        return files.isEmpty() ? QString() : files.constFirst();
    }

    void accept() override
    {
        m_chosen.clear();
        // The name as typed comes from the line edit of Qt's own dialog; when it is not found, the
        // name is empty and Qt handles the accept.
        const auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString typed = edit != nullptr ? edit->text() : QString();
        if (typed.isEmpty()) {
            QFileDialog::accept();
            return;
        }
        // A relative name is resolved against the folder the dialog shows.
        const QString path = QDir::cleanPath(directory().absoluteFilePath(typed));
        const QFileInfo info(path);
        // Special means the file exists but is neither a regular file nor a folder, as for
        // /dev/full.
        const bool special = info.exists() && !info.isFile() && !info.isDir();
        if (!special && !typed.contains(u'"')) {
            QFileDialog::accept();
            return;
        }
        // Reached only for a folder name with double quotes.
        if (info.isDir()) {
            QFileDialog::accept(); // opens the folder
            return;
        }
        QString name = path;
        // The suffix is added only when the file name has no dot and is not special: p "qa" b
        // becomes p "qa" b.csv.
        if (!special && !defaultSuffix().isEmpty() && !info.fileName().contains(u'.'))
            name += u'.' + defaultSuffix();
        const QFileInfo chosen(name);
        // Only an existing regular file asks to be replaced; No keeps the dialog open.
        if (chosen.exists() && chosen.isFile() && !testOption(QFileDialog::DontConfirmOverwrite)) {
            const auto answer = QMessageBox::warning(this, windowTitle(),
                                                     ExportFileDialogs::tr("%1 already exists.\nDo you want to replace it?")
                                                         .arg(chosen.fileName()),
                                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            if (answer != QMessageBox::Yes)
                return;
        }
        m_chosen = name;
        // QDialog::accept closes the dialog without QFileDialog reading the name again.
        QDialog::accept();
    }

private:
    QString m_chosen;
};

} // namespace

QString InExportFolder(const QString& fileName)
{
    const QString folder = QSettings().value(kExportFolderKey, QDir::homePath()).toString();
    // Only the file name of the suggestion is kept and placed in the remembered folder.
    return QDir(folder).filePath(QFileInfo(fileName).fileName());
}

void RememberExportFolder(const QString& fileName)
{
    // The folder of the chosen file is stored for the next export.
    QSettings().setValue(kExportFolderKey, QFileInfo(fileName).absolutePath());
}

// Qt's own dialog rather than the platform's, so that the choice of points
// can sit in its layout, in a row below the file type.
std::optional<PointsFileChoice> AskPointsFile(QWidget* parent, const PointsFileChoice& suggested,
                                              const PointCounts& counts)
{
    SaveFileDialog dialog(parent, ExportFileDialogs::tr("Export Points"), suggested.fileName);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const OutlineFormat format : OUTLINE_FORMATS)
        filters << FilterOf(format);
    dialog.setNameFilters(filters);
    dialog.selectNameFilter(FilterOf(suggested.filterFormat));
    // The suffix starts with the suggested format and changes with each filter selection below.
    dialog.setDefaultSuffix(Extension(suggested.filterFormat));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        const qsizetype index = filters.indexOf(filter);
        if (index >= 0)
            dialog.setDefaultSuffix(Extension(OUTLINE_FORMATS[static_cast<std::size_t>(index)]));
    });

    QLabel label(ExportFileDialogs::tr("Points:"));
    QComboBox points;
    points.addItem(ExportFileDialogs::tr("The points shown (%1)").arg(CountText(counts.shown)));
    points.addItem(ExportFileDialogs::tr("Every rasterized point (%1)").arg(CountText(counts.every)));
    points.setCurrentIndex(suggested.points == ExportedPoints::Every ? 1 : 0);
    label.setBuddy(&points);
    // The points row is added only when Qt's dialog lays out in a grid; otherwise the selector
    // stays hidden and the suggested choice is returned.
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(&label, row, 0);
        grid->addWidget(&points, row, 1);
    }

    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
        return std::nullopt;
    const qsizetype filter = filters.indexOf(dialog.selectedNameFilter());
    // A filter not in the list falls back to CSV.
    return PointsFileChoice{dialog.ChosenFile(),
                            filter >= 0 ? OUTLINE_FORMATS[static_cast<std::size_t>(filter)] : OutlineFormat::Csv,
                            points.currentIndex() == 1 ? ExportedPoints::Every : ExportedPoints::Shown};
}

std::optional<QString> AskStepsFile(QWidget* parent, const QString& suggested)
{
    SaveFileDialog dialog(parent, ExportFileDialogs::tr("Export Steps"), suggested);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    QStringList filters;
    for (const EStepsFormat format : STEPS_FORMATS)
        filters << StepsFilterOf(format);
    dialog.setNameFilters(filters);
    // The first filter comes from the suggested name's extension, or CSV when it is not known.
    const EStepsFormat first = StepsFormatFromFileName(suggested.toStdString()).value_or(EStepsFormat::Csv);
    dialog.selectNameFilter(StepsFilterOf(first));
    dialog.setDefaultSuffix(StepsExtension(first));
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, filters](const QString& filter) {
        const qsizetype index = filters.indexOf(filter);
        if (index >= 0)
            dialog.setDefaultSuffix(StepsExtension(STEPS_FORMATS[static_cast<std::size_t>(index)]));
    });
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
        return std::nullopt;
    return dialog.ChosenFile();
}

std::optional<QString> AskImageFile(QWidget* parent, const QString& suggested)
{
    // The platform's dialog may be used here; the name is then Qt's selection.
    SaveFileDialog dialog(parent, ExportFileDialogs::tr("Save Image"), suggested, ExportFileDialogs::tr("PNG image (*.png)"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));
    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
        return std::nullopt;
    return dialog.ChosenFile();
}

// Qt's own dialog, as for Export Points, so that the scale sits in its
// layout below the file type.
std::optional<ViewImageChoice> AskViewImageFile(QWidget* parent, const ViewImageChoice& suggested)
{
    SaveFileDialog dialog(parent, ExportFileDialogs::tr("Save View Image"), suggested.fileName,
                          ExportFileDialogs::tr("PNG image (*.png)"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QStringLiteral("png"));

    QLabel label(ExportFileDialogs::tr("S&cale:"));
    QComboBox scale;
    scale.addItem(ExportFileDialogs::tr("1x (the screen's resolution)"));
    scale.addItem(ExportFileDialogs::tr("2x (twice the screen's resolution)"));
    // Only a suggested scale of exactly 2 preselects 2x; any other value preselects 1x.
    scale.setCurrentIndex(suggested.scale == 2 ? 1 : 0);
    label.setBuddy(&scale);
    if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout())) {
        const int row = grid->rowCount();
        grid->addWidget(&label, row, 0);
        grid->addWidget(&scale, row, 1);
    }

    if (dialog.exec() != QDialog::Accepted || dialog.ChosenFile().isEmpty())
        return std::nullopt;
    // The scale comes back as 1 or 2, from the selector's index.
    return ViewImageChoice{dialog.ChosenFile(), scale.currentIndex() == 1 ? 2 : 1};
}
