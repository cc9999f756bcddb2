// The window's exports driven through their actions, with the file dialogs
// and the message box replaced, writing real files in a temporary folder.
#include "OutlineExporter.h"
#include "TemporaryFolder.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QClipboard>
#include <QProcess>
#include <QtTest>

#include <sys/stat.h>

#include <sys/fsuid.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

// Registers the enums so they can serve as QTest column types and be read back with QFETCH.
Q_DECLARE_METATYPE(OutlineFormat)
Q_DECLARE_METATYPE(ExportedPoints)

namespace {

namespace fs = std::filesystem;

// Keeps the drag's direction: from (300, 200) to (120, 260) gives Left 300, Top 200, Right 120,
// Bottom 260, with no sorting.
TRect RectOf(QPoint from, QPoint to)
{
    return {from.x(), from.y(), to.x(), to.y()};
}

QString Name(const fs::path& path)
{
    return QString::fromStdString(path.string());
}

// Root writes into read-only folders. With the filesystem user id of nobody
// this thread's file access is checked as nobody's, and root's file
// capabilities leave the effective set until the id is put back.
class FileAccessAsNobody {
public:
    // Only a process whose effective id is 0 switches; any other user already has its own
    // permissions checked.
    FileAccessAsNobody()
        : m_switched(::geteuid() == 0)
    {
        if (m_switched)
            ::setfsuid(kNobody);
    }
    // Whether file access is checked as a user other than root (setfsuid
    // answers with the current id when asked to set an invalid one).
    bool Applies() const { return !m_switched || ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(kNobody); }
    // Puts the filesystem id back to root, but only if the constructor changed it.
    ~FileAccessAsNobody()
    {
        if (m_switched)
            ::setfsuid(0);
    }
    // Copying is deleted because two copies would each restore the id.
    FileAccessAsNobody(const FileAccessAsNobody&) = delete;
    FileAccessAsNobody& operator=(const FileAccessAsNobody&) = delete;

private:
    static constexpr uid_t kNobody = 65534;
    // Records whether the constructor switched, which both Applies and the destructor rely on.
    bool m_switched;
};

} // namespace

class OutlineExportTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gets a new folder, a new window, empty failure and ask counts, and dialogs that
    // cancel.
    void init();
    void cleanup();

    void actionsFollowTheOutline_data();
    void actionsFollowTheOutline();
    void shortcutsTriggerTheActions_data();
    void shortcutsTriggerTheActions();
    void exportsPoints_data();
    void exportsPoints();
    void exportMatchesTheCommand_data();
    void exportMatchesTheCommand();
    void cancelledDialogsWriteNothing_data();
    void cancelledDialogsWriteNothing();
    void savesTheCanvasAsAt1x_data();
    void savesTheCanvasAsAt1x();
    void copies_data();
    void copies();
    void failedWritesKeepTheEarlierFile_data();
    void failedWritesKeepTheEarlierFile();

private:
    // Mouse events go to the scroll area's viewport, which is where the canvas takes its drags.
    QWidget* Viewport() const { return form->PaintView->viewport(); }
    // Valid only between init and cleanup, while form exists.
    OutlineExporter& Exports() const { return *form->outlineExport; }
    void Drag(QPoint from, QList<QPoint> moves, bool release = true);
    void ShowAtPhaseZero(QPoint from, QPoint to, int step, int position);
    // The dialogs answer with these; each asks counts itself.
    void AnswerDialogs(std::optional<PointsFileChoice> points, std::optional<QString> image);

    std::unique_ptr<TemporaryFolder> folder;
    std::unique_ptr<TForm1> form;
    // Holds one "title: message" string for each failure the exporter reports instead of showing a
    // message box.
    QStringList failures;
    int pointsAsked = 0;
    int imageAsked = 0;
    // The counts passed to the last Export Points ask.
    PointCounts countsAsked;
};

void OutlineExportTest::init()
{
    folder = std::make_unique<TemporaryFolder>();
    failures.clear();
    pointsAsked = 0;
    imageAsked = 0;
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    // Collects failures here so no modal box blocks the test; failedWritesKeepTheEarlierFile
    // parses the title prefix.
    Exports().SetFailureDisplay([this](const QString& title, const QString& message) {
        failures << title + QStringLiteral(": ") + message;
    });
    // By default both dialogs answer as cancelled, so a trigger without new answers writes
    // nothing.
    AnswerDialogs(std::nullopt, std::nullopt);
}

