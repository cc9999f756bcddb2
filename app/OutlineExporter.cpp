#include "OutlineExporter.h"

#include "AtomicFileWriter.h"
#include "GuardedApplication.h"
#include "OutlineFile.h"
#include "VectorImageView.h"

#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QMenu>
#include <QMessageBox>

#include <string_view>

namespace {

// A handler for a triggered action: an exception it throws (memory for a
// huge outline's text) is shown and stops there.
template <class Handler>
auto Guarded(OutlineExporter* exporter, Handler handler)
{
    return [exporter, handler] {
        try {
            (exporter->*handler)();
        } catch (...) {
            GuardedApplication::ShowCurrentException();
        }
    };
}

} // namespace

OutlineExporter::OutlineExporter(QWidget& window, VectorImageView& view, const OutlineDocument& document)
    : actExportPoints(tr("&Export Points…"))
    , actSaveImage(tr("&Save Image…"))
    , actCopyPoints(tr("Copy &Points"))
    , actCopyImage(tr("&Copy Image"))
    , m_window(window)
    , m_view(view)
    , m_document(document)
    , m_lastPointsFile{QStringLiteral("outline.csv"), OutlineFormat::Csv, ExportedPoints::Shown}
    , m_lastImageFile(QStringLiteral("outline.png"))
    , m_askPointsFile([this](const PointsFileChoice& suggested, const PointCounts& counts) {
        return AskPointsFile(&m_window, suggested, counts);
    })
    , m_askImageFile([this](const QString& suggested) { return AskImageFile(&m_window, suggested); })
    , m_showFailure([this](const QString& title, const QString& message) {
        QMessageBox::warning(&m_window, title, message);
    })
{
    actExportPoints.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    actSaveImage.setShortcut(QKeySequence::Save);
    actCopyPoints.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    actCopyImage.setShortcut(QKeySequence::Copy);
    connect(&actExportPoints, &QAction::triggered, this, Guarded(this, &OutlineExporter::ExportPoints));
    connect(&actSaveImage, &QAction::triggered, this, Guarded(this, &OutlineExporter::SaveImage));
    connect(&actCopyPoints, &QAction::triggered, this, Guarded(this, &OutlineExporter::CopyPoints));
    connect(&actCopyImage, &QAction::triggered, this, Guarded(this, &OutlineExporter::CopyImage));
    EnableActions();
}

void OutlineExporter::AddToMenus(QMenu& fileMenu, QAction* before, QMenu& editMenu)
{
    fileMenu.insertActions(before, {&actExportPoints, &actSaveImage});
    fileMenu.insertSeparator(before);
    editMenu.addActions({&actCopyPoints, &actCopyImage});
}

void OutlineExporter::OutlineChanged(const OutlineSnapshot&)
{
    EnableActions();
}

void OutlineExporter::EnableActions()
{
    const bool enabled = HasOutline();
    for (QAction* action : {&actExportPoints, &actSaveImage, &actCopyPoints, &actCopyImage})
        action->setEnabled(enabled);
}

OutlineFormat OutlineExporter::FormatFor(const PointsFileChoice& choice)
{
    return OutlineFormatFromFileName(choice.fileName.toStdString()).value_or(choice.filterFormat);
}

std::span<const TPoint> OutlineExporter::ShownPoints() const
{
    return HasOutline() ? m_document.Snapshot().shown : std::span<const TPoint>();
}

std::span<const TPoint> OutlineExporter::EveryPoint() const
{
    return HasOutline() ? m_document.Snapshot().all : std::span<const TPoint>();
}

QImage OutlineExporter::Image() const
{
    return m_view.RenderActualSize();
}

// Every point is written with step 1, as that is what the file holds.
void OutlineExporter::ExportPoints()
{
    if (!HasOutline())
        return;
    PointsFileChoice suggested = m_lastPointsFile;
    suggested.fileName = InExportFolder(m_lastPointsFile.fileName);
    const std::optional<PointsFileChoice> choice = m_askPointsFile(
        suggested, PointCounts{static_cast<std::int32_t>(ShownPoints().size()),
                               static_cast<std::int32_t>(EveryPoint().size())});
    if (!choice || !HasOutline())
        return;
    m_lastPointsFile = *choice;
    RememberExportFolder(choice->fileName);
    const OutlineInfo shown = *m_document.Snapshot().request;
    const bool every = choice->points == ExportedPoints::Every;
    OutlineInfo info = shown;
    if (every)
        info.step = 1;
    if (const std::optional<QString> failure =
            SaveOutline(choice->fileName, FormatFor(*choice), info, every ? EveryPoint() : ShownPoints(), WriteTarget::RegularFileOnly))
        m_showFailure(tr("Export Points"), *failure);
}

void OutlineExporter::SaveImage()
{
    if (!HasOutline())
        return;
    const std::optional<QString> fileName = m_askImageFile(InExportFolder(m_lastImageFile));
    if (!fileName || !HasOutline())
        return;
    m_lastImageFile = *fileName;
    RememberExportFolder(*fileName);
    QByteArray png;
    QBuffer buffer(&png);
    if (!buffer.open(QIODevice::WriteOnly) || !Image().save(&buffer, "PNG")) {
        m_showFailure(tr("Save Image"), tr("Cannot write \"%1\": the image cannot be encoded as PNG").arg(*fileName));
        return;
    }
    const std::optional<QString> error = WriteFileAtomically(*fileName, [&png](const ByteSink& sink) {
        return sink(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    }, WriteTarget::RegularFileOnly);
    if (error)
        m_showFailure(tr("Save Image"), *error);
}

void OutlineExporter::CopyPoints()
{
    if (!HasOutline())
        return;
    const std::string text = OutlineText(OutlineFormat::Csv, *m_document.Snapshot().request, ShownPoints());
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void OutlineExporter::CopyImage()
{
    if (!HasOutline())
        return;
    QGuiApplication::clipboard()->setImage(Image());
}
