/*
 * Tests Session's JSON form and its files. Sessions go round through FromJson(ToJson()) and
 * through Write and Read in a QTemporaryDir made once for all tests. Each refusal starts from a
 * valid session's JSON with one member changed or removed by WithMember, then checks FromJson's
 * message and Read's, which puts the file name in front. Other tests cover the size limit, missing
 * files, pipes and folders, and a write that fails on a small tmpfs. A Result holds either a
 * Session or a QString message.
 */
#include "Session.h"
#include "TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <variant>

#include <sys/stat.h>

// Registers Session so it can be a data column for roundTrip.
Q_DECLARE_METATYPE(Session)

namespace {

// The message of a result, empty for a session (QVERIFY2 reads its message
// also when the check passes).
QString Problem(const Session::Result& result)
{
    // std::get_if gives a null pointer when the result holds a Session.
    const QString* message = std::get_if<QString>(&result);
    return message != nullptr ? *message : QString();
}

} // namespace

// Session files: what is written reads back the same, and every file that is
// not a whole, valid session of this version is refused with a message that
// says what is wrong, never half taken.
class SessionTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests; the temporary folder was already made with the object, and this
    // only checks that it exists.
    void initTestCase();
    void roundTrip_data();
    void roundTrip();
    void refused_data();
    void refused();
    void tooLargeFileRefused();
    void missingFileRefused();
    void namedPipeAndFolderRefusedAtOnce();
    void failedWriteKeepsTheEarlierFile();

private:
    // A path inside the temporary folder; tests reuse names, so later files overwrite earlier
    // ones.
    QString Path(const QString& name) const { return m_folder.filePath(name); }
    // A valid session's JSON with the member `key` (a dotted path for one in
    // "options" or "toggles") replaced by `value` or, for an undefined
    // value, removed.
    static QByteArray WithMember(const QString& key, const QJsonValue& value);

    // Made when the test object is made, and removed with everything in it when the object is
    // destroyed.
    QTemporaryDir m_folder;
};

void SessionTest::initTestCase()
{
    QVERIFY(m_folder.isValid());
}

void SessionTest::roundTrip_data()
{
    QTest::addColumn<Session>("session");
    // A default Session, with no outline.
    QTest::newRow("the defaults, no outline") << Session{};
    Session textbook;
    textbook.rect = TRect{0, 0, 16, 12};
    textbook.zoom = 32;
    textbook.toggles = {true, true, false, false, true};
    QTest::newRow("textbook ellipse at 32x, pixel view and ideal ellipse") << textbook;
    Session upward;
    upward.rect = TRect{300, 200, 100, 100};
    upward.step = 30;
    // Just under 180 degrees, the top of the accepted angle range.
    upward.degrees = 179.9999;
    // One twelfth is not exact in binary, so the round trip must keep the double's exact value.
    upward.zoom = 1.0 / 12;
    upward.conventions = {{ERounding::Nearest, ERectAs::Normalised, EAxisPoints::Once, EMethod::Direct}, true};
    upward.toggles = {false, false, true, true, false};
    QTest::newRow("dragged upward, every other option, both panels, no rulers") << upward;
    Session extreme;
    // 1048576 is 2^20: a width of 2097152 gives a radius of 1048576, the largest accepted, while
    // the refused row of width 2097154 has radius 1048577.
    extreme.rect = TRect{-1048576, -1048576, 1048576, 1048576};
    extreme.step = 1;
    extreme.degrees = 0.1 + 0.2; // not a short decimal
    extreme.zoom = 2.0 / 3;
    QTest::newRow("the largest radii, an angle with 17 digits, zoom 2/3") << extreme;
}

