#include "GuardedApplication.h"
#include "Unit1.h"

#include <QtTest>

#include <memory>

// The window as laid out: one row for each setting of a control, read back
// through the control's Qt property.
class LayoutTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void setting_data();
    void setting();

private:
    std::unique_ptr<TForm1> form;
};

void LayoutTest::initTestCase()
{
    form = std::make_unique<TForm1>();
    form->show();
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
    const auto row = [](const char* name, const char* control, const char* property, const QVariant& expected) {
        QTest::newRow(name) << QString::fromLatin1(control) << QByteArray(property) << expected;
    };
    row("window caption", "Form1", "windowTitle", QStringLiteral("Ellipse rotation"));
    row("window client area", "Form1", "size", QSize(996, 654));
    row("panel width", "Panel1", "width", 199);
    row("scale above the track bar", "Label1", "text",
        QStringLiteral("  0") + QString(50, QLatin1Char(' ')) + QStringLiteral("180"));
    row("scale position", "Label1", "pos", QPoint(6, 106));
    row("resolution label", "Label2", "text", QStringLiteral("Resolution"));
    row("resolution label position", "Label2", "pos", QPoint(16, 35));
    row("rotation label", "Label3", "text", QStringLiteral("Rotation angle"));
    row("rotation label position", "Label3", "pos", QPoint(56, 78));
    row("angle label", "labAngle", "text", QStringLiteral("angle = 0"));
    row("angle label position", "labAngle", "pos", QPoint(16, 184));
    row("resolution at least 1", "editResolution", "minimum", 1);
    row("resolution at most 30", "editResolution", "maximum", 30);
    row("resolution starts at 2", "editResolution", "value", 2);
    row("resolution field geometry", "editResolution", "geometry", QRect(104, 32, 57, 22));
    row("track bar from 0", "trackRotate", "minimum", 0);
    row("track bar to 180", "trackRotate", "maximum", 180);
    row("track bar starts at 0", "trackRotate", "sliderPosition", 0);
    row("track bar horizontal", "trackRotate", "orientation", QVariant::fromValue(Qt::Horizontal));
    row("track bar tick every 10", "trackRotate", "tickInterval", 10);
    row("track bar arrow step 1", "trackRotate", "singleStep", 1);
    row("track bar page step 2", "trackRotate", "pageStep", 2);
    row("track bar geometry", "trackRotate", "geometry", QRect(5, 129, 188, 45));
}

void LayoutTest::setting()
{
    QFETCH(QString, control);
    QFETCH(QByteArray, property);
    QFETCH(QVariant, expected);
    const QObject* object = control == form->objectName() ? form.get() : form->findChild<QObject*>(control);
    QVERIFY2(object != nullptr, qPrintable(control));
    const QVariant actual = object->property(property.constData());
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
