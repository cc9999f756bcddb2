#include "ExportFileDialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <functional>
#include <optional>

// The save dialogs of Export Points and Save Image, driven as a user would:
// a name typed into the dialog's own (non-native) file name field and
// accepted with Return. The name must come back as typed, quotes and all,
// with the default suffix only where the name has none and is not an
// existing file other than a regular one.
class ExportFileDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void typedNameIsKept_data();
    void typedNameIsKept();

private:
    // Types `name` into the dialog that `ask` opens, once it is shown, and
    // accepts it.
    static void TypeWhenShown(const QString& name);
};

void ExportFileDialogsTest::TypeWhenShown(const QString& name)
{
    QTimer::singleShot(0, [name] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit != nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
        // The completer's list, if it opened, is closed first, as Escape would.
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        QTest::keyClick(edit, Qt::Key_Return);
        if (dialog->isVisible())
            dialog->reject(); // not accepted: the test sees no file
    });
}

void ExportFileDialogsTest::typedNameIsKept_data()
{
    QTest::addColumn<bool>("image");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected"); // "%1" stands for the dialog's folder
    QTest::newRow("points: quotes in the name") << false << R"(p "qa" b.csv)" << R"(%1/p "qa" b.csv)";
    QTest::newRow("points: quotes, no extension") << false << R"(p "qa" b)" << R"(%1/p "qa" b.csv)";
    QTest::newRow("points: a name in quotes alone") << false << R"("qa".csv)" << R"(%1/"qa".csv)";
    QTest::newRow("points: /dev/full gets no suffix") << false << "/dev/full" << "/dev/full";
    QTest::newRow("points: /dev/null gets no suffix") << false << "/dev/null" << "/dev/null";
    QTest::newRow("points: a plain name gets the suffix") << false << "points" << "%1/points.csv";
    QTest::newRow("points: a plain name with its extension") << false << "points.json" << "%1/points.json";
    QTest::newRow("image: quotes in the name") << true << R"(a "b" c.png)" << R"(%1/a "b" c.png)";
    QTest::newRow("image: /dev/full gets no suffix") << true << "/dev/full" << "/dev/full";
    QTest::newRow("image: a plain name gets the suffix") << true << "picture" << "%1/picture.png";
}

void ExportFileDialogsTest::typedNameIsKept()
{
    QFETCH(bool, image);
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    const QTemporaryDir folder;
    QVERIFY(folder.isValid());
    const QString dir = QDir(folder.path()).canonicalPath();
    TypeWhenShown(typed);
    std::optional<QString> chosen;
    if (image) {
        chosen = AskImageFile(nullptr, dir + QStringLiteral("/outline.png"));
    } else {
        const std::optional<PointsFileChoice> choice =
            AskPointsFile(nullptr, PointsFileChoice{dir + QStringLiteral("/outline.csv")}, PointCounts{10, 20});
        if (choice)
            chosen = choice->fileName;
    }
    QVERIFY2(chosen.has_value(), "the dialog was not accepted");
    QCOMPARE(*chosen, expected.arg(dir));
}

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    // Qt's own dialog, whatever the platform theme offers.
    QApplication::setAttribute(Qt::AA_DontUseNativeDialogs);
    ExportFileDialogsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ExportFileDialogsTest.moc"