void OutlineExportTest::cleanup()
{
    form.reset();
    folder.reset();
}

// The answers are captured by value, so every later ask returns the same one until the next call
// replaces both askers.
void OutlineExportTest::AnswerDialogs(std::optional<PointsFileChoice> points, std::optional<QString> image)
{
    // The suggested choice is ignored; only the counts are kept for the tests to check.
    Exports().SetPointsFileAsker([this, points](const PointsFileChoice&, const PointCounts& counts) {
        ++pointsAsked;
        countsAsked = counts;
        return points;
    });
    Exports().SetImageFileAsker([this, image](const QString&) {
        ++imageAsked;
        return image;
    });
}

// At 1x and unscrolled, a client position is the same bitmap position.
void OutlineExportTest::Drag(QPoint from, QList<QPoint> moves, bool release)
{
    // Presses at from, moves through each point, and releases at the last point; with no moves
    // this is a click at from.
    QTest::mousePress(Viewport(), Qt::LeftButton, {}, from);
    for (const QPoint& to : moves)
        QTest::mouseMove(Viewport(), to);
    // Passing release as false leaves the button held, which the during-a-drag row needs.
    if (release)
        QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, moves.isEmpty() ? from : moves.back());
}

// Drags the rectangle, sets the track bar and shows the outline once more
// from decimation phase 0, where a fresh ellipse starts (and the command).
void OutlineExportTest::ShowAtPhaseZero(QPoint from, QPoint to, int step, int position)
{
    // The step is set before the drag so the outline drawn at release already uses it.
    form->editResolution->setValue(step);
    Drag(from, {(from + to) / 2, to});
    form->trackRotate->setSliderPosition(position);
    // Clears the decimation phase so that the redraw below starts thinning at 0, as LibraryOutline
    // does.
    form->document.Ellipse->nSkip = 0;
    // Calling the track bar handler directly redraws the outline at once, with the form as sender.
    form->trackRotateChange(form.get());
}

void OutlineExportTest::actionsFollowTheOutline_data()
{
    QTest::addColumn<QList<QList<QPoint>>>("drags");
    QTest::addColumn<bool>("releaseLast");
    QTest::addColumn<bool>("enabled");

    const QList<QPoint> drawn{{100, 100}, {200, 150}, {300, 200}};
    QTest::newRow("before the first drag") << QList<QList<QPoint>>{} << true << false;
    QTest::newRow("after a drag") << QList<QList<QPoint>>{drawn} << true << true;
    QTest::newRow("during a drag, once a move drew") << QList<QList<QPoint>>{drawn} << false << true;
    // The second drag has only its start point, so it is a press and release at (400, 300) with no
    // movement.
    QTest::newRow("a click without movement clears the outline")
        << QList<QList<QPoint>>{drawn, {{400, 300}}} << true << false;
    // Both points share x = 100, so the rectangle has zero width.
    QTest::newRow("a drag without width draws nothing")
        << QList<QList<QPoint>>{{{100, 100}, {100, 300}}} << true << false;
    QTest::newRow("a drag after a cleared one draws again")
        << QList<QList<QPoint>>{drawn, {{400, 300}}, drawn} << true << true;
}

void OutlineExportTest::actionsFollowTheOutline()
{
    QFETCH(QList<QList<QPoint>>, drags);
    QFETCH(bool, releaseLast);
    QFETCH(bool, enabled);

    // Every drag except the last is always released; the last is released only when releaseLast is
    // set.
    for (qsizetype i = 0; i < drags.size(); ++i)
        Drag(drags[i].constFirst(), drags[i].mid(1), releaseLast || i + 1 < drags.size());
    for (QAction* action :
         {&Exports().actExportPoints, &Exports().actSaveImage, &Exports().actCopyPoints, &Exports().actCopyImage})
        QVERIFY2(action->isEnabled() == enabled, qPrintable(action->text()));
    // A disabled action asks for nothing and puts nothing on the clipboard.
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    // Copy Image is not triggered because the check below reads only the clipboard's text.
    Exports().actExportPoints.trigger();
    Exports().actSaveImage.trigger();
    Exports().actCopyPoints.trigger();
    QCOMPARE(pointsAsked, enabled ? 1 : 0);
    QCOMPARE(imageAsked, enabled ? 1 : 0);
    // When the actions are disabled, the text put there beforehand must survive; when enabled,
    // Copy Points must replace it.
    QCOMPARE(QGuiApplication::clipboard()->text() == QStringLiteral("before"), !enabled);
}

