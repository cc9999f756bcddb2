/*
 * Turns the document's current outline, and the view, into files and clipboard contents through
 * six actions. Each handler is wrapped by Guarded, so an exception ends only that action. The file
 * handlers ask through callback members (dialogs on the window by default), remember the last
 * choice and the shared export folder, and report failures through m_showFailure. OutlineChanged
 * keeps four actions enabled only while HasOutline() holds; the two view-image actions are never
 * disabled here. Images are encoded to PNG in memory and written atomically.
 */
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

#include <algorithm>
#include <string_view>

namespace {

// A handler for a triggered action: an exception it throws (memory for a
// huge outline's text) is shown and stops there.
template <class Handler>
auto Guarded(OutlineExporter* exporter, Handler handler)
{
    // The exporter and the member pointer are captured, so the lambda takes no arguments and Qt
    // can call it from triggered.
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
    , actSaveViewImage(tr("Save &View Image…"))
    , actCopyViewImage(tr("Copy &View Image"))
    , m_window(window)
    , m_view(view)
    , m_document(document)
    , m_lastPointsFile{QStringLiteral("outline.csv"), OutlineFormat::Csv, ExportedPoints::Shown}
    , m_lastImageFile(QStringLiteral("outline.png"))
    , m_lastViewImage{QStringLiteral("view.png"), 1}
    , m_askPointsFile([this](const PointsFileChoice& suggested, const PointCounts& counts) {
        // The dialogs sit behind callback members, each opened with the window as parent and the
        // suggestion given to it.
        return AskPointsFile(&m_window, suggested, counts);
    })
    , m_askImageFile([this](const QString& suggested) { return AskImageFile(&m_window, suggested); })
    , m_askViewImageFile([this](const ViewImageChoice& suggested) { return AskViewImageFile(&m_window, suggested); })
    , m_showFailure([this](const QString& title, const QString& message) {
        QMessageBox::warning(&m_window, title, message);
    })
{
    actExportPoints.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_E));
    // Ctrl+S saves the session (File > Save Session).
    actSaveImage.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    actCopyPoints.setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    // QKeySequence::Copy is the platform's standard copy key, so Copy Image takes it.
    actCopyImage.setShortcut(QKeySequence::Copy);
    // Copy with Alt, as Copy Points is Copy with Shift; Save View Image has
    // no key (Save As would be the standard one, and means something else).
    actCopyViewImage.setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_C));
    connect(&actExportPoints, &QAction::triggered, this, Guarded(this, &OutlineExporter::ExportPoints));
    connect(&actSaveImage, &QAction::triggered, this, Guarded(this, &OutlineExporter::SaveImage));
    connect(&actCopyPoints, &QAction::triggered, this, Guarded(this, &OutlineExporter::CopyPoints));
    connect(&actCopyImage, &QAction::triggered, this, Guarded(this, &OutlineExporter::CopyImage));
    connect(&actSaveViewImage, &QAction::triggered, this, Guarded(this, &OutlineExporter::SaveViewImage));
    connect(&actCopyViewImage, &QAction::triggered, this, Guarded(this, &OutlineExporter::CopyViewImage));
    EnableActions();
}

void OutlineExporter::AddToMenus(QMenu& fileMenu, QAction* before, QMenu& editMenu)
{
    // The separator is inserted before `before` too, so it ends up between the three new actions
    // and `before`.
    fileMenu.insertActions(before, {&actExportPoints, &actSaveImage, &actSaveViewImage});
    fileMenu.insertSeparator(before);
    editMenu.addActions({&actCopyPoints, &actCopyImage, &actCopyViewImage});
}

void OutlineExporter::OutlineChanged(const OutlineSnapshot&)
{
    EnableActions();
}

void OutlineExporter::EnableActions()
{
    const bool enabled = HasOutline();
    // The view-image actions are left out: they render the viewport, which can be saved or copied
    // without an outline.
    for (QAction* action : {&actExportPoints, &actSaveImage, &actCopyPoints, &actCopyImage})
        action->setEnabled(enabled);
}

OutlineFormat OutlineExporter::FormatFor(const PointsFileChoice& choice)
{
    // An extension that names a format wins over the filter selected in the dialog; the filter's
    // format is used only when the name's extension names none.
    return OutlineFormatFromFileName(choice.fileName.toStdString()).value_or(choice.filterFormat);
}

