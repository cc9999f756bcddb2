/*
 * Drives a SpinEdit in a shown window beside a QLineEdit with real key events, then reads back
 * Value() and text(). init builds a fresh window before each data row and cleanup destroys it, so
 * every row starts from the same range and value.
 */
#include "SpinEdit.h"

#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

// The value the next update reads from the resolution field (range 1 to 30,
// value 2) after text is typed into it, with the field keeping its focus and
// after focus has moved on: one rule either way.
class SpinEditTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void valueAfterTyping_data();
    void valueAfterTyping();

private:
    std::unique_ptr<QWidget> m_window;
    SpinEdit* m_edit = nullptr;
    QLineEdit* m_other = nullptr;
};

void SpinEditTest::init()
{
    m_window = std::make_unique<QWidget>();
    // The layout reparents both widgets to the window, so resetting m_window in cleanup deletes
    // them too.
    auto* layout = new QVBoxLayout(m_window.get());
    m_edit = new SpinEdit;
    m_edit->setRange(1, 30);
    m_edit->setValue(2);
    m_other = new QLineEdit;
    layout->addWidget(m_edit);
    layout->addWidget(m_other);
    m_window->show();
    // Focus and key clicks only reach the field once the window is active; without this wait the
    // hasFocus checks can fail.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

void SpinEditTest::cleanup()
{
    m_window.reset();
}

void SpinEditTest::valueAfterTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("leave");
    QTest::addColumn<int>("value");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty field, focus kept") << QString() << false << 1 << QStringLiteral("1");
    QTest::newRow("empty field, focus moved on") << QString() << true << 1 << QStringLiteral("1");
    QTest::newRow("17, focus kept") << QStringLiteral("17") << false << 17 << QStringLiteral("17");
    QTest::newRow("17, focus moved on") << QStringLiteral("17") << true << 17 << QStringLiteral("17");
    // 0 and 1 both take every point.
    QTest::newRow("0, focus kept") << QStringLiteral("0") << false << 0 << QStringLiteral("0");
    // Typed 0 lies below the range: read with focus kept it comes back as 0, but once focus moves
    // on the field returns and shows 1, the minimum.
    QTest::newRow("0, focus moved on") << QStringLiteral("0") << true << 1 << QStringLiteral("1");
}

void SpinEditTest::valueAfterTyping()
{
    QFETCH(QString, typed);
    QFETCH(bool, leave);
    QFETCH(int, value);
    QFETCH(QString, shown);
    m_edit->setFocus();
    QVERIFY(m_edit->hasFocus());
    // Ctrl+A then Backspace empties the field, so the typed text replaces the shown 2 instead of
    // joining it.
    QTest::keyClick(m_edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(m_edit, Qt::Key_Backspace);
    QTest::keyClicks(m_edit, typed);
    QCOMPARE(m_edit->text(), typed);
    if (leave) {
        // Tab moves focus to m_other, the next widget, and the check confirms the field really
        // lost it.
        QTest::keyClick(m_edit, Qt::Key_Tab);
        QVERIFY(m_other->hasFocus());
    }
    QCOMPARE(m_edit->Value(), value);
    QCOMPARE(m_edit->text(), shown);
}

QTEST_MAIN(SpinEditTest)
#include "SpinEditTest.moc"