void OutlineExportTest::shortcutsTriggerTheActions_data()
{
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("action");

    // QAction::text keeps the mnemonic ampersand and the ellipsis, so the expected names include
    // both.
    QTest::newRow("Ctrl+E exports the points") << (Qt::CTRL | Qt::Key_E) << QStringLiteral("&Export Points…");
    QTest::newRow("Ctrl+Shift+S saves the image") << (Qt::CTRL | Qt::SHIFT | Qt::Key_S)
                                                  << QStringLiteral("&Save Image…");
    QTest::newRow("Ctrl+Shift+C copies the points") << (Qt::CTRL | Qt::SHIFT | Qt::Key_C)
                                                    << QStringLiteral("Copy &Points");
    QTest::newRow("Ctrl+C copies the image") << (Qt::CTRL | Qt::Key_C) << QStringLiteral("&Copy Image");
}

void OutlineExportTest::shortcutsTriggerTheActions()
{
    QFETCH(QKeyCombination, key);
    QFETCH(QString, action);

    // Draws an outline first, since the actions are disabled without one.
    Drag({100, 100}, {{300, 200}});
    form->activateWindow();
    // Shortcuts reach the actions only once the window is active and the canvas has focus.
    QVERIFY(QTest::qWaitForWindowActive(form.get()));
    form->PaintView->setFocus();
    QStringList triggered;
    // Records the text of every action that fires, so the check below fails if a key also fires a
    // second action.
    for (QAction* a :
         {&Exports().actExportPoints, &Exports().actSaveImage, &Exports().actCopyPoints, &Exports().actCopyImage})
        connect(a, &QAction::triggered, this, [&triggered, a] { triggered << a->text(); });
    QTest::keyClick(form->PaintView, key.key(), key.keyboardModifiers());
    QCOMPARE(triggered, QStringList{action});
}

void OutlineExportTest::exportsPoints_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<OutlineFormat>("filter");
    QTest::addColumn<ExportedPoints>("points");
    QTest::addColumn<OutlineFormat>("written");

    const QPoint a(100, 100);
    const QPoint b(300, 200);
    const auto shown = ExportedPoints::Shown;
    const auto every = ExportedPoints::Every;
    const auto csv = OutlineFormat::Csv;
    const auto json = OutlineFormat::Json;
    const auto svg = OutlineFormat::Svg;
    // filter is the format picked in the dialog's filter and written is the format expected on
    // disk; they differ only in the rows about extensions.
    QTest::newRow("shown points, CSV by filter and name") << a << b << 2 << 0 << "outline.csv" << csv << shown << csv;
    QTest::newRow("shown points at step 3 turned by 30, JSON") << a << b << 3 << 30 << "outline.json" << json << shown
                                                               << json;
    QTest::newRow("shown points dragged upward turned by 179, SVG") << a << QPoint(420, 40) << 5 << 179 << "o.svg"
                                                                    << svg << shown << svg;
    QTest::newRow("every point dragged left-down, CSV") << b << QPoint(120, 260) << 4 << 90 << "all.csv" << csv
                                                        << every << csv;
    QTest::newRow("every point turned by 45, JSON") << a << b << 3 << 45 << "all.json" << json << every << json;
    QTest::newRow("the name's extension wins over the filter") << a << b << 2 << 10 << "outline.json" << csv << shown
                                                               << json;
    // The extension is matched without regard to case, so ".SVG" selects SVG over the JSON filter.
    QTest::newRow("an extension in capitals counts") << a << b << 2 << 10 << "OUTLINE.SVG" << json << shown << svg;
    QTest::newRow("an unknown extension takes the filter's format") << a << b << 2 << 10 << "outline.txt" << svg
                                                                    << shown << svg;
    QTest::newRow("no extension takes the filter's format") << a << b << 2 << 10 << "outline" << json << shown
                                                            << json;
}

