/*
 * Converts a Session to indented JSON and back, and reads or writes it as a file. Reading runs
 * Read, then FromJson, then Parsed. Read checks the file's kind and size, FromJson checks the JSON
 * syntax, and Parsed checks each member in a fixed order, throwing a Refusal at the first fault.
 * FromJson catches that Refusal, so a caller gets either a whole Session or one message. Writing
 * serialises with ToJson and passes the bytes to WriteFileAtomically. RefusalOf turns the
 * rasterizer's refusal codes into sentences; Parsed uses it for a loaded rectangle.
 */
#include "Session.h"

#include "AtomicFileWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>
#include <QLocale>

#include <cmath>
#include <limits>
#include <string>

namespace {

// Parsed compares the whole JSON value against this string, so a non-string or a differently
// spelled format is refused the same way.
const QString kFormat = QStringLiteral("ellipse-rotation-session");

// Uses the view's explicit size rather than a terminator, so the names NameOf returns need not be
// null-terminated.
QString Name(std::string_view name)
{
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

// Thrown while a file is read, with the message for the person; caught in
// FromJson, so that it never leaves this file.
struct Refusal {
    QString message;
};

// A missing key becomes a Refusal naming the key plus `where`, which is empty at the top level and
// " in \"options\"" or " in \"toggles\"" below it; the value found may be of any type, and the
// caller checks it.
QJsonValue Member(const QJsonObject& object, const QString& key, const QString& where)
{
    const auto it = object.constFind(key);
    if (it == object.constEnd())
        throw Refusal{Session::tr("The session has no \"%1\"%2.").arg(key, where)};
    return *it;
}

// Only JSON true or false passes; 0, 1 or the string "true" are refused.
bool BoolOf(const QJsonObject& object, const QString& key, const QString& where)
{
    const QJsonValue value = Member(object, key, where);
    if (!value.isBool())
        throw Refusal{Session::tr("\"%1\"%2 is not true or false.").arg(key, where)};
    return value.toBool();
}

// A number within [low, high]; JSON numbers are doubles, so an integer is
// one with no fraction.
double NumberOf(const QJsonValue& value, const QString& key, double low, double high, bool integer)
{
    // A non-number gives NaN here, so the finiteness test below also refuses it.
    const double number = value.toDouble(std::numeric_limits<double>::quiet_NaN());
    if (!value.isDouble() || !std::isfinite(number))
        throw Refusal{Session::tr("\"%1\" is not a number.").arg(key)};
    // With `integer`, 3.0 passes but 2.5 is refused.
    if (integer && std::trunc(number) != number)
        throw Refusal{Session::tr("\"%1\" is not a whole number.").arg(key)};
    // Both bounds are inclusive. A step of 31 against 1 to 30 gives "\"step\" is 31, outside 1 to
    // 30." The C locale keeps the digits the same whatever the user's locale is.
    if (number < low || number > high)
        throw Refusal{Session::tr("\"%1\" is %2, outside %3 to %4.")
                          .arg(key, QLocale::c().toString(number, 'g', QLocale::FloatingPointShortest),
                               QLocale::c().toString(low, 'g', QLocale::FloatingPointShortest),
                               QLocale::c().toString(high, 'g', QLocale::FloatingPointShortest))};
    return number;
}

template <class T>
T OptionOf(const QJsonObject& options, const QString& key, std::optional<T> (*parse)(std::string_view))
{
    const QJsonValue value = Member(options, key, Session::tr(" in \"options\""));
    // A value that is not a string falls into the same refusal as an unknown name.
    const std::optional<T> parsed = value.isString() ? parse(value.toString().toStdString()) : std::nullopt;
    if (!parsed)
        throw Refusal{Session::tr("\"%1\" in \"options\" is not one of its names.").arg(key)};
    return *parsed;
}

// Checks run in this order: format, version, rect, step, angle, zoom, options, toggles, then the
// rasterizer's test of the rectangle. The first failure throws, so a partly filled session is
// never returned.
Session Parsed(const QJsonObject& root)
{
    if (Member(root, QStringLiteral("format"), {}) != QJsonValue(kFormat))
        throw Refusal{Session::tr("The file is not an ellipse-rotation session.")};
    // The version must be a whole number from 1 upward. A higher one than VERSION is refused, so a
    // file marked version 2 names 2 and 1 in its message.
    const double version = NumberOf(Member(root, QStringLiteral("version"), {}), QStringLiteral("version"), 1,
                                    std::numeric_limits<std::int32_t>::max(), true);
    if (version > Session::VERSION)
        throw Refusal{Session::tr("The session was written by a newer version of the program (session version %1; "
                                  "this one reads version %2).")
                          .arg(static_cast<std::int32_t>(version))
                          .arg(Session::VERSION)};

    Session session;
    const QJsonValue rect = Member(root, QStringLiteral("rect"), {});
    // Null means no outline, and rect stays empty.
    if (!rect.isNull()) {
        const QJsonArray corners = rect.toArray();
        // The type is tested first; the empty array toArray gives for a non-array would otherwise
        // be reported only by its size.
        if (!rect.isArray() || corners.size() != 4)
            throw Refusal{Session::tr("\"rect\" is not null or four numbers [left, top, right, bottom].")};
        std::int32_t c[4] = {};
        // The corners are read in ToJson's order Left, Top, Right, Bottom. Each must be a whole
        // number in the int32 range, and each is reported under the key "rect".
        for (int i = 0; i < 4; ++i)
            c[i] = static_cast<std::int32_t>(NumberOf(corners[i], QStringLiteral("rect"),
                                                      std::numeric_limits<std::int32_t>::min(),
                                                      std::numeric_limits<std::int32_t>::max(), true));
        session.rect = TRect{c[0], c[1], c[2], c[3]};
    }
    session.step = static_cast<std::int32_t>(NumberOf(Member(root, QStringLiteral("step"), {}), QStringLiteral("step"),
                                                      Session::MIN_STEP, Session::MAX_STEP, true));
    // The angle may be fractional, from 0 to 180 inclusive.
    session.degrees = NumberOf(Member(root, QStringLiteral("angle"), {}), QStringLiteral("angle"), 0, 180, false);
    // The zoom need only lie within the ladder's ends, not on one of its rungs.
    session.zoom = NumberOf(Member(root, QStringLiteral("zoom"), {}), QStringLiteral("zoom"), Session::MIN_ZOOM,
                            Session::MAX_ZOOM, false);

    const QJsonValue optionsValue = Member(root, QStringLiteral("options"), {});
    if (!optionsValue.isObject())
        throw Refusal{Session::tr("\"options\" is not an object.")};
    const QJsonObject options = optionsValue.toObject();
    TOutlineOptions& o = session.conventions.options;
    o.rounding = OptionOf(options, QStringLiteral("rounding"), &ParseRounding);
    o.rectAs = OptionOf(options, QStringLiteral("rectAs"), &ParseRectAs);
    o.axisPoints = OptionOf(options, QStringLiteral("axisPoints"), &ParseAxisPoints);
    o.method = OptionOf(options, QStringLiteral("method"), &ParseMethod);
    session.conventions.restartPhase = BoolOf(options, QStringLiteral("restartPhase"), Session::tr(" in \"options\""));

    const QJsonValue togglesValue = Member(root, QStringLiteral("toggles"), {});
    if (!togglesValue.isObject())
        throw Refusal{Session::tr("\"toggles\" is not an object.")};
    const QJsonObject toggles = togglesValue.toObject();
    const QString inToggles = Session::tr(" in \"toggles\"");
    session.toggles.pixelView = BoolOf(toggles, QStringLiteral("pixelView"), inToggles);
    session.toggles.idealEllipse = BoolOf(toggles, QStringLiteral("idealEllipse"), inToggles);
    session.toggles.algorithmPanel = BoolOf(toggles, QStringLiteral("algorithmPanel"), inToggles);
    session.toggles.qualityPanel = BoolOf(toggles, QStringLiteral("qualityPanel"), inToggles);
    session.toggles.rulers = BoolOf(toggles, QStringLiteral("rulers"), inToggles);

    // This comes last because it needs the options just read: RefusalOf builds the rectangle as
    // those options would.
    if (session.rect)
        if (const std::optional<QString> refusal = Session::RefusalOf(*session.rect, o))
            throw Refusal{*refusal};
    return session;
}

} // namespace

// Writes each member Parsed requires, in the shape it reads: rect as a four-number array or null,
// and the options by the names that NameOf gives.
QByteArray Session::ToJson() const
{
    QJsonObject root;
    root[QStringLiteral("format")] = kFormat;
    root[QStringLiteral("version")] = VERSION;
    root[QStringLiteral("rect")] =
        rect ? QJsonValue(QJsonArray{rect->Left, rect->Top, rect->Right, rect->Bottom}) : QJsonValue(QJsonValue::Null);
    root[QStringLiteral("step")] = step;
    root[QStringLiteral("angle")] = degrees;
    root[QStringLiteral("zoom")] = zoom;
    const TOutlineOptions& o = conventions.options;
    root[QStringLiteral("options")] = QJsonObject{
        {QStringLiteral("rounding"), Name(NameOf(o.rounding))},
        {QStringLiteral("rectAs"), Name(NameOf(o.rectAs))},
        {QStringLiteral("axisPoints"), Name(NameOf(o.axisPoints))},
        {QStringLiteral("method"), Name(NameOf(o.method))},
        {QStringLiteral("restartPhase"), conventions.restartPhase},
    };
    root[QStringLiteral("toggles")] = QJsonObject{
        {QStringLiteral("pixelView"), toggles.pixelView},
        {QStringLiteral("idealEllipse"), toggles.idealEllipse},
        {QStringLiteral("algorithmPanel"), toggles.algorithmPanel},
        {QStringLiteral("qualityPanel"), toggles.qualityPanel},
        {QStringLiteral("rulers"), toggles.rulers},
    };
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

Session::Result Session::FromJson(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    // The Qt error text and its byte offset go into the message. A file that ends early also lands
    // here.
    if (error.error != QJsonParseError::NoError)
        return tr("The file is not valid JSON (%1 at byte %2); it may be cut short.")
            .arg(error.errorString())
            .arg(error.offset);
    // A valid JSON array or scalar is refused with the same sentence as a wrong format.
    if (!document.isObject())
        return tr("The file is not an ellipse-rotation session.");
    try {
        // Every Refusal thrown while parsing is caught here and becomes the result's message.
        return Parsed(document.object());
    } catch (const Refusal& refusal) {
        return refusal.message;
    }
}

Session::Result Session::Read(const QString& fileName)
{
    // A named pipe or a device would hold the window until someone writes
    // to it: only regular files are read.
    const QFileInfo info(fileName);
    // A path that does not exist passes this test and fails at open below with Qt's own error
    // text.
    if (info.exists() && !info.isFile())
        return tr("\"%1\" is not a regular file.").arg(info.fileName());
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return tr("Cannot read \"%1\": %2").arg(QFileInfo(fileName).fileName(), file.errorString());
    // One byte beyond the cap tells a file that is too large, also one
    // whose size is not known beforehand (a pipe).
    const QByteArray bytes = file.read(MAX_FILE_BYTES + 1);
    // A file of exactly MAX_FILE_BYTES (1,048,576 bytes) passes this test. One byte more, or a
    // stream that keeps giving data, is refused.
    if (bytes.size() > MAX_FILE_BYTES)
        return tr("\"%1\" is larger than a session file can be (%2 bytes).")
            .arg(QFileInfo(fileName).fileName())
            .arg(MAX_FILE_BYTES);
    Result result = FromJson(bytes);
    // Any message from FromJson is prefixed with the file's name, without its directory.
    if (const QString* message = std::get_if<QString>(&result))
        return tr("\"%1\" cannot be opened: %2").arg(QFileInfo(fileName).fileName(), *message);
    return result;
}

std::optional<QString> Session::Write(const QString& fileName) const
{
    const QByteArray json = ToJson();
    // The lambda is called within this call, so capturing `json` by reference keeps it valid.
    // RegularFileOnly passes the same regular-file rule that Read applies on to the writer.
    return WriteFileAtomically(
        fileName,
        [&json](const ByteSink& sink) { return sink(std::string_view(json.constData(), static_cast<std::size_t>(json.size()))); },
        WriteTarget::RegularFileOnly);
}

std::optional<QString> Session::RefusalOf(const TRect& rect, const TOutlineOptions& options)
{
    // The global qualifier calls the rasterizer's free RefusalOf; without it this member would
    // call itself.
    switch (::RefusalOf(rect, options)) {
    case TGrapEllipse::ERefusal::None:
        return std::nullopt;
    case TGrapEllipse::ERefusal::NoWidth:
        return tr("The rectangle has no width (left and right are equal).");
    case TGrapEllipse::ERefusal::NoHeight:
        return tr("The rectangle has no height (top and bottom are equal).");
    case TGrapEllipse::ERefusal::RadiusTooLarge:
        return tr("A radius of the rectangle is above %1, which is not rasterized.").arg(TGrapEllipse::MAX_RADIUS);
    case TGrapEllipse::ERefusal::OutOfPlane:
        return tr("The rectangle's outline would reach past the coordinate range (-2147483648 to 2147483647).");
    }
    // Reached only for a value outside the enumerators listed above.
    return tr("The rectangle is refused.");
}
