#pragma once

#include "DecisionRecord.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <optional>

// The decision table of one midpoint build as a table model: the columns k,
// region, x, y, p and move, one row per recorded step, and before the steps
// of each region a header row whose first column gives the region's start
// value with the formula and its numbers filled in. It reads the record in
// place and creates nothing per row, so a million steps cost nothing until
// they are shown. The record is owned elsewhere (by the ellipse): after each
// build, and before the event loop runs again, the owner calls Refresh.
class AlgorithmStepsModel final : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { ColumnK, ColumnRegion, ColumnX, ColumnY, ColumnP, ColumnMove, ColumnCount };

    // On a header row, the start value of its region as a qlonglong.
    static constexpr int StartValueRole = Qt::UserRole + 1;
    // The region of a row (1 or 2), header rows included.
    static constexpr int RegionRole = Qt::UserRole + 2;

    explicit AlgorithmStepsModel(QObject* parent = nullptr);

    // Shows `record` (or nothing for nullptr) from now on.
    void SetRecord(const TDecisionRecord* record);
    // Takes up the record's current rows after a build.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // The step k of a row, or nothing for a header row or a row out of range.
    std::optional<std::size_t> StepOfRow(int row) const;
    // The row of step k, or -1 when there is no such step.
    int RowOfStep(std::size_t k) const;
    // The header row of a region (1 or 2), or -1 when it has none.
    int HeaderRow(int region) const;

private:
    QString HeaderText(int region) const;

    const TDecisionRecord* m_record = nullptr;
    // Counts taken at the last Refresh: the table does not change between
    // Refresh calls even if the record does.
    std::size_t m_steps = 0;
    std::size_t m_region2Begin = 0;
    bool m_hasRegion2 = false;
};