void OutlineExportTest::exportsPoints()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, step);
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(OutlineFormat, filter);
    QFETCH(ExportedPoints, points);
    QFETCH(OutlineFormat, written);

    ShowAtPhaseZero(from, to, step, position);
    const fs::path file = folder->Path() / name.toStdString();
    AnswerDialogs(PointsFileChoice{Name(file), filter, points}, std::nullopt);
    // The outline and phase are saved before the export so the export can be shown to change
    // neither.
    const Points before = OutlineOf(*form);
    const std::int32_t skip = form->document.Ellipse->nSkip;

    Exports().actExportPoints.trigger();

    QCOMPARE(failures, QStringList{});
    const TRect rect = RectOf(from, to);
    // Shown uses the thinning by step; Every takes every point of the outline.
    const Points expected =
        points == ExportedPoints::Shown ? LibraryOutline(rect, position, step) : LibraryEveryPoint(rect, position);
    // The asker gets both counts whichever set is then chosen.
    QCOMPARE(countsAsked.shown, static_cast<std::int32_t>(LibraryOutline(rect, position, step).size()));
    QCOMPARE(countsAsked.every, static_cast<std::int32_t>(LibraryEveryPoint(rect, position).size()));
    // Every point is written with a step of 1, as thinning by 1 keeps every point.
    const OutlineInfo info{rect, points == ExportedPoints::Shown ? step : 1, static_cast<double>(position)};
    QCOMPARE(ReadFile(file), OutlineText(written, info, expected));
    // Exporting moves neither the outline nor the decimation phase.
    QVERIFY(OutlineOf(*form) == before);
    QCOMPARE(form->document.Ellipse->nSkip, skip);
}

// The command starts thinning at phase 0, as the window does after
// ShowAtPhaseZero: the same rectangle, step and angle give the same file.
void OutlineExportTest::exportMatchesTheCommand_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("position");
    QTest::addColumn<OutlineFormat>("format");
    QTest::addColumn<ExportedPoints>("points");
    // The Quality panel's switches, as the command's options.
    QTest::addColumn<QStringList>("options");

    const auto shown = ExportedPoints::Shown;
    QTest::newRow("rounded to nearest, normalised, axis points once, angle 30, JSON")
        << QPoint(400, 300) << QPoint(150, 90) << 3 << 30 << OutlineFormat::Json << shown
        << QStringList{"--rounding", "nearest", "--rect-as", "normalised", "--axis-points", "once"};
    QTest::newRow("every point rounded to nearest, angle 180, CSV")
        << QPoint(100, 100) << QPoint(301, 203) << 5 << 180 << OutlineFormat::Csv << ExportedPoints::Every
        << QStringList{"--rounding", "nearest"};
    QTest::newRow("dragged down-right, step 2, CSV") << QPoint(100, 100) << QPoint(300, 200) << 2 << 0
                                                     << OutlineFormat::Csv << shown << QStringList{};
    QTest::newRow("dragged up-left, step 3, angle 30, JSON") << QPoint(400, 300) << QPoint(150, 90) << 3 << 30
                                                             << OutlineFormat::Json << shown << QStringList{};
    QTest::newRow("dragged down-left, step 1, angle 90, SVG") << QPoint(500, 80) << QPoint(260, 330) << 1 << 90
                                                              << OutlineFormat::Svg << shown << QStringList{};
    QTest::newRow("dragged up-right, step 30, angle 179, JSON") << QPoint(60, 400) << QPoint(560, 120) << 30 << 179
                                                                << OutlineFormat::Json << shown << QStringList{};
    QTest::newRow("every point, angle 180, CSV") << QPoint(100, 100) << QPoint(301, 203) << 5 << 180
                                                 << OutlineFormat::Csv << ExportedPoints::Every << QStringList{};
    QTest::newRow("every point, angle 1, JSON") << QPoint(100, 100) << QPoint(301, 203) << 2 << 1
                                                << OutlineFormat::Json << ExportedPoints::Every << QStringList{};
}

