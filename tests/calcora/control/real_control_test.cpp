// TSheetBook on the real control, created by class id as the main window
// creates it: the binding's argument kinds are ones the control accepts, its
// answers come back typed, and the program's AutoSum and file paths work
// from end to end.
#include "calcora/control/t_sheet_book.h"
#include "dispatch/sheet_book_factory.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>

namespace {

class RealControl : public ::testing::Test
{
protected:
    QWidget window;
    std::unique_ptr<sheet::dispatch::Component> control = sheet::createSheetBookControl(&window);
    TSheetBook FBook1{*control};
};

TEST_F(RealControl, AutoSumAsTheProgramDoesIt)
{
    for (int row = 2; row <= 6; ++row) {
        FBook1.SetActiveCell(row, 2);
        FBook1.Formula = QString::number(row);
    }
    // One cell selected: the range is that cell.
    FBook1.SetActiveCell(6, 2);
    int r1 = 0, c1 = 0, r2 = 0, c2 = 0;
    FBook1.GetSelectionRange(0, r1, c1, r2, c2);
    EXPECT_EQ((std::vector<int>{r1, c1, r2, c2}), (std::vector<int>{6, 2, 6, 2}));
    FBook1.SetActiveCell(2, 2);
    const QString first = FBook1.CellRefText(2, 2, false);
    const QString last = FBook1.CellRefText(6, 2, false);
    FBook1.SetActiveCell(7, 2);
    FBook1.Formula = "SUM(" + first + ":" + last + ")";
    int row = 0, col = 0;
    FBook1.GetActiveCell(row, col);
    EXPECT_EQ(row, 7);
    EXPECT_EQ(col, 2);
    EXPECT_EQ(QString(FBook1.Formula), "SUM(B2:B6)");
    EXPECT_EQ(int(FBook1.LastRow), 7);
}

TEST_F(RealControl, ModifiedFlagAndEventFollowEdits)
{
    int events = 0;
    FBook1.OnModified = [&] { ++events; };
    FBook1.Modified = false;
    EXPECT_FALSE(bool(FBook1.Modified));
    FBook1.Formula = "RAND()";
    EXPECT_EQ(events, 1);
    EXPECT_TRUE(bool(FBook1.Modified));
    FBook1.NewWorkbook();
    EXPECT_FALSE(bool(FBook1.Modified));
    EXPECT_EQ(int(FBook1.NumSheets), 1);
    EXPECT_EQ(int(FBook1.Sheet), 1);
}

TEST_F(RealControl, SaveAndReopenThroughTheBinding)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("plan.vwb");
    FBook1.SetActiveCell(1, 1);
    FBook1.Formula = "40";
    FBook1.SetActiveCell(1, 2);
    FBook1.Formula = "A1/8";
    FBook1.TableName = "plan.vwb";
    FBook1.PrepareForSave();
    FBook1.WriteWorkbook(path, 0);
    FBook1.NewWorkbook();

    std::int16_t type = 0;
    FBook1.ReadWorkbook(path, type);
    EXPECT_EQ(type, 1);
    EXPECT_EQ(QString(FBook1.TableName), "plan.vwb");
    FBook1.SetActiveCell(1, 2);
    EXPECT_EQ(QString(FBook1.Formula), "A1/8");

    std::int16_t kept = type;
    EXPECT_THROW(FBook1.ReadWorkbook(dir.filePath("missing.vwb"), kept), sheet::dispatch::DispatchError);
    EXPECT_EQ(kept, 1);
    EXPECT_THROW(FBook1.SetActiveCell(0, 1), sheet::dispatch::DispatchError); // no row 0
    FBook1.ReleaseWorkbook();
}

} // namespace

int main(int argc, char** argv)
{
    // Test discovery runs the program outside ctest's environment.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
