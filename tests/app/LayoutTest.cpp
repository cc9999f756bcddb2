/*
 * Checks the main window's built layout with Qt Test. The setting rows read a named Qt property
 * from the form, or from a child found by object name, and compare it with a fixed value. The
 * other two tests build a fresh form for each row, open a dock or force the smallest size, and
 * then compare rectangles that InWindow has mapped into window coordinates. Qt Test runs the slots
 * in their declared order, so setting reads the form made in initTestCase before relations
 * replaces it.
 */
#include "GuardedApplication.h"
#include "Unit1.h"

#include <QtTest>

#include <memory>

// The window as laid out: one row for each setting of a control, read back
// through the control's Qt property; and how the parts stand to each other
// (inside, beside, above) at the designed and the smallest size, with and
// without the Algorithm panel.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every row; the form shown here is the one all setting rows read.
    void initTestCase();
    // Destroys whichever form the last test left in place.
    void cleanupTestCase();
    void setting_data();
    void setting();
    void relations_data();
    void relations();
    void openingThePanelKeepsTheCanvasWhereTheScreenHasRoom_data();
    void openingThePanelKeepsTheCanvasWhereTheScreenHasRoom();

private:
    // A widget's rectangle in the window's coordinates.
    QRect InWindow(const QWidget* widget) const
    {
        // mapTo walks up the parents to the form, so widget must be inside it; only the origin
        // moves and the size is kept. For example, a widget at (5, 10) inside a panel placed at
        // (800, 0) becomes (805, 10).
        return QRect(widget->mapTo(form.get(), QPoint(0, 0)), widget->size());
    }

    // Shared by every slot; relations and the panel test assign a new one, which destroys the
    // previous window.
    std::unique_ptr<TForm1> form;
};

void LayoutTest::initTestCase()
{
    form = std::make_unique<TForm1>();
    form->show();
    // Waiting for exposure lets the layout settle before any size or geometry is read.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void LayoutTest::cleanupTestCase()
{
    form.reset();
}

void LayoutTest::setting_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("expected");
    // Each row streams its values in column order; QFETCH fails if a value's type does not match
    // its column.
    const auto row = [](const char* name, const char* control, const char* property, const QVariant& expected) {
        QTest::newRow(name) << QString::fromLatin1(control) << QByteArray(property) << expected;
    };
    row("window caption", "Form1", "windowTitle", QStringLiteral("Ellipse rotation"));
    row("window client area", "Form1", "size", QSize(996, 654));
    row("panel width", "Panel1", "width", 199);
    // The text is "  0", then 50 spaces, then "180", 56 characters in all, placing the track bar's
    // two end values at either side.
    row("scale above the track bar", "Label1", "text",
        QStringLiteral("  0") + QString(50, QLatin1Char(' ')) + QStringLiteral("180"));
    row("resolution label", "Label2", "text", QStringLiteral("Resolution"));
    row("rotation label", "Label3", "text", QStringLiteral("Rotation angle"));
    row("angle label", "labAngle", "text", QStringLiteral("angle = 0"));
    row("resolution at least 1", "editResolution", "minimum", 1);
    row("resolution at most 30", "editResolution", "maximum", 30);
    row("resolution starts at 2", "editResolution", "value", 2);
    row("resolution field size", "editResolution", "size", QSize(57, 22));
    row("track bar from 0", "trackRotate", "minimum", 0);
    row("track bar to 180", "trackRotate", "maximum", 180);
    row("track bar starts at 0", "trackRotate", "sliderPosition", 0);
    // fromValue gives the QVariant the enum type rather than a plain int.
    row("track bar horizontal", "trackRotate", "orientation", QVariant::fromValue(Qt::Horizontal));
    row("track bar tick every 10", "trackRotate", "tickInterval", 10);
    row("track bar arrow step 1", "trackRotate", "singleStep", 1);
    row("track bar page step 2", "trackRotate", "pageStep", 2);
    row("track bar size", "trackRotate", "size", QSize(188, 45));
}

void LayoutTest::relations_data()
{
    QTest::addColumn<bool>("panelShown");
    QTest::addColumn<bool>("smallest");
    QTest::newRow("designed size") << false << false;
    QTest::newRow("smallest size") << false << true;
    QTest::newRow("designed size with the Algorithm panel") << true << false;
    QTest::newRow("smallest size with the Algorithm panel") << true << true;
}

