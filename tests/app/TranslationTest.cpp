#include "ProgramTranslation.h"
#include "Unit1.h"
#include "WindowTestSupport.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QtTest>

#include <memory>

// The window in German: which locales choose the translation, texts of the
// menus, panels, messages and status bar, and the numbers that stay as the
// C locale writes them.
class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void translationChosenByLocale_data();
    void translationChosenByLocale();
    void germanWindowTexts();
    void englishWhenNotTranslated();
    void statusNumbersStayFixed();

private:
    static QStringList LabelTexts(const QWidget& window);
};

void TranslationTest::translationChosenByLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<bool>("german");
    QTest::newRow("C locale") << QLocale::c() << false;
    QTest::newRow("English, United States") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
    QTest::newRow("German, Germany") << QLocale(QLocale::German, QLocale::Germany) << true;
    QTest::newRow("German, Austria") << QLocale(QLocale::German, QLocale::Austria) << true;
    QTest::newRow("German, Switzerland") << QLocale(QLocale::German, QLocale::Switzerland) << true;
    QTest::newRow("French, no translation") << QLocale(QLocale::French, QLocale::France) << false;
}

void TranslationTest::translationChosenByLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(bool, german);
    {
        const ProgramTranslation translation(locale);
        QCOMPARE(translation.ProgramTranslated(), german);
        QCOMPARE(TForm1::tr("&File"), german ? QStringLiteral("&Datei") : QStringLiteral("&File"));
        // Qt's own texts come in the same language (qt6-translations-l10n).
        QCOMPARE(translation.QtTranslated(), german);
        QCOMPARE(QCoreApplication::translate("QPlatformTheme", "Cancel"),
                 german ? QStringLiteral("Abbrechen") : QStringLiteral("Cancel"));
    }
    // Gone with the object.
    QCOMPARE(TForm1::tr("&File"), QStringLiteral("&File"));
}

QStringList TranslationTest::LabelTexts(const QWidget& window)
{
    QStringList texts;
    for (const QLabel* label : window.findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

void TranslationTest::germanWindowTexts()
{
    const ProgramTranslation translation(QLocale(QLocale::German, QLocale::Germany));
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QStringList menus;
    for (const QAction* action : form.menuBar()->actions())
        menus << action->text();
    QCOMPARE(menus, (QStringList{QStringLiteral("&Datei"), QStringLiteral("&Bearbeiten"), QStringLiteral("&Ansicht"),
                                 QStringLiteral("Be&ispiele"), QStringLiteral("&Hilfe")}));
    QCOMPARE(form.actSetRectangle.text(), QStringLiteral("Rechteck &festlegen…"));
    // The form's labels (translated as uic does) and the angle set in code.
    const QStringList labels = LabelTexts(form);
    for (const char* text : {"Auflösung", "Drehwinkel", "&Winkel genau", "Winkel = 0"})
        QVERIFY2(labels.contains(QString::fromUtf8(text)), text);
    form.trackRotate->setValue(37);
    QCOMPARE(form.labAngle->text(), QStringLiteral("Winkel = 37"));
    // The Quality panel's switches and the dock's title.
    form.panelQuality->show();
    QVERIFY(LabelTexts(*form.panelQuality).contains(QStringLiteral("&Verfahren:")));
    QCOMPARE(form.panelQuality->windowTitle(), QStringLiteral("Qualität"));
    // A message: the About box's text.
    QVERIFY(TForm1::AboutText().contains(QStringLiteral("Mittelpunktalgorithmus")));
}

// Without a translation the texts are the English ones of the sources; the
// angle label keeps its exact form.
void TranslationTest::englishWhenNotTranslated()
{
    const ProgramTranslation translation(QLocale::c());
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    form.trackRotate->setValue(37);
    QCOMPARE(form.labAngle->text(), QStringLiteral("angle = 37"));
    QCOMPARE(form.menuBar()->actions().constFirst()->text(), QStringLiteral("&File"));
}

// The status bar's numbers are coordinates to copy and compare with the
// exports: the words are German, the numbers as the C locale writes them
// (no group separators, '.' as decimal point), also where German writes
// 20.000 and 12,5.
void TranslationTest::statusNumbersStayFixed()
{
    const ProgramTranslation translation(QLocale(QLocale::German, QLocale::Germany));
    const StatusReadouts::Ellipse e{{-20000, 15000}, 12345, 6789, 1234567, 41153};
    QCOMPARE(StatusReadouts::EllipseText(e), QStringLiteral("Mittelpunkt -20000, 15000  Radien 12345, 6789"));
    QCOMPARE(StatusReadouts::CountsText(e), QStringLiteral("1234567 Punkte, 41153 angezeigt"));
    QCOMPARE(StatusReadouts::CursorText({-12345, 67890}), QStringLiteral("x -12345, y 67890"));
    QCOMPARE(StatusReadouts::AngleText(12.5), QStringLiteral("12.5°"));
    QCOMPARE(StatusReadouts::ZoomText(0.0525), QStringLiteral("5.25%"));
}

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
