/*
 * Tests AlgorithmStepsModel, which shows the decision record of a TGrapEllipse build as a table: a
 * header row per region, each followed by one row per recorded step. Every test starts from a
 * fresh ellipse built from the 16x12 rectangle with recording on, and a model attached to that
 * ellipse's record. Tests that rebuild the ellipse must call Refresh before the model shows the
 * new record. The checks cover cell values and roles, the row–step mapping, header text, the Qt
 * model tester, reset signalling, empty and null records, and the row count at the largest radius.
 */
#include "AlgorithmStepsModel.h"
#include "Grapellipse.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// Registers TRect so that QTest::addColumn and QFETCH can carry it as a data column.
Q_DECLARE_METATYPE(TRect)

class AlgorithmStepsModelTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void rowsOfTheWorkedExample_data();
    void rowsOfTheWorkedExample();
    void headerRowsGiveTheStartValues_data();
    void headerRowsGiveTheStartValues();
    void columnsAreNamed();
    void rowsAndStepsMapBothWays();
    void passesTheModelTester();
    void refreshTakesUpANewBuild();
    void recordWithoutStepsShowsNothing();
    void largestRadiusHasOneRowPerStep();

private:
    // Reads one cell, by default its display text; an invalid index gives an invalid QVariant.
    QVariant At(int row, int column, int role = Qt::DisplayRole) const
    {
        return m_model->data(m_model->index(row, column), role);
    }

    std::unique_ptr<TGrapEllipse> m_ellipse;
    std::unique_ptr<AlgorithmStepsModel> m_model;
};

void AlgorithmStepsModelTest::init()
{
    m_ellipse = std::make_unique<TGrapEllipse>(768);
    // Recording has to be on before the build, otherwise there are no steps for the model to show.
    m_ellipse->SetRecordDecisions(true);
    QVERIFY(m_ellipse->BuildFromRect({0, 0, 16, 12}));
    m_model = std::make_unique<AlgorithmStepsModel>();
    // The model keeps a pointer to the ellipse's record, so later builds reach it through Refresh.
    m_model->SetRecord(&m_ellipse->Decisions());
}

void AlgorithmStepsModelTest::cleanup()
{
    // The model goes first because it points into the ellipse's record.
    m_model.reset();
    m_ellipse.reset();
}

// Rows of the radii 8 and 6 example: the header of region 1 is row 0, its
// seven steps rows 1 to 7, the header of region 2 row 8, its steps rows 9 to
// 12.
void AlgorithmStepsModelTest::rowsOfTheWorkedExample_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<qulonglong>("k");
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<qlonglong>("p");
    QTest::addColumn<QString>("move");
    // k counts steps across both regions. Region 2's first step therefore has k 7, yet it sits on
    // row 9, after the second header.
    QTest::newRow("first step of region 1") << 1 << 0ull << 1 << 0 << 6 << -332ll << "E";
    QTest::newRow("first diagonal step") << 4 << 3ull << 1 << 3 << 6 << 208ll << "SE";
    QTest::newRow("last step of region 1") << 7 << 6ull << 1 << 6 << 4 << 244ll << "SE";
    QTest::newRow("first step of region 2") << 9 << 7ull << 2 << 7 << 3 << -23ll << "SE";
    QTest::newRow("last step, on the x axis") << 12 << 10ull << 2 << 8 << 0 << 361ll << "end";
}

void AlgorithmStepsModelTest::rowsOfTheWorkedExample()
{
    QFETCH(int, row);
    QFETCH(qulonglong, k);
    QFETCH(int, region);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(qlonglong, p);
    QFETCH(QString, move);
    // 13 rows are 2 headers plus 11 steps (k 0 to 10).
    QCOMPARE(m_model->rowCount(), 13);
    QCOMPARE(At(row, AlgorithmStepsModel::ColumnK).toULongLong(), k);
    QCOMPARE(At(row, AlgorithmStepsModel::ColumnRegion).toInt(), region);
    QCOMPARE(At(row, AlgorithmStepsModel::ColumnX).toInt(), x);
    QCOMPARE(At(row, AlgorithmStepsModel::ColumnY).toInt(), y);
    QCOMPARE(At(row, AlgorithmStepsModel::ColumnP).toLongLong(), p);
    QCOMPARE(At(row, AlgorithmStepsModel::ColumnMove).toString(), move);
    // The region is also given through RegionRole on column 0, for steps and headers alike.
    QCOMPARE(At(row, 0, AlgorithmStepsModel::RegionRole).toInt(), region);
}

void AlgorithmStepsModelTest::headerRowsGiveTheStartValues_data()
{
    QTest::addColumn<TRect>("rect");
    QTest::addColumn<int>("region");
    QTest::addColumn<int>("row");
    QTest::addColumn<qlonglong>("start");
    QTest::addColumn<QString>("text");
    QTest::newRow("16x12 region 1") << TRect{0, 0, 16, 12} << 1 << 0 << -332ll
                                    << QStringLiteral("Region 1: p = −332\nry² − rx²·ry + rx²/4 = 36 − 64·6 + 64/4 = 36 − 384 + 16 = −332");
    QTest::newRow("16x12 region 2") << TRect{0, 0, 16, 12} << 2 << 8 << -23ll
                                    << QStringLiteral("Region 2: p = −23\nry²·(x + ½)² + rx²·(y − 1)² − rx²·ry² = "
                                                      "36·(7 + ½)² + 64·(3 − 1)² − 64·36 = 2025 + 256 − 2304 = −23");
    QTest::newRow("12x10 region 2 starts at a quarter")
        << TRect{0, 0, 12, 10} << 2 << 6 << 0ll
        << QStringLiteral("Region 2: p = 0\nry²·(x + ½)² + rx²·(y − 1)² − rx²·ry² = "
                          "25·(5 + ½)² + 36·(3 − 1)² − 36·25 = 756.25 + 144 − 900 = 0.25 → 0");
    // A 1-wide rectangle gives rx 0; region 1 has no steps, so region 2's header follows it
    // directly on row 1.
    QTest::newRow("1x4 region 1 has no steps") << TRect{0, 0, 1, 4} << 2 << 1 << 1ll
                                               << QStringLiteral("Region 2: p = 1\nry²·(x + ½)² + rx²·(y − 1)² − rx²·ry² = "
                                                                 "4·(0 + ½)² + 0·(2 − 1)² − 0·4 = 1 + 0 − 0 = 1");
}