void OutlineExportTest::exportMatchesTheCommand()
{
#ifndef ELLIPSE_OUTLINE_PATH
    // Rows are skipped when the build did not define the command's path.
    QSKIP("built without the ellipse-outline command");
#else
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, step);
    QFETCH(int, position);
    QFETCH(OutlineFormat, format);
    QFETCH(ExportedPoints, points);
    QFETCH(QStringList, options);

    OutlineConventions conventions;
    // Options come in name–value pairs, and a trailing name without a value is ignored. Any name
    // other than the first two is read as the axis-points option. Each value is dereferenced, so
    // it must parse.
    for (qsizetype i = 0; i + 1 < options.size(); i += 2) {
        const std::string value = options[i + 1].toStdString();
        if (options[i] == QLatin1String("--rounding"))
            conventions.options.rounding = *ParseRounding(value);
        else if (options[i] == QLatin1String("--rect-as"))
            conventions.options.rectAs = *ParseRectAs(value);
        else
            conventions.options.axisPoints = *ParseAxisPoints(value);
    }
    // The conventions are set before ShowAtPhaseZero so the window draws with the same switches
    // the command gets.
    form->document.SetConventions(conventions);
    ShowAtPhaseZero(from, to, step, position);
    // The same name gives the file its extension and the command its --format, for example
    // "window.json" and "json".
    const std::string extension(OutlineFormatName(format));
    const fs::path file = folder->Path() / ("window." + extension);
    AnswerDialogs(PointsFileChoice{Name(file), format, points}, std::nullopt);
    Exports().actExportPoints.trigger();
    QCOMPARE(failures, QStringList{});

    // The rectangle goes in as from then to, unsorted, for example "400,300,150,90".
    QStringList arguments{QStringLiteral("--rect"),
                          QStringLiteral("%1,%2,%3,%4").arg(from.x()).arg(from.y()).arg(to.x()).arg(to.y()),
                          QStringLiteral("--angle"),
                          QString::number(position),
                          QStringLiteral("--format"),
                          QString::fromStdString(extension)};
    arguments << options;
    // --all asks for every point; otherwise the command thins by --step as the window does.
    if (points == ExportedPoints::Every)
        arguments << QStringLiteral("--all");
    else
        arguments << QStringLiteral("--step") << QString::number(step);
    QProcess command;
    command.start(QStringLiteral(ELLIPSE_OUTLINE_PATH), arguments);
    // Waits at most 30 seconds; a timeout fails the row.
    QVERIFY(command.waitForFinished(30000));
    QCOMPARE(command.exitStatus(), QProcess::NormalExit);
    QCOMPARE(command.exitCode(), 0);
    const QByteArray output = command.readAllStandardOutput();
    QVERIFY(!output.isEmpty());
    // The file must match the command's standard output byte for byte.
    QCOMPARE(QByteArray::fromStdString(ReadFile(file)), output);
#endif
}

void OutlineExportTest::cancelledDialogsWriteNothing_data()
{
    QTest::addColumn<bool>("image");
    QTest::newRow("Export Points cancelled") << false;
    QTest::newRow("Save Image cancelled") << true;
}

void OutlineExportTest::cancelledDialogsWriteNothing()
{
    QFETCH(bool, image);
    // The drag enables the actions; init's answers cancel both dialogs.
    Drag({100, 100}, {{300, 200}});
    QAction& action = image ? Exports().actSaveImage : Exports().actExportPoints;
    action.trigger();
    // The dialog is asked exactly once, and the cancel then writes nothing and reports nothing.
    QCOMPARE(image ? imageAsked : pointsAsked, 1);
    QCOMPARE(failures, QStringList{});
    QCOMPARE(FolderEntries(folder->Path()), std::vector<std::string>{});
}

void OutlineExportTest::savesTheCanvasAsAt1x_data()
{
    QTest::addColumn<double>("zoom");
    QTest::addColumn<bool>("pixelView");
    QTest::addColumn<int>("position");

    QTest::newRow("at 100%") << 1.0 << false << 0;
    QTest::newRow("at 400%, turned by 30") << 4.0 << false << 30;
    QTest::newRow("at 25%, turned by 90") << 0.25 << false << 90;
    QTest::newRow("at 1600% in the pixel view with the ideal ellipse") << 16.0 << true << 45;
}

