#include "Unit1.h"

#include "WindowPlacement.h"

#include <QImage>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <cstdlib>

namespace {

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 768;
constexpr std::uint32_t kWhite = 16777215;
constexpr std::uint32_t kRed = 255;
constexpr double kOutlineWidth = 4;
// The narrowest view the window keeps beside the panel, and the space kept
// below the panel's lowest control.
constexpr int kMinimumViewWidth = 160;
constexpr int kPanelBottomMargin = 8;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , actQuit(tr("&Quit"), this)
    , actZoomIn(tr("Zoom &In"), this)
    , actZoomOut(tr("Zoom &Out"), this)
    , actActualSize(tr("&Actual Size (100%)"), this)
    , actFitCanvas(tr("&Fit Canvas"), this)
    , actPixelView(tr("&Pixel View"), this)
    , actIdealEllipse(tr("I&deal Ellipse"), this)
    , actHowToUse(tr("&How to use"), this)
    , actAbout(tr("&About"), this)
    , m_readouts(*statusBar())
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setupUi(&m_content);
    setWindowTitle(m_content.windowTitle());
    setCentralWidget(&m_content);
    AlignAngleScale();
    panelAlgorithm = std::make_unique<AlgorithmPanel>(*PaintView, *statusBar(), this);
    addDockWidget(Qt::RightDockWidgetArea, panelAlgorithm.get());
    panelAlgorithm->hide();
    connect(panelAlgorithm.get(), &AlgorithmPanel::RebuildWanted, this, [this] { Guarded(&TForm1::trackRotateChange)(this); });
    BuildMenus();
    outlineExport = std::make_unique<OutlineExporter>(*this, *PaintView, Ellipse);
    outlineExport->AddToMenus(*menuFile, &panelAlgorithm->ExportAction(), *menuEdit);
    FitToScreen();

    connect(PaintView, &VectorImageView::MouseDown, this, Guarded(&TForm1::PaintViewMouseDown));
    connect(PaintView, &VectorImageView::MouseMove, this, Guarded(&TForm1::ShowCursorPosition));
    connect(PaintView, &VectorImageView::MouseMove, this, Guarded(&TForm1::PaintViewMouseMove));
    connect(PaintView, &VectorImageView::MouseUp, this, Guarded(&TForm1::PaintViewMouseUp));
    connect(trackRotate, &TrackBar::Change, this, Guarded(&TForm1::trackRotateChange));
    connect(PaintView, &VectorImageView::ZoomChanged, this, [this](double zoom) { m_readouts.ShowZoom(zoom); });
}

// The exports and the panel, which read the ellipse and the view, go first;
// the ellipse goes before the controls.
TForm1::~TForm1()
{
    outlineExport.reset();
    panelAlgorithm.reset();
    Ellipse.reset();
}

QString TForm1::AboutText()
{
    const QString version = QCoreApplication::applicationVersion();
    return tr("<p><b>Ellipse rotation</b>%1</p>"
              "<p>Rasterizes the ellipse inscribed in a dragged rectangle with the integer midpoint "
              "algorithm, thins and turns it, and shows the raster pixel by pixel.</p>"
              "<p>Qt %2</p>")
        .arg(version.isEmpty() ? QString() : tr("<br>Version %1").arg(version.toHtmlEscaped()),
             QString::fromLatin1(qVersion()));
}