void AlgorithmStepsModelTest::headerRowsGiveTheStartValues()
{
    QFETCH(TRect, rect);
    QFETCH(int, region);
    QFETCH(int, row);
    QFETCH(qlonglong, start);
    QFETCH(QString, text);
    QVERIFY(m_ellipse->BuildFromRect(rect));
    m_model->Refresh();
    QCOMPARE(m_model->HeaderRow(region), row);
    // A header row maps to no step, and its p cell is empty; the start value comes only through
    // StartValueRole.
    QVERIFY(!m_model->StepOfRow(row));
    QCOMPARE(At(row, AlgorithmStepsModel::ColumnK).toString(), text);
    // For 12x10 the exact start value is 0.25, and the role gives the whole number 0, as the text
    // shows.
    QCOMPARE(At(row, 0, AlgorithmStepsModel::StartValueRole).toLongLong(), start);
    QCOMPARE(At(row, 0, AlgorithmStepsModel::RegionRole).toInt(), region);
    QVERIFY(!At(row, AlgorithmStepsModel::ColumnP).isValid());
}

void AlgorithmStepsModelTest::columnsAreNamed()
{
    const QStringList expected{"k", "region", "x", "y", "p", "move"};
    QCOMPARE(m_model->columnCount(), expected.size());
    for (int c = 0; c < expected.size(); ++c)
        QCOMPARE(m_model->headerData(c, Qt::Horizontal).toString(), expected[c]);
}

void AlgorithmStepsModelTest::rowsAndStepsMapBothWays()
{
    // Row 0 is a header, so every step must land on a positive row and map back to the same k.
    for (std::size_t k = 0; k < m_ellipse->Decisions().steps.size(); ++k) {
        const int row = m_model->RowOfStep(k);
        QVERIFY(row > 0);
        QCOMPARE(m_model->StepOfRow(row), std::optional<std::size_t>(k));
    }
    // With only 11 steps, k 11 has no row; rows -1 and 13 fall outside the 13 rows, and there is
    // no region 3.
    QCOMPARE(m_model->RowOfStep(11), -1);
    QVERIFY(!m_model->StepOfRow(-1));
    QVERIFY(!m_model->StepOfRow(13));
    QCOMPARE(m_model->HeaderRow(3), -1);
}

void AlgorithmStepsModelTest::passesTheModelTester()
{
    // The tester checks the model's invariants through the Refresh and the detach below, and
    // reports any failure through QtTest.
    QAbstractItemModelTester tester(m_model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QVERIFY(m_ellipse->BuildFromRect({0, 0, 12, 10}));
    m_model->Refresh();
    m_model->SetRecord(nullptr);
}

void AlgorithmStepsModelTest::refreshTakesUpANewBuild()
{
    QSignalSpy reset(m_model.get(), &QAbstractItemModel::modelReset);
    QVERIFY(m_ellipse->BuildFromRect({0, 0, 8, 4}));
    // The table stays as it was until Refresh; rows the record no longer
    // has show nothing.
    QCOMPARE(m_model->rowCount(), 13);
    // Row 12 still exists, but the 8x4 record has fewer steps, so the cell is invalid.
    QVERIFY(!At(12, AlgorithmStepsModel::ColumnK).isValid());
    m_model->Refresh();
    // Refresh resets the model once; the new record has 5 steps plus 2 headers, giving 7 rows.
    QCOMPARE(reset.count(), 1);
    QCOMPARE(m_model->rowCount(), 7);
    // Row 6 is the last step of the 8x4 build.
    QCOMPARE(At(6, AlgorithmStepsModel::ColumnP).toLongLong(), 33ll);
}

void AlgorithmStepsModelTest::recordWithoutStepsShowsNothing()
{
    // With recording off, Refresh gives no rows and no region headers, even without a new build.
    m_ellipse->SetRecordDecisions(false);
    m_model->Refresh();
    QCOMPARE(m_model->rowCount(), 0);
    QCOMPARE(m_model->HeaderRow(1), -1);
    // Detaching the record also gives an empty table, in which any index reads as invalid.
    m_model->SetRecord(nullptr);
    QCOMPARE(m_model->rowCount(), 0);
    QVERIFY(!At(0, 0).isValid());
}

void AlgorithmStepsModelTest::largestRadiusHasOneRowPerStep()
{
    const std::int32_t r = TGrapEllipse::MAX_RADIUS;
    QVERIFY(m_ellipse->BuildFromRect({0, 0, 2 * r, 2 * r}));
    m_model->Refresh();
    // One row per step plus the two headers; the last row is step 1482910, and it ends on the x
    // axis with y 0.
    QCOMPARE(m_model->rowCount(), 1482911 + 2);
    const int last = m_model->rowCount() - 1;
    QCOMPARE(At(last, AlgorithmStepsModel::ColumnK).toULongLong(), 1482910ull);
    QCOMPARE(At(last, AlgorithmStepsModel::ColumnY).toInt(), 0);
}

QTEST_MAIN(AlgorithmStepsModelTest)
#include "AlgorithmStepsModelTest.moc"