void OutlineExportTest::savesTheCanvasAsAt1x()
{
    QFETCH(double, zoom);
    QFETCH(bool, pixelView);
    QFETCH(int, position);

    const TRect rect{100, 100, 400, 260};
    ShowAtPhaseZero({rect.Left, rect.Top}, {rect.Right, rect.Bottom}, 2, position);
    // Captured at 1x before the zoom and view change; the saved file must equal it whatever the
    // display shows.
    const QImage atActualSize = Exports().Image();
    form->actIdealEllipse.setChecked(pixelView);
    form->actPixelView.setChecked(pixelView);
    form->PaintView->SetZoom(zoom, QPointF(200, 150));
    // Checks that the zoom was accepted as given, so the row really tests that factor.
    QCOMPARE(form->PaintView->Zoom(), zoom);

    const fs::path file = folder->Path() / "canvas.png";
    AnswerDialogs(std::nullopt, Name(file));
    Exports().actSaveImage.trigger();
    QCOMPARE(failures, QStringList{});
    // Only the chosen file may appear, with no other file left beside it.
    QCOMPARE(FolderEntries(folder->Path()), std::vector<std::string>{"canvas.png"});

    QImage saved;
    QVERIFY(saved.load(Name(file), "PNG"));
    QCOMPARE(saved.size(), QSize(TForm1::CANVAS_WIDTH, TForm1::CANVAS_HEIGHT));
    // Both are converted to RGB32 so a difference in pixel format alone does not fail the
    // comparison.
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32), atActualSize.convertToFormat(QImage::Format_RGB32));
    const Points outline = LibraryOutline(rect, position, 2);
    QVERIFY(!outline.empty());
    // Every tenth vertex is sampled, and the last vertex is never used; image coordinates equal
    // canvas coordinates.
    for (std::size_t i = 0; i + 1 < outline.size(); i += 10)
        QVERIFY2(IsRed(saved.pixel(outline[i].x, outline[i].y)), qPrintable(QStringLiteral("vertex %1").arg(i)));
    const TPoint centre = CentreOf(rect);
    // The ellipse's centre and three fixed points must be left in the background colour.
    for (const QPoint p : {QPoint(centre.x, centre.y), QPoint(0, 0), QPoint(1023, 767), QPoint(1023, 0)})
        QVERIFY(IsWhite(saved.pixel(p)));
}

void OutlineExportTest::copies_data()
{
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("position");

    QTest::newRow("200x100 at step 2") << QPoint(100, 100) << QPoint(300, 200) << 2 << 0;
    QTest::newRow("dragged upward at step 3 turned by 60") << QPoint(150, 380) << QPoint(520, 90) << 3 << 60;
    // Step 1 thins nothing, so every point of the outline is copied.
    QTest::newRow("every point, turned by 179") << QPoint(400, 300) << QPoint(40, 40) << 1 << 179;
}

void OutlineExportTest::copies()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(int, step);
    QFETCH(int, position);

    ShowAtPhaseZero(from, to, step, position);
    const TRect rect = RectOf(from, to);
    Exports().actCopyPoints.trigger();
    // Copy Points gives the CSV of the shown points, with the step as set, the same text an export
    // would write.
    const std::string csv =
        OutlineText(OutlineFormat::Csv, {rect, step, static_cast<double>(position)}, LibraryOutline(rect, position, step));
    QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromStdString(csv));

    Exports().actCopyImage.trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), QSize(TForm1::CANVAS_WIDTH, TForm1::CANVAS_HEIGHT));
    QCOMPARE(copied.convertToFormat(QImage::Format_RGB32), Exports().Image().convertToFormat(QImage::Format_RGB32));
    QCOMPARE(failures, QStringList{});
}

void OutlineExportTest::failedWritesKeepTheEarlierFile_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<QString>("place");
    QTest::addColumn<QString>("reason");

    // Each failure is tried once for each action.
    for (const bool image : {false, true}) {
        const char* action = image ? "Save Image" : "Export Points";
        QTest::addRow("%s: a name that is a folder", action) << image << "folder" << "Is a directory";
        QTest::addRow("%s: a folder that does not exist", action) << image << "missing" << "No such file or directory";
        QTest::addRow("%s: a read-only folder", action) << image << "read-only" << "Permission denied";
        QTest::addRow("%s: a full disk", action) << image << "full" << "No space left on device";
        // Unlike the other rows, no error string is expected here, only a message that contains
        // "named pipe".
        QTest::addRow("%s: a named pipe nobody reads", action) << image << "pipe" << "named pipe";
    }
}

