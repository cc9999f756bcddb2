#include "Unit1.h"

#include "Palette.h"
#include "PixelReport.h"
#include "SetRectangleDialog.h"
#include "WindowPlacement.h"

#include <QCloseEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QImage>
#include <QKeyEvent>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>

#include <cstdlib>
#include <utility>

namespace {

constexpr std::uint32_t kWhite = 16777215;
constexpr double kOutlineWidth = 4;
// The narrowest view the window keeps beside the panel, and the space kept
// below the panel's lowest control.
constexpr int kMinimumViewWidth = 160;
constexpr int kPanelBottomMargin = 8;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QMainWindow(parent)
    , actOpenSession(tr("&Open Session…"), this)
    , actSaveSession(tr("Save Sessio&n…"), this)
    , actQuit(tr("&Quit"), this)
    , actUndo(tr("&Undo"), this)
    , actRedo(tr("&Redo"), this)
    , actCancel(tr("Cancel"), this)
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
    panelAlgorithm = std::make_unique<AlgorithmPanel>(*PaintView, m_readouts, this);
    addDockWidget(Qt::RightDockWidgetArea, panelAlgorithm.get());
    panelAlgorithm->hide();
    // Only a panel the user opens widens the window; one that a restored
    // state or a session shows keeps the window's size.
    connect(panelAlgorithm->toggleViewAction(), &QAction::triggered, this,
            [this](bool shown) { MakeRoomForPanel(*panelAlgorithm, shown); });
    panelQuality = std::make_unique<QualityPanel>(this);
    addDockWidget(Qt::RightDockWidgetArea, panelQuality.get());
    panelQuality->hide();
    connect(panelQuality->toggleViewAction(), &QAction::triggered, this,
            [this](bool shown) { MakeRoomForPanel(*panelQuality, shown); });
    connect(panelQuality.get(), &QualityPanel::ConventionsWanted, this,
            [this](const OutlineConventions& conventions) { document.SetConventions(conventions); });
    connect(panelQuality.get(), &QualityPanel::MarksReady, this, [this](std::shared_ptr<const OutlineMarks> marks) {
        PaintView->SetDistanceShading(marks->shading);
        PaintView->SetJoinMarks(marks->breaks, marks->repeats);
        PaintView->SetCompareCells(marks->other, marks->differing);
    });
    // A click on the plot turns the outline as the track bar would, also to
    // the whole degree the track bar already shows after a typed angle.
    connect(&panelQuality->Plot(), &AnglePlot::AngleWanted, this, Guarded(&TForm1::TurnToPosition));
    connect(panelAlgorithm.get(), &AlgorithmPanel::RecordingWanted, this,
            [this](bool record) { document.SetRecordDecisions(record); });
    BuildMenus();
    outlineExport = std::make_unique<OutlineExporter>(*this, *PaintView, document);
    outlineExport->AddToMenus(*menuFile, &panelAlgorithm->ExportAction(), *menuEdit);
    viewActions = std::make_unique<ViewMenuActions>(*this, *PaintView, document);
    viewActions->AddToMenu(*menuView, &actFitCanvas);
    FitToScreen();
    document.Subscribe([this](const OutlineSnapshot& snapshot) { ShowSnapshot(snapshot); });

