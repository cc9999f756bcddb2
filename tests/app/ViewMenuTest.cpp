// The view's image saved and copied, Zoom to Outline, the rulers in the
// window, Full Screen, Larger Text, the keys of the menus and the accessible
// names of the window's controls.
#include "GuardedApplication.h"
#include "PixelViewLayer.h"
#include "TemporaryFolder.h"
#include "Unit1.h"
#include "WindowTestSupport.h"
#include "ZoomLadder.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenuBar>
#include <QScrollBar>
#include <QStatusBar>
#include <QtTest>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>

Q_DECLARE_METATYPE(TRect)

namespace {

namespace fs = std::filesystem;

QString Name(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

bool Near(QRgb c, const QColor& wanted)
{
    return std::abs(qRed(c) - wanted.red()) <= 6 && std::abs(qGreen(c) - wanted.green()) <= 6
        && std::abs(qBlue(c) - wanted.blue()) <= 6;
}

// The font's size in pixels or points, whichever it is given in.
double SizeOf(const QFont& font)
{
    return font.pixelSize() > 0 ? font.pixelSize() : font.pointSizeF();
}

// Every action of the window with its menus' (and their submenus').
QList<QAction*> AllActions(const TForm1& form)
{
    QList<QAction*> actions = form.actions();
    QList<QMenu*> menus;
    for (QAction* action : form.menuBar()->actions())
        if (action->menu() != nullptr)
            menus << action->menu();
    while (!menus.isEmpty()) {
        const QMenu* menu = menus.takeFirst();
        for (QAction* action : menu->actions()) {
            if (action->menu() != nullptr)
                menus << action->menu();
            else if (!actions.contains(action))
                actions << action;
        }
    }
    return actions;
}

} // namespace

class ViewMenuTest : public WindowFixture {
    Q_OBJECT

private slots:
    void saveViewImageHoldsWhatTheScreenShows_data();
    void saveViewImageHoldsWhatTheScreenShows();
    void failedViewImageWriteKeepsTheEarlierFile_data();
    void failedViewImageWriteKeepsTheEarlierFile();
    void copyViewImageIsTheViewportAtTheScreensRatio();
    void zoomToOutlineFitsItOnARung_data();
    void zoomToOutlineFitsItOnARung();
    void pressesReportTheirPixelWithTheRulers_data();
    void pressesReportTheirPixelWithTheRulers();
    void rulersEntrySwitchesThem();
    void fullScreenTogglesWithItsKey_data();
    void fullScreenTogglesWithItsKey();
    void largerTextGrowsTheFontsAndPutsThemBack();
    void everyKeyBelongsToOneAction();
    void everyInputControlHasAnAccessibleName();

private:
    void DrawAndZoom(const TRect& rect, double zoom);
};

void ViewMenuTest::DrawAndZoom(const TRect& rect, double zoom)
{
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    QVERIFY(!form->document.Snapshot().all.empty());
    form->PaintView->SetZoom(zoom, Client({rect.Right, (rect.Top + rect.Bottom) / 2}));
    form->trackRotate->setFocus(); // no focus frame on the canvas
}

void ViewMenuTest::saveViewImageHoldsWhatTheScreenShows_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<int>("scale");
    QTest::newRow("8x, 1x scale") << 8.0 << 1;
    QTest::newRow("32x, 1x scale") << 32.0 << 1;
    QTest::newRow("8x, 2x scale") << 8.0 << 2;
    QTest::newRow("32x, 2x scale") << 32.0 << 2;
}