void SessionTest::roundTrip()
{
    QFETCH(Session, session);
    // The JSON round trip, without a file.
    const Session::Result fromJson = Session::FromJson(session.ToJson());
    QVERIFY2(std::holds_alternative<Session>(fromJson), qPrintable(Problem(fromJson)));
    QVERIFY(std::get<Session>(fromJson) == session);

    const QString file = Path(QStringLiteral("round-trip.ellipse-session"));
    // Write gives no value on success and a message on failure.
    const std::optional<QString> written = session.Write(file);
    QVERIFY2(!written, qPrintable(written.value_or(QString())));
    const Session::Result read = Session::Read(file);
    QVERIFY2(std::holds_alternative<Session>(read), qPrintable(Problem(read)));
    QVERIFY(std::get<Session>(read) == session);
}

// Starts from a session with a 200x100 rectangle, so everything but the changed member is valid.
QByteArray SessionTest::WithMember(const QString& key, const QJsonValue& value)
{
    Session session;
    session.rect = TRect{100, 100, 300, 200};
    QJsonObject root = QJsonDocument::fromJson(session.ToJson()).object();
    // Splits at the first dot: "options.rounding" gives outer "options" and inner "rounding",
    // while "step" gives an empty inner and changes the top level.
    const QString outer = key.section(u'.', 0, 0);
    const QString inner = key.section(u'.', 1);
    if (inner.isEmpty()) {
        if (value.isUndefined())
            root.remove(outer);
        else
            root[outer] = value;
    } else {
        // toObject gives an empty object for a member that is not an object.
        QJsonObject object = root[outer].toObject();
        if (value.isUndefined())
            object.remove(inner);
        else
            object[inner] = value;
        // The nested object is a copy, so it is written back into the root.
        root[outer] = object;
    }
    // QJsonDocument::toJson writes indented JSON by default.
    return QJsonDocument(root).toJson();
}