// The earlier file (or folder) stays as it was, no other file appears, the
// message names the file and the reason once, and the next write succeeds.
void OutlineExportTest::failedWritesKeepTheEarlierFile()
{
    QFETCH(bool, image);
    QFETCH(QString, place);
    QFETCH(QString, reason);

    // The large rectangle gives enough points that the later file exceeds 4096 bytes, which the
    // last check needs.
    ShowAtPhaseZero({20, 20}, {620, 420}, 2, 0);
    const fs::path sub = folder->Path() / "sub";
    fs::create_directory(sub);
    const fs::path file = sub / (image ? "outline.png" : "outline.csv");
    std::unique_ptr<TmpfsMount> mount;
    if (place == "folder") {
        fs::create_directory(file);
    } else if (place == "pipe") {
        // Opening it for writing would wait for a reader that never comes.
        QCOMPARE(::mkfifo(file.c_str(), 0600), 0);
    } else if (place == "missing") {
        // Removing sub makes the parent folder of the chosen file missing.
        fs::remove(sub);
    } else {
        if (place == "full") {
            mount = std::make_unique<TmpfsMount>(sub, 64 * 1024);
            // Rows that cannot mount a size-limited tmpfs are skipped.
            if (!mount->Mounted())
                QSKIP("no size-limited tmpfs can be mounted here");
        }
        WriteFile(file, "earlier\n");
        if (place == "full") {
            // All but one page of the 64 KiB, which the file's text (and the
            // PNG) outgrow.
            WriteFile(sub / "filler", std::string(56 * 1024, 'x'));
        } else {
            // The file itself may be written: only the folder is read-only.
            fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read
                                      | fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
            // Read and execute but no write on the folder: entries can be listed and opened, but
            // not created, renamed or removed.
            fs::permissions(sub, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::group_read
                                     | fs::perms::group_exec | fs::perms::others_read | fs::perms::others_exec);
        }
    }
    // Taken after the setup so a leftover temporary file or any other new entry shows up as a
    // difference.
    const std::vector<std::string> entries = fs::exists(sub) ? FolderEntries(sub) : std::vector<std::string>{};
    // Both dialogs answer with the same file; only the triggered action's answer is used.
    AnswerDialogs(PointsFileChoice{Name(file), OutlineFormat::Csv, ExportedPoints::Every}, Name(file));
    {
        // Scoped so the original filesystem id returns when the block ends, before any later step
        // runs.
        std::optional<FileAccessAsNobody> asNobody;
        if (place == "read-only") {
            asNobody.emplace();
            if (!asNobody->Applies())
                QSKIP("file access cannot be checked as another user here");
        }
        (image ? Exports().actSaveImage : Exports().actExportPoints).trigger();
    }

    // A single message means the failure was reported once.
    QCOMPARE(failures.size(), 1);
    const QString title = image ? QStringLiteral("Save Image") : QStringLiteral("Export Points");
    // The message must begin with the action's title, then "Cannot write", then the quoted path.
    QVERIFY2(failures[0].startsWith(QStringLiteral("%1: Cannot write \"%2\": ").arg(title, Name(file))),
             qPrintable(failures[0]));
    QVERIFY2(failures[0].contains(reason), qPrintable(failures[0]));
    // The failed write must not create the missing folder.
    if (place == "missing") {
        QVERIFY(!fs::exists(sub));
    } else {
        QCOMPARE(FolderEntries(sub), entries);
        if (place == "folder")
            QVERIFY(fs::is_directory(file));
        else if (place == "pipe")
            QVERIFY(fs::is_fifo(file));
        else
            QCOMPARE(ReadFile(file), std::string("earlier\n"));
    }
    QVERIFY(form->isVisible());

    // The window goes on: the same outline is written elsewhere.
    const fs::path elsewhere = folder->Path() / (image ? "elsewhere.png" : "elsewhere.csv");
    // New answers replace both dialogs, pointing at a writable place.
    AnswerDialogs(PointsFileChoice{Name(elsewhere), OutlineFormat::Csv, ExportedPoints::Every}, Name(elsewhere));
    (image ? Exports().actSaveImage : Exports().actExportPoints).trigger();
    // Still one message, so the second write reported no failure.
    QCOMPARE(failures.size(), 1);
    QVERIFY(fs::file_size(elsewhere) > 4096);
}

// Qt Test's generated main runs every slot in declared order.
QTEST_MAIN(OutlineExportTest)
#include "OutlineExportTest.moc"