    connect(PaintView, &VectorImageView::MouseDown, this, Guarded(&TForm1::PaintViewMouseDown));
    connect(PaintView, &VectorImageView::MouseMove, this, Guarded(&TForm1::ShowCursorPosition));
    connect(PaintView, &VectorImageView::MouseMove, this, Guarded(&TForm1::PaintViewMouseMove));
    connect(PaintView, &VectorImageView::MouseUp, this, Guarded(&TForm1::PaintViewMouseUp));
    connect(trackRotate, &TrackBar::Change, this, Guarded(&TForm1::trackRotateChange));
    // A drag of the thumb is one step of the history.
    connect(trackRotate, &QAbstractSlider::sliderPressed, this, [this] { document.BeginAction(); });
    connect(editResolution, &QSpinBox::valueChanged, this, [this] { Guarded(&TForm1::ResolutionChanged)(); });
    editAngle->setAccessibleName(tr("Exact angle in degrees"));
    editAngle->setToolTip(tr("Turns the outline by a fractional angle; the track bar shows the nearest whole degree"));
    // The field follows the track bar's value, however it was set, unless it
    // holds a typed angle of which the value is the nearest whole degree.
    connect(trackRotate, &QAbstractSlider::valueChanged, this, [this](int value) {
        if (std::lround(editAngle->value()) != value)
            ShowAngle(value);
    });
    connect(editAngle, &QDoubleSpinBox::valueChanged, this, [this] {
        if (!m_showingAngle)
            Guarded(&TForm1::AngleTyped)();
    });
    connect(PaintView, &VectorImageView::ZoomChanged, this, [this](double zoom) {
        m_readouts.ShowZoom(zoom);
        RefreshCursorPosition();
    });
    for (const QScrollBar* bar : {PaintView->horizontalScrollBar(), PaintView->verticalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { RefreshCursorPosition(); });
    // Focus leaving the canvas, or the window, ends a drag; focus coming to
    // the window (its activation by the press itself) does not.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
        if (now == nullptr || now->window() != this || (old != nullptr && PaintView->isAncestorOf(old))
            || old == PaintView)
            EndLostDrag();
    });
    // Shortcuts are seen before their actions run, so that one pressed
    // during a drag ends the drag first.
    qApp->installEventFilter(this);
}

