// Runs the plain-text scenario files in scenarios/: each line is one step.
//
//   set REF TYPED          type into a cell (TYPED as a user types it)
//   check REF VALUE        the cell's value: 5, "text", TRUE, #REF!, empty
//   formula REF TEXT       the cell's formula text without "="
//   reject REF TYPED       typing TYPED must fail
//   clear RANGE
//   insert-rows SHEET ROW COUNT, delete-rows ..., insert-cols SHEET COL COUNT,
//   delete-cols ...         (ROW 1-based, COL a letter name)
//   insert-cells-down RANGE, insert-cells-right RANGE, delete-cells-up RANGE,
//   delete-cells-left RANGE  (cells beside the block shift)
//   insert-sheet POS NAME, delete-sheet NAME, rename-sheet OLD NEW,
//   move-sheet NAME POS
//   name NAME FORMULA, undo, redo, recalc
//
// REF is A1 or Sheet!A1 (sheet names without blanks); # starts a comment.
#include "sheet_fixture.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace sheet::test {
namespace {

class Scenario
{
public:
    explicit Scenario(QString file) : file_(std::move(file)) {}

    void run()
    {
        QFile f(file_);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly | QIODevice::Text)) << file_.toStdString();
        QTextStream in(&f);
        int lineNo = 0;
        while (!in.atEnd()) {
            const QString line = in.readLine().trimmed();
            ++lineNo;
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            SCOPED_TRACE(
                QStringLiteral("%1:%2: %3").arg(QFileInfo(file_).fileName()).arg(lineNo).arg(line).toStdString());
            try {
                step(line);
            } catch (const EngineError& e) {
                ADD_FAILURE() << "engine error: " << e.message().toStdString();
            }
        }
    }

private:
    CellAddress ref(const QString& text) const
    {
        int sheet = 0;
        QString cell = text;
        if (const int bang = int(text.indexOf(u'!')); bang > 0) {
            const auto s = wb_.sheetIndex(text.left(bang));
            if (!s)
                throw EngineError("no sheet " + text.left(bang));
            sheet = *s;
            cell = text.mid(bang + 1);
        }
        const auto a = parseCellName(cell, sheet);
        if (!a)
            throw EngineError("bad reference " + text);
        return *a;
    }

    int sheetOf(const QString& name) const
    {
        const auto s = wb_.sheetIndex(name);
        if (!s)
            throw EngineError("no sheet " + name);
        return *s;
    }

    RangeAddress range(const QString& text) const
    {
        const CellAddress p = ref(text.section(u':', 0, 0));
        const QString second = text.section(u':', 1, 1);
        const CellAddress q = second.isEmpty() ? p : ref(text.left(text.indexOf(u'!') + 1) + second);
        return RangeAddress::normalised(p.sheet, p.row, p.col, q.row, q.col);
    }

    void shiftCells(const QString& cmd, const QString& block)
    {
        using S = Workbook::CellShift;
        const QString how = cmd.section(u'-', 2);
        const S shift = how == u"down" || how == u"up" ? S::Vertical : S::Horizontal;
        if (cmd.startsWith(u"insert"))
            wb_.insertCells(range(block), shift);
        else
            wb_.deleteCells(range(block), shift);
    }

    void step(const QString& line)
    {
        const QString cmd = line.section(u' ', 0, 0);
        const QString a = line.section(u' ', 1, 1);
        const QString rest = line.section(u' ', 2);
        const QString b = line.section(u' ', 2, 2);
        const QString c = line.section(u' ', 3, 3);
        if (cmd == u"set") {
            wb_.setCellInput(ref(a), rest);
        } else if (cmd == u"check") {
            const std::string expected = rest == u"empty" ? std::string() : rest.toStdString();
            EXPECT_EQ(show(wb_.value(ref(a))), expected);
        } else if (cmd == u"formula") {
            EXPECT_EQ(wb_.formulaText(ref(a)).toStdString(), rest.toStdString());
        } else if (cmd == u"reject") {
            EXPECT_THROW(wb_.setCellInput(ref(a), rest), EngineError);
        } else if (cmd == u"clear") {
            const CellAddress p = ref(a.section(u':', 0, 0));
            const CellAddress q = ref(a.section(u':', 1, 1).isEmpty() ? a : a.section(u':', 1, 1));
            wb_.clearRange(RangeAddress::normalised(p.sheet, p.row, p.col, q.row, q.col));
        } else if (cmd == u"insert-rows") {
            wb_.insertRows(sheetOf(a), b.toInt() - 1, c.toInt());
        } else if (cmd == u"delete-rows") {
            wb_.deleteRows(sheetOf(a), b.toInt() - 1, c.toInt());
        } else if (cmd == u"insert-cols") {
            wb_.insertColumns(sheetOf(a), *parseColumnName(b), c.toInt());
        } else if (cmd == u"delete-cols") {
            wb_.deleteColumns(sheetOf(a), *parseColumnName(b), c.toInt());
        } else if (cmd.startsWith(u"insert-cells-") || cmd.startsWith(u"delete-cells-")) {
            shiftCells(cmd, a);
        } else if (cmd == u"move-sheet") {
            wb_.moveSheet(sheetOf(a), b.toInt() - 1);
        } else if (cmd == u"insert-sheet") {
            wb_.insertSheet(a.toInt() - 1, b);
        } else if (cmd == u"delete-sheet") {
            wb_.deleteSheet(sheetOf(a));
        } else if (cmd == u"rename-sheet") {
            wb_.renameSheet(sheetOf(a), b);
        } else if (cmd == u"name") {
            wb_.defineName(a, rest);
        } else if (cmd == u"undo") {
            ASSERT_TRUE(wb_.canUndo());
            wb_.undo();
        } else if (cmd == u"redo") {
            ASSERT_TRUE(wb_.canRedo());
            wb_.redo();
        } else if (cmd == u"recalc") {
            wb_.recalculateAll();
        } else {
            ADD_FAILURE() << "unknown step";
        }
    }

    QString file_;
    Workbook wb_;
};

class ScenarioTest : public ::testing::TestWithParam<std::string>
{};

TEST_P(ScenarioTest, Runs) { Scenario(QString::fromStdString(ENGINE_SCENARIO_DIR "/" + GetParam())).run(); }

std::vector<std::string> scenarioFiles()
{
    std::vector<std::string> out;
    for (const QString& f :
         QDir(QStringLiteral(ENGINE_SCENARIO_DIR)).entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        out.push_back(f.toStdString());
    return out;
}

INSTANTIATE_TEST_SUITE_P(Files, ScenarioTest, ::testing::ValuesIn(scenarioFiles()), [](const auto& info) {
    std::string n = info.param.substr(0, info.param.size() - 4);
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    return n;
});

} // namespace
} // namespace sheet::test