void TForm1::BuildMenus()
{
    menuFile = menuBar()->addMenu(tr("&File"));
    // Ctrl+Q where the platform has no binding of its own for Quit.
    const QList<QKeySequence> quitKeys = QKeySequence::keyBindings(QKeySequence::Quit);
    actQuit.setShortcuts(quitKeys.isEmpty() ? QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Q)} : quitKeys);
    actQuit.setMenuRole(QAction::QuitRole);
    connect(&actQuit, &QAction::triggered, this, &QWidget::close);
    menuFile->addAction(&panelAlgorithm->ExportAction());
    menuFile->addSeparator();
    menuFile->addAction(&actQuit);

    menuEdit = menuBar()->addMenu(tr("&Edit"));

    menuView = menuBar()->addMenu(tr("&View"));
    actZoomIn.setShortcuts({QKeySequence(QKeySequence::ZoomIn), QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    actZoomOut.setShortcut(QKeySequence::ZoomOut);
    actActualSize.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_0));
    actPixelView.setCheckable(true);
    actPixelView.setChecked(PaintView->PixelView());
    actIdealEllipse.setCheckable(true);
    actIdealEllipse.setChecked(PaintView->IdealEllipseShown());
    connect(&actZoomIn, &QAction::triggered, PaintView, &VectorImageView::ZoomIn);
    connect(&actZoomOut, &QAction::triggered, PaintView, &VectorImageView::ZoomOut);
    connect(&actActualSize, &QAction::triggered, PaintView, &VectorImageView::ActualSize);
    connect(&actFitCanvas, &QAction::triggered, PaintView, &VectorImageView::FitCanvas);
    connect(&actPixelView, &QAction::toggled, PaintView, &VectorImageView::SetPixelView);
    connect(&actIdealEllipse, &QAction::toggled, PaintView, &VectorImageView::SetIdealEllipseShown);
    menuView->addActions({&actZoomIn, &actZoomOut, &actActualSize, &actFitCanvas});
    menuView->addSeparator();
    menuView->addActions({&actPixelView, &actIdealEllipse, panelAlgorithm->toggleViewAction()});

    menuHelp = menuBar()->addMenu(tr("&Help"));
    actHowToUse.setShortcut(QKeySequence::HelpContents);
    connect(&actHowToUse, &QAction::triggered, this, [this] {
        QMessageBox::information(
            this, tr("How to use"),
            tr("<p><b>Drag</b> over the canvas to span a rectangle; the ellipse inscribed in it is "
               "rasterized and shown as a red outline through every N-th point.</p>"
               "<p><b>Resolution</b> sets N; <b>Rotation angle</b> turns the outline about the "
               "rectangle's centre.</p>"
               "<p><b>Zoom</b> with the mouse wheel or Ctrl&nbsp;+ / Ctrl&nbsp;−, Ctrl&nbsp;0 for 100%. "
               "Hold <b>Space</b> and drag to pan.</p>"
               "<p>From 800% the <b>pixel view</b> shows every rasterized pixel as a blue cell, the "
               "outline's points as dots and a pixel grid. <b>Ideal Ellipse</b> draws the true curve in "
               "green. The status bar shows the cursor, the rectangle, centre, radii, point counts, "
               "angle and zoom.</p>"
               "<p><b>File&nbsp;&gt; Export Points</b> writes the outline as CSV, JSON or SVG, <b>Save "
               "Image</b> the canvas as a PNG; <b>Edit</b> copies the points as CSV text or the image.</p>")
                + AlgorithmPanel::HowToUseText());
    });
    actAbout.setMenuRole(QAction::AboutRole);
    connect(&actAbout, &QAction::triggered, this,
            [this] { QMessageBox::about(this, tr("About Ellipse rotation"), AboutText()); });
    menuHelp->addActions({&actHowToUse, &actAbout});
}

// The window keeps the panel whole: the panel's full height (down to its
// lowest control) and a narrow view beside it. The first size is the form's
// with the menu and status bars, fitted to the screen's available area with
// room for a title bar.
void TForm1::FitToScreen()
{
    Panel1->setMinimumHeight(Panel1->childrenRect().bottom() + 1 + kPanelBottomMargin);
    PaintView->setMinimumWidth(kMinimumViewWidth);
    const int bars = menuBar()->sizeHint().height() + statusBar()->sizeHint().height();
    const QSize minimum = QSize(kMinimumViewWidth + Panel1->minimumWidth(), Panel1->minimumHeight() + bars);
    setMinimumSize(minimum);
    const QSize wanted = m_content.size() + QSize(0, bars);
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        resize(wanted);
        return;
    }
    // The frame is not known before the window is shown; the style's sizes
    // for a sub-window's frame and title bar stand in for it.
    const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
    const QMargins frame(border, style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
    const QRect fitted = FittedGeometry(wanted, minimum, screen->availableGeometry(), frame);
    resize(fitted.size());
    move(fitted.topLeft());
}

void TForm1::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    Guarded(&TForm1::FormShow)(this);
}

// Space held for panning reaches the view also when another control has the
// keyboard and leaves the key unused (the track bar after a change).
void TForm1::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        QCoreApplication::sendEvent(PaintView, event);
    else
        QMainWindow::keyPressEvent(event);
}

void TForm1::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space)
        QCoreApplication::sendEvent(PaintView, event);
    else
        QMainWindow::keyReleaseEvent(event);
}

// The canvas and the ellipse are made on the first show only; a later show,
// such as restoring the minimised window, keeps both.
void TForm1::FormShow(QObject*)
{
    if (Ellipse)
        return;
    QImage bitmap(kCanvasWidth, kCanvasHeight, QImage::Format_RGB888);
    bitmap.fill(VectorImageView::ColorFromBgr(kWhite));
    PaintView->AssignImage(bitmap);
    Ellipse = std::make_unique<TGrapEllipse>(PaintView->BitmapHeight());
    panelAlgorithm->SetEllipse(Ellipse.get());
}

void TForm1::PaintViewMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    PaintView->RemoveAllObjects();
    ClearOutlineDetails();
    rcDrag = {};
    bDrawing = true;
    nStartX = PaintView->XScr2Bmp(X);
    nStartY = PaintView->YScr2Bmp(Y);
    hobjOutline = PaintView->AddNewObject();
    PaintView->SetObjKind(hobjOutline, VectorObjectKind::Polyline);
    PaintView->SetObjPenColor(hobjOutline, kRed);
    PaintView->SetObjPenWidth(hobjOutline, kOutlineWidth);
    PaintView->SetObjPolylineClosed(hobjOutline, true);
    const TRect start{nStartX, nStartY, nStartX, nStartY};
    PaintView->SetRubberBand(start);
    m_readouts.ShowRectangle(start);
}

