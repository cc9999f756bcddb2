#include "Unit1.h"

#include <QImage>
#include <QScreen>

#include <numbers>

namespace {

constexpr int kCanvasWidth = 1024;
constexpr int kCanvasHeight = 768;
constexpr std::uint32_t kWhite = 16777215;
constexpr std::uint32_t kRed = 255;
constexpr double kOutlineWidth = 4;

} // namespace

TForm1::TForm1(QWidget* parent)
    : QWidget(parent)
{
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(11);
    setFont(font);
    setupUi(this);
    AlignAngleScale();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());

    connect(PaintView, &VectorImageView::MouseDown, this, Guarded(&TForm1::PaintViewMouseDown));
    connect(PaintView, &VectorImageView::MouseMove, this, Guarded(&TForm1::PaintViewMouseMove));
    connect(PaintView, &VectorImageView::MouseUp, this, Guarded(&TForm1::PaintViewMouseUp));
    connect(trackRotate, &TrackBar::Change, this, Guarded(&TForm1::trackRotateChange));
}

TForm1::~TForm1() = default;

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Guarded(&TForm1::FormShow)(this);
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
}

void TForm1::PaintViewMouseDown(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    PaintView->RemoveAllObjects();
    rcDrag = {};
    bDrawing = true;
    nStartX = PaintView->XScr2Bmp(X);
    nStartY = PaintView->YScr2Bmp(Y);
    hobjOutline = PaintView->AddNewObject();
    PaintView->SetObjKind(hobjOutline, VectorObjectKind::Polyline);
    PaintView->SetObjPenColor(hobjOutline, kRed);
    PaintView->SetObjPenWidth(hobjOutline, kOutlineWidth);
    PaintView->SetObjPolylineClosed(hobjOutline, true);
}

// While dragging, the outline follows the pointer unrotated. A rectangle
// without width or height (or with radii the rasterizer refuses) changes
// nothing: the outline keeps its points and rcDrag the rectangle they came
// from, so the track bar always turns the outline on screen.
void TForm1::PaintViewMouseMove(QObject*, Qt::KeyboardModifiers, int X, int Y)
{
    if (!bDrawing || !Ellipse)
        return;
    const TRect rect{nStartX, nStartY, PaintView->XScr2Bmp(X), PaintView->YScr2Bmp(Y)};
    if (!Ellipse->BuildFromRect(rect))
        return;
    rcDrag = rect;
    Ellipse->ExportDecimated(editResolution->Value());
    ShowOutline();
}

void TForm1::PaintViewMouseUp(QObject*, Qt::MouseButton, Qt::KeyboardModifiers, int, int)
{
    bDrawing = false;
    trackRotateChange(this);
}

// Builds the ellipse afresh from the stored rectangle, so rotations never
// accumulate, and turns it by the track bar's angle. The angle is negated so
// that a growing position turns the outline counter-clockwise on screen.
void TForm1::trackRotateChange(QObject*)
{
    const int position = trackRotate->Position();
    labAngle->setText(QStringLiteral("angle = ") + QString::number(position));
    if (WidthOf(rcDrag) == 0 || HeightOf(rcDrag) == 0 || !Ellipse)
        return;
    Ellipse->BuildFromRect(rcDrag);
    if (position != 0) {
        const auto angle =
            static_cast<double>(static_cast<long double>(-position) * std::numbers::pi * (1.0L / 180));
        Ellipse->Rotate(CentreOf(rcDrag), angle);
    }
    Ellipse->ExportDecimated(editResolution->Value());
    ShowOutline();
}

void TForm1::ShowOutline()
{
    PaintView->SetObjPolylinePoints(hobjOutline, Ellipse->ptDecimated.data(), Ellipse->nDecimated - 1);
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