// The exports and the panel, which read the view, go first. The controls
// report nothing more: their destruction (a focus change, a scroll bar
// reset) would otherwise reach handlers of a window half gone.
TForm1::~TForm1()
{
    qApp->removeEventFilter(this);
    for (const QObject* sender : std::initializer_list<const QObject*>{
             qApp, PaintView, PaintView->horizontalScrollBar(), PaintView->verticalScrollBar(), trackRotate,
             editResolution})
        disconnect(sender, nullptr, this, nullptr);
    viewActions.reset();
    outlineExport.reset();
    panelQuality.reset();
    panelAlgorithm.reset();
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
    // The session is the window's document: the platform's Open and Save
    // keys (Ctrl+O, Ctrl+S) are its.
    actOpenSession.setShortcut(QKeySequence::Open);
    actSaveSession.setShortcut(QKeySequence::Save);
    const QString sessionFilter = tr("Ellipse rotation sessions (*.ellipse-session)");
    connect(&actOpenSession, &QAction::triggered, this, [this, sessionFilter] {
        const QString fileName = QFileDialog::getOpenFileName(this, tr("Open Session"), {}, sessionFilter);
        if (fileName.isEmpty())
            return;
        if (const std::optional<QString> problem = OpenSessionFile(fileName))
            ShowSessionProblem(tr("Open Session"), *problem);
    });
    connect(&actSaveSession, &QAction::triggered, this, [this, sessionFilter] {
        QString fileName = QFileDialog::getSaveFileName(this, tr("Save Session"), {}, sessionFilter);
        if (fileName.isEmpty())
            return;
        if (!fileName.endsWith(QStringLiteral(".ellipse-session")))
            fileName += QStringLiteral(".ellipse-session");
        if (const std::optional<QString> problem = SaveSessionFile(fileName))
            ShowSessionProblem(tr("Save Session"), *problem);
    });
    menuFile->addActions({&actOpenSession, &actSaveSession});
    menuFile->addSeparator();
    menuFile->addAction(&panelAlgorithm->ExportAction());
    menuFile->addSeparator();
    menuFile->addAction(&actQuit);

    menuEdit = menuBar()->addMenu(tr("&Edit"));
    actUndo.setShortcut(QKeySequence::Undo);
    actRedo.setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(QKeySequence::Redo)});
    actUndo.setEnabled(false);
    actRedo.setEnabled(false);
    connect(&actUndo, &QAction::triggered, this, [this] { Guarded(&TForm1::UndoStep)(); });
    connect(&actRedo, &QAction::triggered, this, [this] { Guarded(&TForm1::RedoStep)(); });
    menuEdit->addActions({&actUndo, &actRedo});
    menuEdit->addSeparator();
    actCancel.setShortcut(QKeySequence(Qt::Key_Escape));
    connect(&actCancel, &QAction::triggered, this, &TForm1::CancelDragOrPlay);
    addAction(&actCancel);
    actSetRectangle.setText(tr("Set Rec&tangle…"));
    actSetRectangle.setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    connect(&actSetRectangle, &QAction::triggered, this, [this] {
        const TRect initial = WidthOf(document.rcDrag) != 0 && HeightOf(document.rcDrag) != 0 ? document.rcDrag
                                                                                               : TRect{0, 0, 16, 12};
        SetRectangleDialog dialog(initial, document.Snapshot().conventions.options, this);
        if (dialog.exec() == QDialog::Accepted)
            if (const std::optional<TRect> rect = dialog.Rect())
                Guarded(&TForm1::SetRectangle)(*rect);
    });
    menuEdit->addAction(&actSetRectangle);
    menuEdit->addSeparator();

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
    menuView->addActions({&actPixelView, &actIdealEllipse, panelAlgorithm->toggleViewAction(),
                          panelQuality->toggleViewAction()});

    menuExamples = menuBar()->addMenu(tr("Examp&les"));
    for (const Example& example : Examples()) {
        QAction* action = menuExamples->addAction(example.name);
        connect(action, &QAction::triggered, this, [this, example] { Guarded(&TForm1::OpenExample)(example); });
    }

    menuHelp = menuBar()->addMenu(tr("&Help"));
    actHowToUse.setShortcut(QKeySequence::HelpContents);
    connect(&actHowToUse, &QAction::triggered, this, [this] {
        QMessageBox::information(
            this, tr("How to use"),
            tr("<p><b>Drag</b> over the canvas to span a rectangle; the ellipse inscribed in it is "
               "rasterized and shown as a red outline through every N-th point.</p>"
               "<p><b>Resolution</b> sets N; <b>Rotation angle</b> turns the outline about the "
               "rectangle's centre.</p>"
               "<p><b>Escape</b> cancels a drag and brings back the outline shown before it. "
               "<b>Ctrl+Z</b> and <b>Ctrl+Shift+Z</b> undo and redo the outlines shown.</p>"
               "<p><b>Zoom</b> with the mouse wheel or Ctrl&nbsp;+ / Ctrl&nbsp;−, Ctrl&nbsp;0 for 100%. "
               "Hold <b>Space</b> and drag to pan.</p>"
               "<p>From 800% the <b>pixel view</b> shows every rasterized pixel as a blue cell, the "
               "outline's points as dots and a pixel grid. <b>Ideal Ellipse</b> draws the true curve in "
               "dark teal. The status bar shows the cursor, the rectangle, centre, radii, point counts, "
               "angle and zoom.</p>"
               "<p><b>File&nbsp;&gt; Export Points</b> writes the outline as CSV, JSON or SVG, <b>Save "
               "Image</b> the canvas as a PNG; <b>Edit</b> copies the points as CSV text or the image.</p>")
                + tr("<p><b>Edit&nbsp;&gt; Set Rectangle</b> (Ctrl+R) types a rectangle in, by its corners or "
                     "by a centre and radii; <b>Exact angle</b> turns by fractional degrees; the "
                     "<b>Examples</b> menu opens cases that teach something. At 800% and more the status bar "
                     "names the points under the pointer.</p>"
                     "<p><b>View&nbsp;&gt; Quality</b> measures how far the turned pixels stray from the true "
                     "curve, switches to the directly traced turned curve, marks breaks and repeats, compares "
                     "both methods and plots a measure against the angle.</p>"
                     "<p><b>File&nbsp;&gt; Save Session</b> (Ctrl+S) and <b>Open Session</b> (Ctrl+O) keep the "
                     "rectangle, step, angle, zoom, options and views in a file; <b>Save View Image</b> writes "
                     "the view as it looks, for slides.</p>")
                + AlgorithmPanel::HowToUseText());
    });
    actAbout.setMenuRole(QAction::AboutRole);
    connect(&actAbout, &QAction::triggered, this,
            [this] { QMessageBox::about(this, tr("About Ellipse rotation"), AboutText()); });
    menuHelp->addActions({&actHowToUse, &actAbout});
}