void LayoutTest::relations()
{
    QFETCH(bool, panelShown);
    QFETCH(bool, smallest);
    // A new form for each row keeps an earlier row's open dock or forced size from carrying over.
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    if (panelShown)
        form->panelAlgorithm->toggleViewAction()->trigger();
    if (smallest)
        form->resize(1, 1);
    // Without smallest, both sides are the current size and the check passes at once; with it,
    // QTRY keeps polling until the resize has landed.
    QTRY_COMPARE(form->size(), smallest ? form->minimumSize() : form->size());
    // Lets layout requests posted by the resize finish before any geometry is read.
    QCoreApplication::processEvents();

    const QRect window = form->rect();
    const QRect view = InWindow(form->PaintView);
    const QRect panel = InWindow(form->Panel1);
    QVERIFY(window.contains(view));
    QVERIFY(window.contains(panel));
    // Strict less-than means the two share no pixel column.
    QVERIFY2(view.right() < panel.left(), "the canvas and its scroll bars stay left of the panel");
    QCOMPARE(panel.width(), 199);
    for (const QWidget* control : std::initializer_list<const QWidget*>{
             form->Label1, form->Label2, form->Label3, form->labAngle, form->editResolution, form->trackRotate}) {
        // geometry() is in parent coordinates and Panel1->rect() starts at (0, 0), so this
        // compares both in Panel1's frame.
        QVERIFY2(form->Panel1->rect().contains(control->geometry()), qPrintable(control->objectName()));
        QVERIFY2(control->isVisible(), qPrintable(control->objectName()));
    }
    // Top to bottom: resolution, rotation label, scale, track bar, angle;
    // the resolution field right of its label.
    QVERIFY(form->Label2->geometry().bottom() < form->Label3->geometry().top());
    QVERIFY(form->Label3->geometry().bottom() < form->Label1->geometry().top());
    // The +1 lets the scale's bottom row equal the track bar's top row.
    QVERIFY(form->Label1->geometry().bottom() < form->trackRotate->geometry().top() + 1);
    QVERIFY(form->trackRotate->geometry().bottom() < form->labAngle->geometry().top());
    QVERIFY(form->Label2->geometry().right() < form->editResolution->geometry().left());
    // Label3 may be at most 12 pixels narrower than its size hint.
    QVERIFY(form->Label3->width() >= form->Label3->sizeHint().width() - 12);
    if (panelShown) {
        const QRect dock = InWindow(form->panelAlgorithm.get());
        QVERIFY(window.contains(dock));
        QVERIFY2(!dock.intersects(panel) && !dock.intersects(view), "the dock stands beside the form");
        QVERIFY(dock.width() >= form->panelAlgorithm->minimumSizeHint().width());
    }
}

void LayoutTest::openingThePanelKeepsTheCanvasWhereTheScreenHasRoom_data()
{
    QTest::addColumn<bool>("quality");
    QTest::newRow("the Algorithm panel") << false;
    QTest::newRow("the Quality panel") << true;
}

// On a screen with room, the window grows by the panel's width, so the
// canvas keeps its size.
void LayoutTest::openingThePanelKeepsTheCanvasWhereTheScreenHasRoom()
{
    QFETCH(bool, quality);
    form = std::make_unique<TForm1>();
    form->show();
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    const int canvas = form->PaintView->width();
    const int windowWidth = form->width();
    // Casting both to their common base lets one conditional pick either dock.
    QDockWidget* panel = quality ? static_cast<QDockWidget*>(form->panelQuality.get())
                                 : static_cast<QDockWidget*>(form->panelAlgorithm.get());
    panel->toggleViewAction()->trigger();
    // The width is polled because the dock opens and the window grows after the trigger returns.
    QTRY_VERIFY(form->width() > windowWidth);
    QCoreApplication::processEvents();
    QTRY_COMPARE(form->PaintView->width(), canvas);
    // frameGeometry includes the window frame, so the whole grown window must fit in the screen's
    // available area.
    QVERIFY(form->screen()->availableGeometry().contains(form->frameGeometry()));
}

void LayoutTest::setting()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    // findChild searches only descendants, never the object itself, so the form's own name is
    // matched first.
    const QObject* object = control == form->objectName() ? form.get() : form->findChild<QObject*>(control);
    QVERIFY2(object != nullptr, qPrintable(control));
    const QVariant actual = object->property(property.constData());
    // property returns an invalid QVariant for a name the object lacks, so a misspelt property
    // fails here instead of in the comparison.
    QVERIFY2(actual.isValid(), property.constData());
    QCOMPARE(actual, expected);
}

int main(int argc, char* argv[])
{
    GuardedApplication app(argc, argv);
    LayoutTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LayoutTest.moc"
