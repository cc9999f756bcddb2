#include "AlgorithmStepsModel.h"

#include <QFont>

AlgorithmStepsModel::AlgorithmStepsModel(QObject* parent)
    : QAbstractTableModel(parent)
{
}

void AlgorithmStepsModel::SetRecord(const TDecisionRecord* record)
{
    m_record = record;
    Refresh();
}

// The rows are: the header of region 1, the steps before region2Begin, the
// header of region 2 when the build reached it, and the remaining steps. A
// record without steps (recording off, nothing built, or a build whose rows
// could not be allocated) shows no rows at all.
void AlgorithmStepsModel::Refresh()
{
    beginResetModel();
    m_steps = m_record ? m_record->steps.size() : 0;
    m_hasRegion2 = m_steps > 0 && m_record->reachedRegion2 && m_record->region2Begin < m_steps;
    m_region2Begin = m_hasRegion2 ? m_record->region2Begin : m_steps;
    endResetModel();
}

int AlgorithmStepsModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || m_steps == 0)
        return 0;
    return static_cast<int>(m_steps + 1 + (m_hasRegion2 ? 1 : 0));
}

int AlgorithmStepsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

std::optional<std::size_t> AlgorithmStepsModel::StepOfRow(int row) const
{
    if (row < 1 || row >= rowCount())
        return std::nullopt;
    const auto index = static_cast<std::size_t>(row);
    if (index <= m_region2Begin)
        return index - 1;
    if (index == m_region2Begin + 1)
        return std::nullopt;
    return index - 2;
}

int AlgorithmStepsModel::RowOfStep(std::size_t k) const
{
    if (k >= m_steps)
        return -1;
    return static_cast<int>(k < m_region2Begin ? k + 1 : k + 2);
}

int AlgorithmStepsModel::HeaderRow(int region) const
{
    if (m_steps == 0)
        return -1;
    if (region == 1)
        return 0;
    if (region == 2 && m_hasRegion2)
        return static_cast<int>(m_region2Begin + 1);
    return -1;
}

// The start value first, so that it stays in sight however narrow the panel,
// then the formula with its numbers on a line of its own.
QString AlgorithmStepsModel::HeaderText(int region) const
{
    const std::int64_t start = region == 1 ? m_record->start1 : m_record->start2;
    const std::string formula = region == 1 ? m_record->Region1Formula() : m_record->Region2Formula();
    return tr("Region %1: p = %2\n%3")
        .arg(region)
        .arg(QString::number(start).replace(QLatin1Char('-'), QChar(0x2212)))
        .arg(QString::fromStdString(formula));
}

QVariant AlgorithmStepsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount)
        return {};
    const auto step = StepOfRow(index.row());
    // The record may have changed since the last Refresh; rows it no longer
    // has show nothing until the next one.
    if (step && *step >= m_record->steps.size())
        return {};
    if (!step) {
        const int region = index.row() == 0 ? 1 : 2;
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return index.column() == ColumnK ? QVariant(HeaderText(region)) : QVariant();
        case StartValueRole:
            return QVariant::fromValue<qlonglong>(region == 1 ? m_record->start1 : m_record->start2);
        case RegionRole:
            return region;
        case Qt::FontRole: {
            QFont font;
            font.setBold(true);
            return font;
        }
        default:
            return {};
        }
    }
    const TDecisionStep& s = m_record->steps[*step];
    switch (role) {
    case Qt::DisplayRole:
        switch (index.column()) {
        case ColumnK:
            return QVariant::fromValue<qulonglong>(*step);
        case ColumnRegion:
            return int{s.region};
        case ColumnX:
            return s.x;
        case ColumnY:
            return s.y;
        case ColumnP:
            return QVariant::fromValue<qlonglong>(s.p);
        case ColumnMove:
            // After the last plot the loop ends: its move is never made.
            return *step + 1 == m_steps ? tr("end") : QString::fromLatin1(MoveName(s.move));
        default:
            return {};
        }
    case RegionRole:
        return int{s.region};
    case Qt::TextAlignmentRole:
        return index.column() == ColumnMove ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                            : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    default:
        return {};
    }
}

QVariant AlgorithmStepsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case ColumnK:
        return tr("k");
    case ColumnRegion:
        return tr("region");
    case ColumnX:
        return tr("x");
    case ColumnY:
        return tr("y");
    case ColumnP:
        return tr("p");
    case ColumnMove:
        return tr("move");
    default:
        return {};
    }
}