// A panel docked beside the canvas widens the window by the panel's width
// where the screen has room, so the canvas keeps its size.
void TForm1::MakeRoomForPanel(QDockWidget& panel, bool shown)
{
    if (!shown || !isVisible() || panel.isFloating() || isMaximized() || isFullScreen())
        return;
    // A panel that joins another one already docked shares its width.
    for (QDockWidget* other : {static_cast<QDockWidget*>(panelAlgorithm.get()),
                               static_cast<QDockWidget*>(panelQuality.get())})
        if (other != &panel && other->isVisible() && !other->isFloating()
            && dockWidgetArea(other) == dockWidgetArea(&panel))
            return;
    const QScreen* screen = this->screen();
    if (screen == nullptr)
        return;
    const QRect available = screen->availableGeometry();
    const QRect frame = frameGeometry();
    const int wanted = panel.sizeHint().width() + style()->pixelMetric(QStyle::PM_DockWidgetSeparatorExtent);
    const int grow = std::min(wanted, available.width() - frame.width());
    if (grow <= 0)
        return;
    resize(width() + grow, height());
    const int overhang = frame.right() + grow - available.right();
    if (overhang > 0)
        move(std::max(available.left(), frame.left() - overhang), frame.top());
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
    // The window's minimum comes from its layout, so that it grows with a
    // docked panel and the panel and the dock stay whole.
    const QSize minimum = QSize(kMinimumViewWidth + Panel1->minimumWidth(), Panel1->minimumHeight() + bars);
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

// The window's deactivation, and a modal dialog over it, take the pointer's
// release away from the view: the drag ends here.
bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowDeactivate || event->type() == QEvent::WindowBlocked)
        EndLostDrag();
    return QMainWindow::event(event);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Shortcut && watched != &actCancel)
        EndLostDrag();
    return QMainWindow::eventFilter(watched, event);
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
    if (document.Ellipse)
        return;
    QImage bitmap(CANVAS_WIDTH, CANVAS_HEIGHT, QImage::Format_RGB888);
    bitmap.fill(VectorImageView::ColorFromBgr(kWhite));
    PaintView->AssignImage(bitmap);
    document.CreateEllipse(PaintView->BitmapHeight());
    document.SetSettings(editResolution->value(), trackRotate->Position());
}

// The previous outline goes, and a new empty polyline waits for the drag's
// points.
void TForm1::PaintViewMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    m_ignoreRelease = false;
    PaintView->RemoveAllObjects();
    AddOutlineObject();
    document.BeginDrag({PaintView->XScr2Bmp(X), PaintView->YScr2Bmp(Y)});
}

// The outline's polyline: red, 4 pixels wide, closed, without points yet.
void TForm1::AddOutlineObject()
{
    hobjOutline = PaintView->AddNewObject();
    PaintView->SetObjKind(hobjOutline, VectorObjectKind::Polyline);
    PaintView->SetObjPenColor(hobjOutline, Palette::Bgr(Palette::OUTLINE));
    PaintView->SetObjPenWidth(hobjOutline, kOutlineWidth);
    PaintView->SetObjPolylineClosed(hobjOutline, true);
}