// The file is the viewport's own grab at 1x scale, and twice its size at
// 2x, with the cells of the outline where the screen shows them.
void ViewMenuTest::saveViewImageHoldsWhatTheScreenShows()
{
    QFETCH(double, zoom);
    QFETCH(int, scale);
    const TemporaryFolder folder;
    const fs::path file = folder.Path() / "view.png";
    std::optional<ViewImageChoice> suggested;
    form->outlineExport->SetViewImageFileAsker([&](const ViewImageChoice& choice) {
        suggested = choice;
        return std::optional<ViewImageChoice>(ViewImageChoice{Name(file), scale});
    });
    QStringList failures;
    form->outlineExport->SetFailureDisplay([&](const QString&, const QString& message) { failures << message; });
    DrawAndZoom({100, 100, 400, 300}, zoom);
    QVERIFY(form->outlineExport->actSaveViewImage.isEnabled());
    form->outlineExport->actSaveViewImage.trigger();
    QVERIFY(suggested.has_value());
    QVERIFY(failures.isEmpty());
    const QImage screen = Grab().convertToFormat(QImage::Format_RGB32);
    QImage saved(Name(file));
    QVERIFY(!saved.isNull());
    saved = saved.convertToFormat(QImage::Format_RGB32);
    QCOMPARE(saved.size(), screen.size() * scale);
    if (scale == 1)
        QVERIFY(saved == screen);
    const QTransform toViewport = form->PaintView->viewportTransform();
    int cells = 0;
    for (const TPoint& p : form->document.Snapshot().all) {
        const QPoint corner = toViewport.map(QPointF(p.x + 0.2, p.y + 0.2)).toPoint();
        if (!screen.rect().adjusted(0, 0, -1, -1).contains(corner))
            continue;
        if (!Near(screen.pixel(corner), PixelViewLayer::CELL_COLOR))
            continue; // under the outline's line or a dot
        QVERIFY(Near(saved.pixel(corner * scale), PixelViewLayer::CELL_COLOR));
        ++cells;
    }
    QVERIFY(cells > 0);
    // The suggestion for the next time is this file and scale.
    form->outlineExport->actSaveViewImage.trigger();
    QCOMPARE(suggested->fileName, Name(file));
    QCOMPARE(suggested->scale, scale);
}

void ViewMenuTest::failedViewImageWriteKeepsTheEarlierFile_data()
{
    QTest::addColumn<QString>("place");
    QTest::newRow("a name that is a folder") << "folder";
    QTest::newRow("a folder that does not exist") << "missing";
}

void ViewMenuTest::failedViewImageWriteKeepsTheEarlierFile()
{
    QFETCH(QString, place);
    const TemporaryFolder folder;
    const fs::path file = place == "folder" ? folder.Path() / "view.png" : folder.Path() / "missing" / "view.png";
    if (place == "folder")
        fs::create_directory(file);
    QStringList failures;
    form->outlineExport->SetFailureDisplay(
        [&](const QString& title, const QString& message) { failures << title + QStringLiteral(": ") + message; });
    form->outlineExport->SetViewImageFileAsker(
        [&](const ViewImageChoice&) { return std::optional<ViewImageChoice>(ViewImageChoice{Name(file), 2}); });
    form->outlineExport->actSaveViewImage.trigger();
    QCOMPARE(failures.size(), 1);
    QVERIFY(failures[0].startsWith(QStringLiteral("Save View Image: ")));
    QVERIFY(failures[0].contains(Name(file)));
    QCOMPARE(fs::is_directory(file), place == "folder");
    QCOMPARE(fs::exists(folder.Path() / "missing"), false);
}

void ViewMenuTest::copyViewImageIsTheViewportAtTheScreensRatio()
{
    DrawAndZoom({100, 100, 300, 240}, 12);
    QTest::keyClick(form.get(), Qt::Key_C, Qt::ControlModifier | Qt::AltModifier);
    const QImage copied = QGuiApplication::clipboard()->image();
    const QImage screen = Grab();
    QCOMPARE(copied.size(), screen.size());
    QVERIFY(copied.convertToFormat(QImage::Format_RGB32) == screen.convertToFormat(QImage::Format_RGB32));
}

void ViewMenuTest::zoomToOutlineFitsItOnARung_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<double>("zoom");
    QTest::newRow("a 6 x 4 rectangle: the largest rung") << TRect{500, 380, 506, 384} << 32.0;
    QTest::newRow("a 40 x 30 rectangle") << TRect{50, 600, 90, 630} << 12.0;
    QTest::newRow("almost the whole canvas") << TRect{10, 10, 1010, 750} << 0.5;
}