std::span<const TPoint> OutlineExporter::ShownPoints() const
{
    // An empty span without an outline, so callers need no check of their own.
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
    // The last file name is suggested inside the shared export folder, so a folder chosen by
    // another export carries over.
    suggested.fileName = InExportFolder(m_lastPointsFile.fileName);
    const std::optional<PointsFileChoice> choice = m_askPointsFile(
        suggested, PointCounts{static_cast<std::int32_t>(ShownPoints().size()),
                               static_cast<std::int32_t>(EveryPoint().size())});
    // HasOutline is checked again because the outline may have changed while the modal dialog was
    // open; the request is read below only after this check.
    if (!choice || !HasOutline())
        return;
    // The choice is kept even when the write below fails, so the next dialog starts from it.
    m_lastPointsFile = *choice;
    RememberExportFolder(choice->fileName);
    const OutlineInfo shown = *m_document.Snapshot().request;
    const bool every = choice->points == ExportedPoints::Every;
    OutlineInfo info = shown;
    // For example, at step 4 with 100 shown points and 400 in all, choosing every point writes 400
    // points with step 1.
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
    // Checked again after the dialog, as in ExportPoints.
    if (!fileName || !HasOutline())
        return;
    m_lastImageFile = *fileName;
    RememberExportFolder(*fileName);
    // Image() renders the view at actual size, independent of the screen's pixel ratio.
    WritePng(Image(), *fileName, tr("Save Image"));
}

// The image is encoded in memory first, so that the file is replaced only by
// a whole PNG, through the atomic writer every export uses.
void OutlineExporter::WritePng(const QImage& image, const QString& fileName, const QString& title)
{
    QByteArray png;
    QBuffer buffer(&png);
    // A buffer that will not open and an encoder that fails give the same message, and the file on
    // disk is not touched.
    if (!buffer.open(QIODevice::WriteOnly) || !image.save(&buffer, "PNG")) {
        m_showFailure(title, tr("Cannot write \"%1\": the image cannot be encoded as PNG").arg(fileName));
        return;
    }
    // The writer calls the lambda with a sink that takes the whole PNG at once; a returned string
    // is the error shown.
    const std::optional<QString> error = WriteFileAtomically(fileName, [&png](const ByteSink& sink) {
        return sink(std::string_view(png.constData(), static_cast<std::size_t>(png.size())));
    }, WriteTarget::RegularFileOnly);
    if (error)
        m_showFailure(title, *error);
}

QImage OutlineExporter::ViewImage(int scale) const
{
    // The scale is clamped to 1 or 2 and multiplied by the viewport's device pixel ratio: for
    // example, scale 2 on a screen with ratio 1.5 renders at 3.
    return m_view.RenderViewport(m_view.viewport()->devicePixelRatioF() * std::clamp(scale, 1, 2));
}

void OutlineExporter::SaveViewImage()
{
    // Unlike the outline exports, there is no HasOutline check, since the view can be saved
    // without an outline.
    ViewImageChoice suggested = m_lastViewImage;
    suggested.fileName = InExportFolder(m_lastViewImage.fileName);
    const std::optional<ViewImageChoice> choice = m_askViewImageFile(suggested);
    if (!choice)
        return;
    m_lastViewImage = *choice;
    RememberExportFolder(choice->fileName);
    WritePng(ViewImage(choice->scale), choice->fileName, tr("Save View Image"));
}

// At the screen's device pixel ratio: the pixels the screen shows.
void OutlineExporter::CopyViewImage()
{
    // Scale 1 here, whatever was last chosen in Save View Image.
    QGuiApplication::clipboard()->setImage(ViewImage(1));
}

void OutlineExporter::CopyPoints()
{
    if (!HasOutline())
        return;
    // The clipboard always gets the shown points as CSV with the request's step, whatever format
    // or points the last Export Points used.
    const std::string text = OutlineText(OutlineFormat::Csv, *m_document.Snapshot().request, ShownPoints());
    // The UTF-8 bytes are converted with their explicit size, so the conversion does not depend on
    // a terminating zero.
    QGuiApplication::clipboard()->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void OutlineExporter::CopyImage()
{
    if (!HasOutline())
        return;
    QGuiApplication::clipboard()->setImage(Image());
}