void TForm1::ShowCursorPosition(QObject*, Qt::MouseButtons, Qt::KeyboardModifiers, int X, int Y)
{
    m_pointer = QPoint(X, Y);
    const TPoint pixel{PaintView->XScr2Bmp(X), PaintView->YScr2Bmp(Y)};
    m_readouts.ShowCursor(pixel);
    InspectPixel(pixel);
}

// From the zoom where pixels show as cells: what the outline holds at the
// pixel under the pointer, with its distance while the Quality panel shows
// the measures.
void TForm1::InspectPixel(TPoint pixel)
{
    if (PaintView->Zoom() < PixelViewLayer::SHOWN_FROM_ZOOM || document.bDrawing) {
        m_readouts.ShowInspected(QString());
        return;
    }
    const OutlineSnapshot& snapshot = document.Snapshot();
    const PixelReport report = PixelReport::Of(snapshot, pixel, panelQuality->isVisible());
    m_readouts.ShowInspected(report.Text(snapshot.decisions));
}

void TForm1::RefreshCursorPosition()
{
    if (!m_pointer)
        return;
    if (!PaintView->viewport()->rect().contains(*m_pointer)) {
        m_pointer.reset();
        return;
    }
    const TPoint pixel{PaintView->XScr2Bmp(m_pointer->x()), PaintView->YScr2Bmp(m_pointer->y())};
    m_readouts.ShowCursor(pixel);
    InspectPixel(pixel);
}

// While dragging, the outline follows the pointer unrotated. A move with no
// button held means the release went elsewhere: the drag ends as it would
// have.
void TForm1::PaintViewMouseMove(QObject*, Qt::MouseButtons Buttons, Qt::KeyboardModifiers, int X, int Y)
{
    if (!document.bDrawing)
        return;
    if (Buttons == Qt::NoButton) {
        EndLostDrag();
        return;
    }
    document.UpdateDrag({PaintView->XScr2Bmp(X), PaintView->YScr2Bmp(Y)}, Step());
}

void TForm1::PaintViewMouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    if (std::exchange(m_ignoreRelease, false))
        return;
    document.EndDrag();
    trackRotateChange(this);
}

void TForm1::SetRectangle(const TRect& rect)
{
    EndLostDrag();
    m_ignoreRelease = false;
    PaintView->RemoveAllObjects();
    AddOutlineObject();
    document.BeginDrag({rect.Left, rect.Top});
    document.UpdateDrag({rect.Right, rect.Bottom}, Step());
    document.EndDrag();
    trackRotateChange(this);
    const TPoint corners[] = {{rect.Left, rect.Top}, {rect.Right, rect.Bottom}};
    PaintView->ScrollToPixels(corners, 2);
}

std::vector<TForm1::Example> TForm1::Examples()
{
    return {
        {tr("&Textbook ellipse, radii 8 and 6 (0, 0, 16, 12)"), {0, 0, 16, 12}, 1, 0, 32},
        {tr("&Circle, radius 100 (100, 100, 300, 300)"), {100, 100, 300, 300}, 1, 0, 2},
        {tr("Very &flat ellipse, radii 250 and 2 (100, 300, 600, 304)"), {100, 300, 600, 304}, 1, 0, 4},
        {tr("&Region 2 starting at ¼, truncated to 0 (0, 0, 12, 10)"), {0, 0, 12, 10}, 1, 0, 32},
        {tr("&Large radii, 20000 and 10000: the top arc (−19600, 100, 20400, 20100)"),
         {-19600, 100, 20400, 20100}, 1, 0, 8},
    };
}

