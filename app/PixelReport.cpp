/*
 * Finds where one bitmap pixel occurs in the snapshot's loop and polyline, which midpoint steps
 * plotted it and how far it lies from the curve, then renders that as one status-bar line. Of
 * fills the totals first, so a snapshot without a request still reports counts but no indices.
 * Text formats what Of found and takes the decision record separately, so p appears only while a
 * record is passed in.
 */
#include "PixelReport.h"

#include "OutlineQuality.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace {

QString IndexList(const std::vector<std::size_t>& indices)
{
    QStringList parts;
    // Only the first MAX_LISTED indices are written, then an ellipsis: ten indices give eight
    // numbers and "…".
    const std::size_t listed = std::min(indices.size(), PixelReport::MAX_LISTED);
    for (std::size_t k = 0; k < listed; ++k)
        parts << QString::number(indices[k]);
    if (indices.size() > listed)
        parts << QStringLiteral("…");
    return parts.join(QStringLiteral(", "));
}

// With a true minus sign; the magnitude is formed unsigned, so the least
// int64 is no overflow.
QString Signed(std::int64_t value)
{
    if (value >= 0)
        return QString::number(value);
    // Negating in unsigned arithmetic: for −5, 0 − (2^64 − 5) wraps to 5.
    return QString(QChar(0x2212)) + QString::number(qulonglong{0} - static_cast<qulonglong>(value));
}

} // namespace

PixelReport PixelReport::Of(const OutlineSnapshot& snapshot, TPoint pixel, bool withDistance)
{
    PixelReport report;
    report.pixel = pixel;
    report.pointCount = snapshot.all.size();
    report.vertexCount = snapshot.shown.size();
    if (!snapshot.request)
        return report;
    for (std::size_t i = 0; i < snapshot.all.size(); ++i)
        if (snapshot.all[i] == pixel)
            report.indices.push_back(i);
    for (std::size_t i = 0; i < snapshot.shown.size(); ++i)
        if (snapshot.shown[i] == pixel)
            report.vertices.push_back(i);
    const TDecisionRecord* record = snapshot.decisions;
    // Steps are derived only when the loop has exactly four points per recorded step; otherwise
    // steps stays empty. For n = 24, index 30 lies in quadrant 1 and is step 6, and index 50 lies
    // in quadrant 2 and is step 3·24 − 1 − 50 = 21.
    if (record != nullptr && !record->steps.empty() && snapshot.all.size() == 4 * record->steps.size()) {
        const std::size_t n = record->steps.size();
        for (const std::size_t i : report.indices) {
            const std::size_t quadrant = i / n;
            const std::size_t k = quadrant == 0 ? n - 1 - i : quadrant == 1 ? i - n : quadrant == 2 ? 3 * n - 1 - i : i - 3 * n;
            // A step found through several indices is listed once, and sorting then orders the
            // steps.
            if (std::find(report.steps.begin(), report.steps.end(), k) == report.steps.end())
                report.steps.push_back(k);
        }
        std::sort(report.steps.begin(), report.steps.end());
    }
    if (withDistance && !report.indices.empty())
        report.distance =
            DistanceToCurve(TTurnedEllipse::FromRect(snapshot.BuiltRect(), snapshot.angle), pixel).signedDistance;
    return report;
}

QString PixelReport::Text(const TDecisionRecord* record) const
{
    if (indices.empty())
        return {};
    QStringList parts;
    parts << QStringLiteral("(%1, %2)").arg(pixel.x).arg(pixel.y);
    parts.back() += QStringLiteral(": ")
        + (indices.size() == 1 ? tr("point %1 of %2") : tr("points %1 of %2"))
              .arg(IndexList(indices))
              .arg(pointCount);
    if (!vertices.empty())
        parts << (vertices.size() == 1 ? tr("vertex %1 of %2") : tr("vertices %1 of %2"))
                     .arg(IndexList(vertices))
                     .arg(vertexCount);
    if (record != nullptr)
        for (const std::size_t k : steps)
            if (k < record->steps.size())
                parts << tr("step %1, p = %2").arg(k).arg(Signed(record->steps[k].p));
    if (distance)
        parts << tr("d = %1 px").arg((*distance >= 0 ? QStringLiteral("+") : QString(QChar(0x2212)))
                                     + QString::number(std::abs(*distance), 'f', 3));
    return parts.join(QStringLiteral(" · "));
}