void SessionTest::refused_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("message"); // words the message contains

    // The base for the truncated rows, first checked to be accepted, so each row fails only
    // because of its own change.
    const QByteArray valid = WithMember(QStringLiteral("step"), 2);
    QVERIFY(std::holds_alternative<Session>(Session::FromJson(valid)));
    QTest::newRow("empty file") << QByteArray() << "not valid JSON";
    QTest::newRow("cut short in the middle") << valid.left(valid.size() / 2) << "cut short";
    // Indented JSON ends with "}\n", so chopping two bytes drops the last brace and gives "not
    // valid JSON" rather than "cut short".
    QTest::newRow("cut short by one byte") << valid.chopped(2) << "not valid JSON";
    // Eight binary bytes, their length given explicitly.
    QTest::newRow("not JSON at all") << QByteArray("\x89PNG\r\n\x1a\n", 8) << "not valid JSON";
    QTest::newRow("a JSON array") << QByteArray("[1, 2, 3]") << "not an ellipse-rotation session";
    QTest::newRow("another format") << WithMember("format", "ellipse-outline") << "not an ellipse-rotation session";
    QTest::newRow("no format") << WithMember("format", QJsonValue::Undefined) << "no \"format\"";
    QTest::newRow("newer version 2") << WithMember("version", 2) << "newer version";
    QTest::newRow("version 0") << WithMember("version", 0) << "\"version\" is 0";
    QTest::newRow("version as a string") << WithMember("version", "1") << "\"version\" is not a number";
    QTest::newRow("version 1.5") << WithMember("version", 1.5) << "\"version\" is not a whole number";
    QTest::newRow("no rect") << WithMember("rect", QJsonValue::Undefined) << "no \"rect\"";
    QTest::newRow("rect of three numbers") << WithMember("rect", QJsonArray{1, 2, 3}) << "four numbers";
    QTest::newRow("rect as a string") << WithMember("rect", "0,0,16,12") << "four numbers";
    QTest::newRow("rect with a fraction") << WithMember("rect", QJsonArray{0, 0, 16.5, 12}) << "whole number";
    // 2147483648 is one past the largest int32 value.
    QTest::newRow("rect beyond int32") << WithMember("rect", QJsonArray{0, 0, 2147483648.0, 12}) << "outside";
    QTest::newRow("rect without width") << WithMember("rect", QJsonArray{5, 0, 5, 12}) << "no width";
    QTest::newRow("rect without height") << WithMember("rect", QJsonArray{0, 7, 16, 7}) << "no height";
    QTest::newRow("rect with a radius too large")
        << WithMember("rect", QJsonArray{0, 0, 2097154, 12}) << "not rasterized";
    // Right is the smallest int32 value, written as -2147483647 - 1 so that no literal has to hold
    // 2147483648.
    QTest::newRow("rect whose outline leaves the plane")
        << WithMember("rect", QJsonArray{-2147483643, 0, -2147483647 - 1, 10}) << "coordinate range";
    // Step must lie between 1 and 30, so 0 and 31 are just outside.
    QTest::newRow("step 0") << WithMember("step", 0) << "\"step\" is 0, outside 1 to 30";
    QTest::newRow("step 31") << WithMember("step", 31) << "\"step\" is 31, outside 1 to 30";
    QTest::newRow("step true") << WithMember("step", true) << "\"step\" is not a number";
    // The angle must lie between 0 and 180; -0.5 and 180.01 lie just outside.
    QTest::newRow("angle -0.5") << WithMember("angle", -0.5) << "\"angle\" is -0.5";
    QTest::newRow("angle 180.01") << WithMember("angle", 180.01) << "\"angle\" is 180.01";
    QTest::newRow("angle null") << WithMember("angle", QJsonValue::Null) << "\"angle\" is not a number";
    QTest::newRow("zoom 0") << WithMember("zoom", 0) << "\"zoom\" is 0";
    QTest::newRow("zoom 64") << WithMember("zoom", 64) << "\"zoom\" is 64";
    QTest::newRow("options not an object") << WithMember("options", "classic") << "\"options\" is not an object";
    QTest::newRow("no rounding") << WithMember("options.rounding", QJsonValue::Undefined) << "no \"rounding\"";
    QTest::newRow("rounding of another name") << WithMember("options.rounding", "down") << "\"rounding\"";
    // Option names are matched exactly, so a capitalised name is refused.
    QTest::newRow("method in capitals") << WithMember("options.method", "Classic") << "\"method\"";
    QTest::newRow("rectAs a number") << WithMember("options.rectAs", 1) << "\"rectAs\"";
    // 0 is a number, not a JSON boolean.
    QTest::newRow("restartPhase as 0") << WithMember("options.restartPhase", 0) << "not true or false";
    QTest::newRow("toggles missing") << WithMember("toggles", QJsonValue::Undefined) << "no \"toggles\"";
    QTest::newRow("rulers as a string") << WithMember("toggles.rulers", "yes") << "\"rulers\"";
    QTest::newRow("no qualityPanel") << WithMember("toggles.qualityPanel", QJsonValue::Undefined)
                                     << "no \"qualityPanel\"";
}

void SessionTest::refused()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, message);
    const Session::Result parsed = Session::FromJson(json);
    QVERIFY(std::holds_alternative<QString>(parsed));
    // The message must contain the row's words, and it is printed if it does not.
    QVERIFY2(std::get<QString>(parsed).contains(message), qPrintable(Problem(parsed)));

    // From a file, the message names it.
    QFile file(Path(QStringLiteral("bad.ellipse-session")));
    // Truncate, since every row writes to the same name.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(json);
    file.close();
    const Session::Result read = Session::Read(file.fileName());
    QVERIFY(std::holds_alternative<QString>(read));
    QVERIFY2(Problem(read).startsWith(QStringLiteral("\"bad.ellipse-session\" cannot be opened: ")),
             qPrintable(Problem(read)));
    QVERIFY(std::get<QString>(read).contains(message));
}