// The example's step and angle are set first, so that its outline is made
// once, as a drag of its rectangle makes it; then the view zooms onto it
// (a large one onto its top, where it crosses the canvas).
void TForm1::OpenExample(const Example& example)
{
    {
        const QSignalBlocker blocker(editResolution);
        editResolution->setValue(example.step);
    }
    ShowAngle(example.degrees);
    trackRotate->setValue(static_cast<int>(std::lround(example.degrees)));
    SetRectangle(example.rect);
    const TPoint centre = CentreOf(example.rect);
    const TPoint top{centre.x, std::min(example.rect.Top, example.rect.Bottom)};
    const bool fits = WidthOf(example.rect) <= CANVAS_WIDTH && HeightOf(example.rect) <= CANVAS_HEIGHT;
    const TPoint focus = fits ? centre : top;
    PaintView->SetZoom(example.zoom, PaintView->mapFromScene(QPointF(focus.x + 0.5, focus.y + 0.5)));
    PaintView->centerOn(QPointF(focus.x + 0.5, focus.y + 0.5));
}

void TForm1::OpenOutline(const std::optional<TRect>& rect, std::int32_t step, double degrees,
                         std::optional<double> zoom, std::optional<OutlineConventions> conventions)
{
    EndLostDrag();
    m_ignoreRelease = false;
    PaintView->RemoveAllObjects();
    AddOutlineObject();
    // The angle as the field holds it (to its decimals), as a typed one.
    ShowAngle(degrees);
    document.Open(rect, step, editAngle->value(), conventions.value_or(document.Snapshot().conventions));
    ShowSettings(document.Snapshot());
    if (!rect)
        return;
    if (zoom) {
        const TPoint centre = CentreOf(*rect);
        const QPointF focus(centre.x + 0.5, centre.y + 0.5);
        PaintView->SetZoom(*zoom, PaintView->mapFromScene(focus));
        PaintView->centerOn(focus);
    } else {
        const TPoint corners[] = {{rect->Left, rect->Top}, {rect->Right, rect->Bottom}};
        PaintView->ScrollToPixels(corners, 2);
    }
}

Session TForm1::CurrentSession() const
{
    const OutlineSnapshot& snapshot = document.Snapshot();
    Session session;
    if (snapshot.request)
        session.rect = snapshot.request->rect;
    session.step = snapshot.step;
    session.degrees = snapshot.degrees;
    session.zoom = PaintView->Zoom();
    session.conventions = snapshot.conventions;
    session.toggles = {actPixelView.isChecked(), actIdealEllipse.isChecked(), !panelAlgorithm->isHidden(),
                       !panelQuality->isHidden(), viewActions->actRulers.isChecked()};
    return session;
}

void TForm1::OpenSession(const Session& session)
{
    actPixelView.setChecked(session.toggles.pixelView);
    actIdealEllipse.setChecked(session.toggles.idealEllipse);
    panelAlgorithm->setVisible(session.toggles.algorithmPanel);
    panelQuality->setVisible(session.toggles.qualityPanel);
    viewActions->actRulers.setChecked(session.toggles.rulers);
    OpenOutline(session.rect, session.step, session.degrees, session.zoom, session.conventions);
    if (!session.rect)
        PaintView->SetZoom(session.zoom, QRectF(PaintView->viewport()->rect()).center());
}

std::optional<QString> TForm1::OpenSessionFile(const QString& fileName)
{
    const Session::Result result = Session::Read(fileName);
    if (const QString* problem = std::get_if<QString>(&result))
        return *problem;
    OpenSession(std::get<Session>(result));
    return std::nullopt;
}

std::optional<QString> TForm1::SaveSessionFile(const QString& fileName) const
{
    return CurrentSession().Write(fileName);
}

