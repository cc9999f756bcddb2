#pragma once

#include "ExportFileDialogs.h"
#include "OutlineDocument.h"
#include "OutlineEncoder.h"

#include <QAction>
#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>
#include <span>

class QMenu;
class QWidget;
class VectorImageView;

// Takes the outline on screen out of the window: File > Export Points…,
// Save Image… and Save View Image…, Edit > Copy Points, Copy Image and Copy
// View Image.
//
// The points are the document's current snapshot, read at the time of the
// export: the points shown (never exported again here, which would move the
// decimation phase) or every point of the same build and turn, with the
// rectangle, step and track bar position they were made from. The actions
// are enabled only while there is an outline, except those of the view's
// image: the view as it looks on screen (its visible part at the current
// zoom and scroll, with the pixel view, marks and overlays), at the screen's
// device pixel ratio or twice that. The dialogs start in the
// folder of the last export of any kind.
//
// Files are written atomically; a failure is shown as a message naming the
// file and the reason, and an earlier file of that name stays as it was. The
// file dialogs and the message box are function objects, which tests replace.
class OutlineExporter : public QObject {
    Q_OBJECT

public:
    using PointsFileAsker = std::function<std::optional<PointsFileChoice>(const PointsFileChoice& suggested,
                                                                          const PointCounts& counts)>;
    using ImageFileAsker = std::function<std::optional<QString>(const QString& suggested)>;
    using ViewImageFileAsker = std::function<std::optional<ViewImageChoice>(const ViewImageChoice& suggested)>;
    using FailureDisplay = std::function<void(const QString& title, const QString& message)>;

    OutlineExporter(QWidget& window, VectorImageView& view, const OutlineDocument& document);

    // Export Points and Save Image go into the file menu before `before`,
    // the copies into the edit menu.
    void AddToMenus(QMenu& fileMenu, QAction* before, QMenu& editMenu);

    // The document published a new snapshot.
    void OutlineChanged(const OutlineSnapshot& snapshot);
    bool HasOutline() const { return m_document.Snapshot().request.has_value(); }

    void SetPointsFileAsker(PointsFileAsker asker) { m_askPointsFile = std::move(asker); }
    void SetImageFileAsker(ImageFileAsker asker) { m_askImageFile = std::move(asker); }
    void SetViewImageFileAsker(ViewImageFileAsker asker) { m_askViewImageFile = std::move(asker); }
    void SetFailureDisplay(FailureDisplay display) { m_showFailure = std::move(display); }

    // The format a points file is written in: the one its name's extension
    // names, else the one of the filter selected in the dialog.
    static OutlineFormat FormatFor(const PointsFileChoice& choice);

    // The canvas with the outline drawn as at 1x, at bitmap size.
    QImage Image() const;
    // The view as on screen at `scale` times the screen's device pixel ratio.
    QImage ViewImage(int scale) const;

    QAction actExportPoints;
    QAction actSaveImage;
    QAction actCopyPoints;
    QAction actCopyImage;
    QAction actSaveViewImage;
    QAction actCopyViewImage;

private:
    void ExportPoints();
    void SaveImage();
    void CopyPoints();
    void CopyImage();
    void SaveViewImage();
    void CopyViewImage();
    // Writes `image` as PNG atomically; a failure is shown under `title`.
    void WritePng(const QImage& image, const QString& fileName, const QString& title);
    void EnableActions();
    std::span<const TPoint> ShownPoints() const;
    std::span<const TPoint> EveryPoint() const;

    QWidget& m_window;
    VectorImageView& m_view;
    const OutlineDocument& m_document;
    PointsFileChoice m_lastPointsFile;
    QString m_lastImageFile;
    ViewImageChoice m_lastViewImage;
    PointsFileAsker m_askPointsFile;
    ImageFileAsker m_askImageFile;
    ViewImageFileAsker m_askViewImageFile;
    FailureDisplay m_showFailure;
};