// From a zoom elsewhere the outline ends up whole in the viewport, on a rung
// at which it fits, with the next rung too large, and centred.
void ViewMenuTest::zoomToOutlineFitsItOnARung()
{
    QFETCH(TRect, rect);
    QFETCH(double, zoom);
    QVERIFY(!form->viewActions->actZoomToOutline.isEnabled());
    Drag({rect.Left, rect.Top}, {rect.Right, rect.Bottom});
    QVERIFY(form->viewActions->actZoomToOutline.isEnabled());
    form->PaintView->SetZoom(2, QPointF(0, 0));
    form->viewActions->actZoomToOutline.trigger();
    QCOMPARE(form->PaintView->Zoom(), zoom);
    const QRectF area = ViewMenuActions::OutlineArea(form->document.Snapshot());
    const QRectF device = form->PaintView->viewportTransform().mapRect(area);
    const QRectF viewport(Viewport()->rect());
    QVERIFY(viewport.adjusted(-1, -1, 1, 1).contains(device));
    // Centred where the canvas is larger than the viewport (a smaller one is
    // centred as a whole).
    if (zoom >= 1)
            QVERIFY2(std::abs(device.center().x() - viewport.center().x()) <= 1
                     && std::abs(device.center().y() - viewport.center().y()) <= 1,
                 qPrintable(QStringLiteral("%1, %2").arg(device.center().x()).arg(device.center().y())));
    // A click clears the outline, and the entry with it.
    Drag({20, 20}, {20, 20});
    QVERIFY(!form->viewActions->actZoomToOutline.isEnabled());
}

void ViewMenuTest::pressesReportTheirPixelWithTheRulers_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<TRect>("rect");
    QTest::newRow("8x") << 8.0 << TRect{100, 90, 120, 104};
    QTest::newRow("12x") << 12.0 << TRect{101, 95, 110, 103};
    QTest::newRow("32x") << 32.0 << TRect{100, 97, 104, 100};
}

// A drag through the window's QWindow, with the rulers shown, spans the
// pixels under the pointer, and the cursor readout names them; the same
// after the rulers are switched off.
void ViewMenuTest::pressesReportTheirPixelWithTheRulers()
{
    QFETCH(double, zoom);
    QFETCH(TRect, rect);
    form->PaintView->SetZoom(zoom, Client({rect.Left, rect.Top}));
    QVERIFY(form->PaintView->RulersVisible());
    QVERIFY(form->PaintView->TopRuler().isVisible());
    for (const bool rulers : {true, false}) {
        if (!rulers)
            form->viewActions->actRulers.trigger();
        QCOMPARE(form->PaintView->RulersVisible(), rulers);
        const WindowDriver driver(*form);
        driver.PressInWindow({rect.Left, rect.Top});
        driver.MoveInWindow({rect.Right, rect.Bottom});
        QCOMPARE(form->Readouts().Shown().cursor, (TPoint{rect.Right, rect.Bottom}));
        driver.ReleaseInWindow({rect.Right, rect.Bottom});
        QCOMPARE(form->document.rcDrag, rect);
    }
}