void TForm1::ShowSessionProblem(const QString& title, const QString& message)
{
    auto* box = new QMessageBox(QMessageBox::Warning, title, message, QMessageBox::Ok, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

namespace {

const QString kGeometryKey = QStringLiteral("window/geometry");
const QString kStateKey = QStringLiteral("window/state");
const QString kPixelViewKey = QStringLiteral("view/pixelView");
const QString kIdealEllipseKey = QStringLiteral("view/idealEllipse");
const QString kRulersKey = QStringLiteral("view/rulers");
const QString kLargerTextKey = QStringLiteral("view/largerText");
const QString kZoomKey = QStringLiteral("view/zoom");
constexpr int kStateVersion = 1;

} // namespace

void TForm1::RememberSettingsIn(std::unique_ptr<QSettings> settings)
{
    m_settings = std::move(settings);
    if (m_settings)
        RestoreSettings(*m_settings);
}

void TForm1::SaveSettings(QSettings& settings) const
{
    settings.setValue(kGeometryKey, saveGeometry());
    settings.setValue(kStateKey, saveState(kStateVersion));
    settings.setValue(kPixelViewKey, actPixelView.isChecked());
    settings.setValue(kIdealEllipseKey, actIdealEllipse.isChecked());
    settings.setValue(kRulersKey, viewActions->actRulers.isChecked());
    settings.setValue(kLargerTextKey, viewActions->actLargerText.isChecked());
    settings.setValue(kZoomKey, PaintView->Zoom());
    settings.sync();
}

// Without saved settings the window stays where FitToScreen put it. A saved
// geometry is taken, and then kept within the screen's available area, as a
// screen may have gone or shrunk since; the frame, not known before the
// window is shown, is the style's estimate FitToScreen also uses.
void TForm1::RestoreSettings(QSettings& settings)
{
    if (settings.contains(kGeometryKey) && restoreGeometry(settings.value(kGeometryKey).toByteArray())
        && !isMaximized() && !isFullScreen()) {
        const QScreen* screen = QGuiApplication::screenAt(geometry().center());
        if (screen == nullptr)
            screen = QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            const int border = style()->pixelMetric(QStyle::PM_MdiSubWindowFrameWidth);
            const QMargins frame(border, style()->pixelMetric(QStyle::PM_TitleBarHeight), border, border);
            setGeometry(ClampedGeometry(geometry(), minimumSize(), screen->availableGeometry(), frame));
        }
    }
    if (settings.contains(kStateKey))
        restoreState(settings.value(kStateKey).toByteArray(), kStateVersion);
    const auto restore = [&settings](QAction& action, const QString& key) {
        if (settings.contains(key))
            action.setChecked(settings.value(key).toBool());
    };
    restore(actPixelView, kPixelViewKey);
    restore(actIdealEllipse, kIdealEllipseKey);
    restore(viewActions->actRulers, kRulersKey);
    restore(viewActions->actLargerText, kLargerTextKey);
    bool ok = false;
    const double zoom = settings.value(kZoomKey).toDouble(&ok);
    if (ok)
        PaintView->SetZoom(zoom, QRectF(PaintView->viewport()->rect()).center());
}

void TForm1::closeEvent(QCloseEvent* event)
{
    QMainWindow::closeEvent(event);
    if (event->isAccepted() && m_settings)
        SaveSettings(*m_settings);
}

void TForm1::EndLostDrag()
{
    if (document.bDrawing)
        PaintViewMouseUp(this, Qt::NoButton, {}, 0, 0);
}

// Builds the outline afresh from the stored rectangle at the track bar's
// angle. A drag of the thumb becomes one step of the history when it is
// released.
void TForm1::trackRotateChange(QObject* Sender)
{
    if (Sender == trackRotate)
        ShowAngle(trackRotate->Position());
    document.Turn(editAngle->value(), Step(), !trackRotate->isSliderDown());
}

// A position asked for elsewhere (a click on the plot) turns the outline as
// the track bar would, also to the whole degree the track bar already shows
// after a typed angle.
void TForm1::TurnToPosition(int position)
{
    trackRotate->setValue(position);
    ShowAngle(position);
    document.Turn(position, Step(), true);
}

// A typed angle turns the outline once; the track bar moves to its nearest
// whole degree without reporting a change of its own.
void TForm1::AngleTyped()
{
    const double degrees = editAngle->value();
    document.Turn(degrees, Step(), true);
    ShowSettings(document.Snapshot());
}

// A new step redraws at once, as a turn does.
void TForm1::ResolutionChanged()
{
    if (!m_readingStep)
        trackRotateChange(this);
}

std::int32_t TForm1::Step()
{
    const QScopedValueRollback reading(m_readingStep, true);
    return editResolution->Value();
}

void TForm1::CancelDragOrPlay()
{
    if (document.bDrawing) {
        m_ignoreRelease = QGuiApplication::mouseButtons() != Qt::NoButton;
        document.CancelDrag();
        ShowSettings(document.Snapshot());
    } else {
        panelAlgorithm->StopPlay();
    }
}

void TForm1::UndoStep()
{
    document.Undo();
    ShowSettings(document.Snapshot());
}

void TForm1::RedoStep()
{
    document.Redo();
    ShowSettings(document.Snapshot());
}

// The label shows the track bar's position, the angle field and the status
// bar the angle itself (the same unless one was typed).
void TForm1::ShowAngle(double degrees)
{
    const int position = static_cast<int>(std::lround(degrees));
    labAngle->setText(tr("angle = %1").arg(position));
    m_readouts.ShowAngle(degrees);
    if (editAngle->value() != degrees) {
        const QScopedValueRollback showing(m_showingAngle, true);
        editAngle->setValue(degrees);
    }
}

void TForm1::ShowSettings(const OutlineSnapshot& snapshot)
{
    if (trackRotate->Position() != snapshot.position)
        trackRotate->setValue(snapshot.position);
    if (editAngle->value() != snapshot.degrees || m_readouts.Shown().angle != snapshot.degrees)
        ShowAngle(snapshot.degrees);
    if (editResolution->value() != snapshot.step) {
        const QSignalBlocker blocker(editResolution);
        editResolution->setValue(snapshot.step);
    }
}

// The cells are every point of the same build and turn, and the ideal
// ellipse has the rasterizer's centre and radii: |w >> 1| and |h >> 1|,
// through pixel centres.
void TForm1::ShowSnapshot(const OutlineSnapshot& snapshot)
{
    if (snapshot.request && PaintView->Object(hobjOutline) == nullptr)
        AddOutlineObject();
    PaintView->SetObjPolylinePoints(hobjOutline, snapshot.shown.data(),
                                    static_cast<std::int32_t>(snapshot.shown.size()) - 1);
    PaintView->SetPixelCells(snapshot.all.data(), static_cast<std::int32_t>(snapshot.all.size()));
    PaintView->SetRubberBand(snapshot.dragRect);
    if (snapshot.request) {
        const TRect rect = snapshot.BuiltRect();
        const TPoint centre = CentreOf(rect);
        const std::int64_t rx = std::abs(WidthOf(rect) >> 1);
        const std::int64_t ry = std::abs(HeightOf(rect) >> 1);
        PaintView->SetIdealEllipse(IdealEllipse{QPointF(centre.x + 0.5, centre.y + 0.5), static_cast<double>(rx),
                                                static_cast<double>(ry), snapshot.angle});
        m_readouts.ShowEllipse(StatusReadouts::Ellipse{centre, rx, ry, static_cast<std::int32_t>(snapshot.all.size()),
                                                       static_cast<std::int32_t>(snapshot.shown.size())});
    } else {
        PaintView->SetIdealEllipse(std::nullopt);
        m_readouts.ShowEllipse(std::nullopt);
    }
    m_readouts.ShowRectangle(snapshot.dragRect ? snapshot.dragRect
                                               : snapshot.request ? std::optional<TRect>(snapshot.request->rect)
                                                                  : std::nullopt);
    outlineExport->OutlineChanged(snapshot);
    viewActions->OutlineChanged(snapshot);
    panelAlgorithm->ShowOutline(snapshot);
    panelQuality->ShowOutline(snapshot);
    actUndo.setEnabled(snapshot.canUndo);
    actRedo.setEnabled(snapshot.canRedo);
    if (m_pointer)
        InspectPixel({PaintView->XScr2Bmp(m_pointer->x()), PaintView->YScr2Bmp(m_pointer->y())});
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