void TForm1::ShowCursorPosition(QObject*, Qt::KeyboardModifiers, int X, int Y)
{
    m_readouts.ShowCursor({PaintView->XScr2Bmp(X), PaintView->YScr2Bmp(Y)});
}

// While dragging, the outline follows the pointer unrotated. A rectangle
// without width or height (or with radii the rasterizer refuses) changes
// nothing: the outline keeps its points and rcDrag the rectangle they came
// from, so the track bar always turns the outline on screen. The rubber band
// and the rectangle's readout follow the pointer all the same.
void TForm1::PaintViewMouseMove(QObject*, Qt::KeyboardModifiers, int X, int Y)
{
    if (!bDrawing || !Ellipse)
        return;
    const TRect rect{nStartX, nStartY, PaintView->XScr2Bmp(X), PaintView->YScr2Bmp(Y)};
    PaintView->SetRubberBand(rect);
    m_readouts.ShowRectangle(rect);
    if (!Ellipse->BuildFromRect(rect))
        return;
    rcDrag = rect;
    const std::int32_t step = editResolution->Value();
    Ellipse->ExportDecimated(step);
    ShowOutline(rcDrag, 0, step, 0);
}

void TForm1::PaintViewMouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    bDrawing = false;
    PaintView->SetRubberBand(std::nullopt);
    m_readouts.ShowRectangle(WidthOf(rcDrag) == 0 || HeightOf(rcDrag) == 0 ? std::nullopt
                                                                           : std::optional<TRect>(rcDrag));
    trackRotateChange(this);
}

// Builds the ellipse afresh from the stored rectangle, so rotations never
// accumulate, and turns it by the track bar's angle. The angle is negated so
// that a growing position turns the outline counter-clockwise on screen.
void TForm1::trackRotateChange(QObject*)
{
    const int position = trackRotate->Position();
    labAngle->setText(QStringLiteral("angle = ") + QString::number(position));
    m_readouts.ShowAngle(position);
    if (WidthOf(rcDrag) == 0 || HeightOf(rcDrag) == 0 || !Ellipse)
        return;
    Ellipse->BuildFromRect(rcDrag);
    double angle = 0;
    if (position != 0) {
        angle = RotationAngle(position);
        Ellipse->Rotate(CentreOf(rcDrag), angle);
    }
    const std::int32_t step = editResolution->Value();
    Ellipse->ExportDecimated(step);
    ShowOutline(rcDrag, angle, step, position);
}

// The cells are every point of the same build and turn (ExportAll), and the
// ideal ellipse has the rasterizer's centre and radii: |w >> 1| and |h >> 1|,
// through pixel centres.
void TForm1::ShowOutline(const TRect& rect, double angle, std::int32_t step, int position)
{
    PaintView->SetObjPolylinePoints(hobjOutline, Ellipse->ptDecimated.data(), Ellipse->nDecimated - 1);
    Ellipse->ExportAll();
    PaintView->SetPixelCells(Ellipse->ptAll.data(), Ellipse->nAll);
    const TPoint centre = CentreOf(rect);
    const std::int64_t rx = std::abs(WidthOf(rect) >> 1);
    const std::int64_t ry = std::abs(HeightOf(rect) >> 1);
    PaintView->SetIdealEllipse(IdealEllipse{QPointF(centre.x + 0.5, centre.y + 0.5), static_cast<double>(rx),
                                            static_cast<double>(ry), angle});
    m_readouts.ShowEllipse(StatusReadouts::Ellipse{centre, rx, ry, Ellipse->nAll, Ellipse->nDecimated});
    outlineExport->OutlineShown({rect, step, static_cast<double>(position)});
    panelAlgorithm->ShowBuild(rect);
}

void TForm1::ClearOutlineDetails()
{
    PaintView->SetPixelCells(nullptr, 0);
    PaintView->SetIdealEllipse(std::nullopt);
    m_readouts.ShowEllipse(std::nullopt);
    outlineExport->OutlineCleared();
    panelAlgorithm->ClearBuild();
}

// The scale above the track bar is spaced for an 11-pixel Tahoma. With
// another font, the letters are drawn closer together or further apart so
// that "0" and "180" still stand over the ends of the track bar.
void TForm1::AlignAngleScale()
{
    constexpr int designedWidth = 180;
    const QString text = Label1->text();
    QFont font = Label1->font();
    const int natural = QFontMetrics(font).horizontalAdvance(text);
    font.setLetterSpacing(QFont::AbsoluteSpacing,
                          static_cast<double>(designedWidth - natural) / static_cast<double>(text.size()));
    Label1->setFont(font);
}