// Spaces after a valid session keep it valid JSON: only the size refuses it.
void SessionTest::tooLargeFileRefused()
{
    const QByteArray valid = Session{}.ToJson();
    // A file of exactly MAX_FILE_BYTES is read; one byte more is refused.
    for (const qsizetype size : {Session::MAX_FILE_BYTES, Session::MAX_FILE_BYTES + 1}) {
        QFile file(Path(QStringLiteral("large.ellipse-session")));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Spaces pad the valid JSON to the exact size; trailing whitespace keeps it valid.
        file.write(valid + QByteArray(size - valid.size(), ' '));
        file.close();
        const Session::Result read = Session::Read(file.fileName());
        QCOMPARE(std::holds_alternative<Session>(read), size <= Session::MAX_FILE_BYTES);
        if (size > Session::MAX_FILE_BYTES)
            QVERIFY2(Problem(read).contains(QStringLiteral("larger than a session file can be")),
                     qPrintable(Problem(read)));
    }
}

void SessionTest::missingFileRefused()
{
    const Session::Result read = Session::Read(Path(QStringLiteral("none-such.ellipse-session")));
    QVERIFY(std::holds_alternative<QString>(read));
    // The message names the file by its name only, not by its full path.
    QVERIFY(std::get<QString>(read).startsWith(QStringLiteral("Cannot read \"none-such.ellipse-session\"")));
}

// A named pipe that nobody writes to would hold the window for good, and a
// folder cannot be a session: both are refused before any read.
void SessionTest::namedPipeAndFolderRefusedAtOnce()
{
    const QString pipe = Path(QStringLiteral("pipe.ellipse-session"));
    // mkfifo makes a POSIX named pipe; opening one for reading blocks until a writer opens it,
    // which is why it must be refused before any open.
    QCOMPARE(mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    QVERIFY(QDir().mkdir(Path(QStringLiteral("folder.ellipse-session"))));
    for (const QString& name : {QStringLiteral("pipe.ellipse-session"), QStringLiteral("folder.ellipse-session")}) {
        const Session::Result read = Session::Read(Path(name));
        QVERIFY(std::holds_alternative<QString>(read));
        // Both are refused with the same message.
        QCOMPARE(std::get<QString>(read), QStringLiteral("\"%1\" is not a regular file.").arg(name));
    }
}

// A name that cannot be written (here a folder) gives a message; and a
// write that fails on a full disk (a small tmpfs, where this process may
// mount one) leaves the earlier session whole.
void SessionTest::failedWriteKeepsTheEarlierFile()
{
    const QString folder = Path(QStringLiteral("a-folder.ellipse-session"));
    QVERIFY(QDir().mkpath(folder));
    // Writing onto a path that is a folder fails.
    const std::optional<QString> failed = Session{}.Write(folder);
    QVERIFY(failed);
    QVERIFY2(failed->startsWith(QStringLiteral("Cannot write")), qPrintable(*failed));

    const TemporaryFolder disk;
    const TmpfsMount mount(disk.Path(), 8192);
    // Mounting may not be allowed, and then the rest is skipped rather than failed.
    if (!mount.Mounted())
        QSKIP("no tmpfs can be mounted here");
    const QString file = QString::fromStdString((disk.Path() / "kept.ellipse-session").string());
    Session first;
    first.rect = TRect{0, 0, 16, 12};
    // The first write must succeed, so there is an earlier file to keep.
    QVERIFY(!first.Write(file));
    // The file's bytes before the failing write.
    const std::string before = ReadFile(disk.Path() / "kept.ellipse-session");
    {
        // The rest of the disk, filled.
        QFile filler(QString::fromStdString((disk.Path() / "filler").string()));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        const QByteArray block(512, 'x');
        // Writes 512-byte blocks until a write or flush comes up short, i.e. the disk is full; the
        // file closes when the block ends.
        while (filler.write(block) == block.size() && filler.flush()) {
        }
    }
    Session second = first;
    // A different step, so a write that got through would change the file.
    second.step = 7;
    const std::optional<QString> refused = second.Write(file);
    QVERIFY(refused);
    QVERIFY2(refused->startsWith(QStringLiteral("Cannot write")), qPrintable(*refused));
    // The earlier file is unchanged byte for byte and still reads as the first session.
    QCOMPARE(ReadFile(disk.Path() / "kept.ellipse-session"), before);
    QVERIFY(std::get<Session>(Session::Read(file)) == first);
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(SessionTest)
#include "SessionTest.moc"