void ViewMenuTest::rulersEntrySwitchesThem()
{
    QVERIFY(form->viewActions->actRulers.isChecked());
    form->PaintView->SetZoom(16, QPointF(100, 100));
    const QRect withRulers = Viewport()->geometry();
    QTest::keyClick(form.get(), Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(!form->viewActions->actRulers.isChecked());
    QVERIFY(!form->PaintView->RulersShown());
    QVERIFY(!form->PaintView->TopRuler().isVisible());
    QVERIFY(Viewport()->geometry().contains(withRulers));
    QVERIFY(Viewport()->geometry() != withRulers);
    form->viewActions->actRulers.trigger();
    QCOMPARE(Viewport()->geometry(), withRulers);
}

void ViewMenuTest::fullScreenTogglesWithItsKey_data()
{
    QTest::addColumn<bool>("maximized");
    QTest::newRow("from a normal window") << false;
    QTest::newRow("from a maximized window") << true;
}

// F11 is among the keys once, next to the platform's own; a second press
// brings the window back as it was.
void ViewMenuTest::fullScreenTogglesWithItsKey()
{
    QFETCH(bool, maximized);
    QAction& action = form->viewActions->actFullScreen;
    QVERIFY(action.isCheckable());
    QCOMPARE(action.shortcuts().count(QKeySequence(Qt::Key_F11)), 1);
    for (const QKeySequence& key : QKeySequence::keyBindings(QKeySequence::FullScreen))
        QVERIFY(action.shortcuts().contains(key));
    if (maximized) {
        form->showMaximized();
        QTRY_VERIFY(form->isMaximized());
    }
    form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    QTest::keyClick(form.get(), Qt::Key_F11);
    QTRY_VERIFY(form->isFullScreen());
    QVERIFY(action.isChecked());
    QTest::keyClick(form.get(), Qt::Key_F11);
    QTRY_VERIFY(!form->isFullScreen());
    QVERIFY(!action.isChecked());
    QCOMPARE(form->isMaximized(), maximized);
    // The check follows a change made elsewhere.
    form->showFullScreen();
    QTRY_VERIFY(action.isChecked());
    form->showNormal();
    QTRY_VERIFY(!action.isChecked());
}

// The application's font (menus) and the window's (status bar, panels, the
// view's zoom hint) grow by half, and come back as they were.
void ViewMenuTest::largerTextGrowsTheFontsAndPutsThemBack()
{
    form->panelAlgorithm->show();
    const auto sizes = [this] {
        return std::map<QString, double>{
            {QStringLiteral("application"), SizeOf(QApplication::font())},
            {QStringLiteral("menu"), SizeOf(form->menuView->font())},
            {QStringLiteral("window"), SizeOf(form->font())},
            {QStringLiteral("status bar"), SizeOf(form->statusBar()->findChild<QLabel*>()->font())},
            {QStringLiteral("panel"), SizeOf(form->panelAlgorithm->PlayButton().font())},
            {QStringLiteral("zoom hint"), SizeOf(form->PaintView->ZoomHint().font())},
            {QStringLiteral("ruler"), SizeOf(form->PaintView->TopRuler().font())},
        };
    };
    const std::map<QString, double> before = sizes();
    const QFont applicationFont = QApplication::font();
    const QFont windowFont = form->font();
    const int rulerThickness = form->PaintView->TopRuler().Thickness();
    form->viewActions->actLargerText.trigger();
    QVERIFY(form->viewActions->actLargerText.isChecked());
    // Menus, windows of their own, learn of the application's font later.
    QTRY_COMPARE(SizeOf(form->menuView->font()), before.at(QStringLiteral("menu")) * ViewMenuActions::TEXT_SCALE);
    const std::map<QString, double> larger = sizes();
    for (const auto& [name, size] : before)
        QVERIFY2(std::abs(larger.at(name) - size * ViewMenuActions::TEXT_SCALE) <= 0.5,
                 qPrintable(QStringLiteral("%1: %2 -> %3").arg(name).arg(size).arg(larger.at(name))));
    QVERIFY(form->PaintView->TopRuler().Thickness() > rulerThickness);
    form->viewActions->actLargerText.trigger();
    QTRY_COMPARE(sizes(), before);
    QCOMPARE(QApplication::font(), applicationFont);
    QCOMPARE(form->font(), windowFont);
    // A window closed with the larger text leaves the application's font as
    // it found it.
    form->viewActions->actLargerText.trigger();
    form.reset();
    QCOMPARE(QApplication::font(), applicationFont);
}

// No key sequence starts two actions, and the new entries have theirs.
void ViewMenuTest::everyKeyBelongsToOneAction()
{
    std::map<QString, QString> owner;
    for (const QAction* action : AllActions(*form))
        for (const QKeySequence& key : action->shortcuts()) {
            const QString name = key.toString();
            QVERIFY2(owner.emplace(name, action->text()).second,
                     qPrintable(QStringLiteral("%1: %2 and %3").arg(name, owner[name], action->text())));
        }
    QCOMPARE(owner.at(QStringLiteral("Ctrl+Alt+C")), QStringLiteral("Copy &View Image"));
    QCOMPARE(owner.at(QStringLiteral("Ctrl+9")), QStringLiteral("Zoom &to Outline"));
    QCOMPARE(owner.at(QStringLiteral("Ctrl+Shift+R")), QStringLiteral("&Rulers"));
    QCOMPARE(owner.at(QStringLiteral("F11")), QStringLiteral("F&ull Screen"));
    QCOMPARE(owner.at(QStringLiteral("Ctrl+Shift+L")), QStringLiteral("&Larger Text"));
    // Ctrl+1 and Ctrl+2 belong to the Algorithm table.
    QVERIFY(owner.count(QStringLiteral("Ctrl+1")) == 0 && owner.count(QStringLiteral("Ctrl+2")) == 0);
    QVERIFY(form->menuFile->actions().contains(&form->outlineExport->actSaveViewImage));
    QVERIFY(form->menuEdit->actions().contains(&form->outlineExport->actCopyViewImage));
    for (QAction* action : {&form->viewActions->actZoomToOutline, &form->viewActions->actRulers,
                            &form->viewActions->actFullScreen, &form->viewActions->actLargerText})
        QVERIFY(form->menuView->actions().contains(action));
}

// Every control that takes the keyboard, in the window and both panels, is
// named for assistive technology: by its accessible name or by a label
// whose buddy it is. So are the status bar's fields.
void ViewMenuTest::everyInputControlHasAnAccessibleName()
{
    form->panelAlgorithm->show();
    form->panelQuality->show();
    QTRY_VERIFY(form->panelQuality->isVisible());
    QSet<const QWidget*> buddies;
    for (const QLabel* label : form->findChildren<QLabel*>())
        if (label->buddy() != nullptr && !label->text().isEmpty())
            buddies.insert(label->buddy());
    const auto insideAnInput = [](const QWidget* widget) {
        for (const QWidget* up = widget->parentWidget(); up != nullptr; up = up->parentWidget())
            if (qobject_cast<const QAbstractSpinBox*>(up) != nullptr || qobject_cast<const QComboBox*>(up) != nullptr)
                return true;
        return false;
    };
    int checked = 0;
    for (const QWidget* widget : form->findChildren<QWidget*>()) {
        // A widget whose focus goes to another (a view's viewport) is named
        // by that one.
        if (!widget->isVisibleTo(form.get()) || widget->focusPolicy() == Qt::NoFocus || insideAnInput(widget)
            || widget->focusProxy() != nullptr || qobject_cast<const QScrollBar*>(widget) != nullptr)
            continue;
        QVERIFY2(!widget->accessibleName().isEmpty() || buddies.contains(widget),
                 qPrintable(QStringLiteral("%1 \"%2\" in %3 %4")
                                .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName(),
                                     QString::fromLatin1(widget->parentWidget()->metaObject()->className()))
                                .arg(widget->focusPolicy())));
        ++checked;
    }
    QVERIFY(checked >= 10);
    for (const QWidget* wanted : std::initializer_list<const QWidget*>{form->PaintView, form->trackRotate,
                                                                       form->editResolution})
        QVERIFY(!wanted->accessibleDescription().isEmpty());
    const QList<QLabel*> fields = form->statusBar()->findChildren<QLabel*>();
    QVERIFY(fields.size() >= 7);
    for (const QLabel* field : fields)
        QVERIFY(!field->accessibleName().isEmpty());
}

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    ViewMenuTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ViewMenuTest.moc"
