// Random sequences of edits, copies, structure changes and renames, undone
// step by step and redone again: every step must bring back exactly the
// cells, formulas and values of before, and recalculating from scratch must
// agree with what the incremental recalculation left.
#include "formula/printer.h"
#include "sheet_fixture.h"

#include <map>
#include <random>

namespace sheet::test {
namespace {

struct State
{
    std::vector<QString> sheets;
    std::map<std::tuple<int, int, int>, std::pair<QString, std::string>> cells; // edit text, value

    friend bool operator==(const State&, const State&) = default;
};

State capture(const Workbook& wb)
{
    State s;
    for (int i = 0; i < wb.sheetCount(); ++i) {
        s.sheets.push_back(wb.sheet(i).name());
        wb.sheet(i).cells().forEach(0, 0, kMaxRows - 1, kMaxCols - 1, [&](int r, int c, const CellSlot&) {
            s.cells[{i, r, c}] = {wb.editText({i, r, c}), show(wb.value({i, r, c}))};
            return true;
        });
    }
    return s;
}

std::string describe(const State& s)
{
    std::string out = "sheets:";
    for (const QString& name : s.sheets)
        out += " [" + name.toStdString() + "]";
    out += "\n";
    for (const auto& [k, v] : s.cells)
        out += std::to_string(std::get<0>(k)) + "!" + cellName(std::get<1>(k), std::get<2>(k)).toStdString() + "="
               + v.first.toStdString() + " -> " + v.second + "\n";
    return out;
}

class RandomEdits
{
public:
    explicit RandomEdits(unsigned seed) : rng_(seed) {}

    QString ref(const Workbook& wb)
    {
        QString text;
        if (pick(4) == 0) {
            const int s = pick(wb.sheetCount());
            text = quoteSheetName(wb.sheet(s).name()) + u'!';
        }
        text += cellName(pick(12), pick(4), pick(3) == 0, pick(3) == 0);
        if (pick(3) == 0)
            text += u':' + cellName(pick(12), pick(4));
        return text;
    }

    void step(Workbook& wb)
    {
        const int s = pick(wb.sheetCount());
        const CellAddress at{s, pick(12), pick(4)};
        switch (pick(13)) {
        case 0:
        case 1:
        case 2: wb.setNumber(at, pick(100)); break;
        case 3: wb.setText(at, QStringLiteral("t%1").arg(pick(5))); break;
        case 4:
        case 5:
        case 6: wb.setFormula(at, QStringLiteral("SUM(%1)+%2*2").arg(ref(wb), ref(wb))); break;
        case 7: wb.clearRange(RangeAddress::normalised(s, pick(12), pick(4), pick(12), pick(4))); break;
        case 8: (pick(2) ? wb.insertRows(s, pick(12), 1 + pick(2)) : wb.deleteRows(s, pick(12), 1 + pick(2))); break;
        case 9: (pick(2) ? wb.insertColumns(s, pick(4), 1) : wb.deleteColumns(s, pick(4), 1)); break;
        case 10:
            if (wb.sheetCount() < 3 || pick(2))
                wb.insertSheets(pick(wb.sheetCount() + 1), 1);
            else
                wb.deleteSheet(s);
            break;
        case 11: wb.renameSheet(s, QStringLiteral("S %1").arg(renames_++)); break;
        case 12: // copies share their code with the source
            wb.copyCells(RangeAddress::normalised(s, pick(12), pick(4), pick(12), pick(4)),
                         {pick(wb.sheetCount()), pick(12), pick(4)});
            break;
        }
    }

private:
    int pick(int n) { return int(rng_() % unsigned(n)); }
    std::mt19937 rng_;
    int renames_ = 0;
};

void expectFreshRecalculationAgrees(Workbook& wb, const char* when)
{
    const State incremental = capture(wb);
    wb.recalculateAll();
    const State fresh = capture(wb);
    EXPECT_EQ(incremental, fresh) << when << "\nincremental:\n"
                                  << describe(incremental) << "fresh:\n"
                                  << describe(fresh);
}

TEST(RandomUndo, EveryStepUndoesAndRedoesExactly)
{
    for (unsigned seed = 1; seed <= 200; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        Workbook wb;
        RandomEdits edits(seed);
        std::vector<State> states{capture(wb)};
        for (int i = 0; i < 40; ++i) {
            edits.step(wb);
            expectFreshRecalculationAgrees(wb, "after an edit");
            states.push_back(capture(wb));
        }
        for (int i = int(states.size()) - 2; i >= 0 && wb.canUndo(); --i) {
            wb.undo();
            ASSERT_EQ(capture(wb), states[i]) << "undo to step " << i << "\n"
                                              << describe(capture(wb)) << "expected:\n"
                                              << describe(states[i]);
        }
        expectFreshRecalculationAgrees(wb, "after undoing");
        for (std::size_t i = 1; i < states.size() && wb.canRedo(); ++i) {
            wb.redo();
            ASSERT_EQ(capture(wb), states[i]) << "redo to step " << i;
        }
        expectFreshRecalculationAgrees(wb, "after redoing");
    }
}

} // namespace
} // namespace sheet::test
