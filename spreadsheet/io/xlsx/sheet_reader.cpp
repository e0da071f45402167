// One worksheet part into one sheet: its settings (active cell, column
// widths, row heights, hidden rows and columns) and its cells. sheetData is
// walked as a stream, a row at a time; what the model has no room for is
// named once and skipped.
#include "io/xlsx/read_context.h"
#include "io/xlsx/xml_input.h"

#include <QDateTime>
#include <QHash>

#include <cmath>
#include <vector>

namespace sheet::xlsx {
namespace {

constexpr QLatin1StringView kR("r");
constexpr QLatin1StringView kS("s");
constexpr QLatin1StringView kT("t");

// Column widths are counted in widths of the digit "0" of the default font,
// 7 pixels for Calibri 11 and its metric twins, plus 5 pixels of padding; a
// pixel is 15 twips at 96 dpi.
int widthToTwips(double characters)
{
    return int(std::lround(characters * 7 + 5)) * 15;
}

struct SharedFormula {
    CellAddress master;
    bool usable = false;
};

class SheetReader {
public:
    SheetReader(ReadContext& context, const QByteArray& xml, const QString& part, int sheet)
        : c_(context), in_(xml, part), sheet_(sheet), wb_(context.workbook)
    {
    }
    void run();

private:
    void readSheetViews();
    void readColumns();
    void readSheetData();
    void readCell(const QXmlStreamAttributes& attributes, int row, int& nextCol);
    void setValue(const CellAddress& at, QStringView type, const QString& v, const QString& inlineText);
    void applySharedFormulas();
    void noteStyle(const QXmlStreamAttributes& attributes);

    ReadContext& c_;
    XmlInput in_;
    int sheet_;
    Workbook& wb_;
    QHash<int, SharedFormula> shared_;
    std::vector<std::pair<CellAddress, int>> sharedUses_;
};

void SheetReader::run()
{
    if (!in_.nextChild(0))
        throw ReadFailure{in_.error().isEmpty() ? QStringLiteral("a worksheet part is empty") : in_.error()};
    while (in_.nextChild(1)) {
        const QStringView name = in_.name();
        if (name == u"sheetData")
            readSheetData();
        else if (name == u"cols")
            readColumns();
        else if (name == u"sheetViews")
            readSheetViews();
        else if (name == u"mergeCells")
            c_.leftOut(QStringLiteral("merged cells"));
        else if (name == u"conditionalFormatting")
            c_.leftOut(QStringLiteral("conditional formatting"));
        else if (name == u"dataValidations")
            c_.leftOut(QStringLiteral("validation rules"));
        else if (name == u"hyperlinks")
            c_.leftOut(QStringLiteral("hyperlinks"));
        else if (name == u"drawing")
            c_.leftOut(QStringLiteral("drawings, pictures and charts"));
        else if (name == u"legacyDrawing")
            c_.leftOut(QStringLiteral("comments"));
        else if (name == u"tableParts")
            c_.leftOut(QStringLiteral("tables"));
        else if (name == u"autoFilter")
            c_.leftOut(QStringLiteral("filters"));
        else if (name == u"sheetProtection")
            c_.leftOut(QStringLiteral("sheet protection"));
        else if (name == u"rowBreaks" || name == u"colBreaks")
            c_.leftOut(QStringLiteral("page breaks"));
    }
    if (!in_.error().isEmpty())
        throw ReadFailure{in_.error()};
    applySharedFormulas();
}

void SheetReader::readSheetViews()
{
    while (in_.nextChild(2)) {
        if (in_.name() != u"sheetView")
            continue;
        while (in_.nextChild(3)) {
            if (in_.name() != u"selection")
                continue;
            int row = 0;
            int col = 0;
            if (parseCellReference(in_.attribute(QLatin1StringView("activeCell")), row, col))
                wb_.sheet(sheet_).setActiveCell(row, col);
        }
    }
}

void SheetReader::readColumns()
{
    Sheet& sheet = wb_.sheet(sheet_);
    while (in_.nextChild(2)) {
        if (in_.name() != u"col")
            continue;
        const qint64 first = in_.integer(QLatin1StringView("min")).value_or(0);
        const qint64 last = std::min<qint64>(in_.integer(QLatin1StringView("max")).value_or(first), kMaxCols);
        if (first < 1 || first > last)
            continue;
        noteStyle(in_.attributes());
        const auto width = in_.number(QLatin1StringView("width"));
        const bool custom = in_.flag(QLatin1StringView("customWidth"), true);
        const bool hidden = in_.flag(QLatin1StringView("hidden"));
        for (qint64 col = first - 1; col < last; ++col) {
            if (width && custom && *width > 0 && *width < 256)
                sheet.setColumnWidth(int(col), widthToTwips(*width));
            if (hidden)
                sheet.setColumnHidden(int(col), true);
        }
    }
}

void SheetReader::readSheetData()
{
    Sheet& sheet = wb_.sheet(sheet_);
    int nextRow = 0;
    int rowsSeen = 0;
    while (in_.nextChild(2)) {
        if (in_.name() != u"row")
            continue;
        const QXmlStreamAttributes a = in_.attributes();
        bool ok = false;
        const qint64 number = a.value(kR).toLongLong(&ok);
        if (ok && (number < 1 || number > kMaxRows))
            throw ReadFailure{QStringLiteral("a worksheet has a row number out of range (%1)").arg(number)};
        const int row = ok ? int(number - 1) : nextRow;
        if (row >= kMaxRows)
            throw ReadFailure{QStringLiteral("a worksheet has more rows than a sheet can hold")};
        nextRow = row + 1;
        const QStringView height = a.value(QLatin1StringView("ht"));
        const QStringView custom = a.value(QLatin1StringView("customHeight"));
        if (!height.isEmpty() && (custom == u"1" || custom == u"true")) {
            const double points = height.toDouble(&ok);
            if (ok && points > 0 && points < 3277)
                sheet.setRowHeight(row, int(std::lround(points * 20)));
        }
        const QStringView hidden = a.value(QLatin1StringView("hidden"));
        if (hidden == u"1" || hidden == u"true")
            sheet.setRowHidden(row, true);
        if (a.hasAttribute(QLatin1StringView("customFormat")))
            noteStyle(a);
        int nextCol = 0;
        while (in_.nextChild(3))
            if (in_.name() == u"c")
                readCell(in_.attributes(), row, nextCol);
        if (++rowsSeen % 1024 == 0)
            c_.progress((sheet_ + in_.position()) / c_.sheetCount);
    }
}

void SheetReader::noteStyle(const QXmlStreamAttributes& attributes)
{
    const QStringView style = attributes.value(kS).isEmpty() ? attributes.value(QLatin1StringView("style"))
                                                            : attributes.value(kS);
    if (!style.isEmpty() && style != u"0")
        c_.leftOut(QStringLiteral("cell formatting (fonts, fills, borders, alignment, number formats)"));
}

void SheetReader::readCell(const QXmlStreamAttributes& a, int row, int& nextCol)
{
    int r = row;
    int col = nextCol;
    const QStringView ref = a.value(kR);
    if (!ref.isEmpty() && !parseCellReference(ref, r, col))
        throw ReadFailure{QStringLiteral("a worksheet has a cell \"%1\" that is not on a sheet").arg(ref.left(20).toString())};
    if (r != row)
        throw ReadFailure{QStringLiteral("a worksheet has a cell \"%1\" outside its row").arg(ref.toString())};
    if (col >= kMaxCols)
        throw ReadFailure{QStringLiteral("a worksheet has more columns than a sheet can hold")};
    nextCol = col + 1;
    const QStringView style = a.value(kS);
    if (!style.isEmpty() && style != u"0")
        noteStyle(a);
    const QString type = a.value(kT).toString();
    QString value;
    QString formula;
    QString inlineText;
    QString formulaType;
    int sharedIndex = -1;
    bool hasFormula = false;
    while (in_.nextChild(4)) {
        const QStringView name = in_.name();
        if (name == u"v") {
            value = in_.text();
        } else if (name == u"f") {
            hasFormula = true;
            formulaType = in_.attribute(kT).toString();
            sharedIndex = int(in_.integer(QLatin1StringView("si")).value_or(-1));
            formula = in_.text();
        } else if (name == u"is") {
            while (in_.nextChild(5)) {
                if (in_.name() == u"t")
                    inlineText += in_.text();
                else if (in_.name() == u"r")
                    while (in_.nextChild(6))
                        if (in_.name() == u"t")
                            inlineText += in_.text();
            }
        }
    }
    const CellAddress at{sheet_, row, col};
    if (hasFormula && formulaType == u"shared" && sharedIndex >= 0 && formula.isEmpty()) {
        setValue(at, type, value, inlineText);
        sharedUses_.emplace_back(at, sharedIndex);
        return;
    }
    if (hasFormula && !formula.isEmpty() && formulaType != u"dataTable") {
        try {
            wb_.setFormula(at, formulaFromFile(formula));
            if (formulaType == u"shared" && sharedIndex >= 0)
                shared_.insert(sharedIndex, {at, true});
            if (formulaType == u"array")
                c_.leftOut(QStringLiteral("array formulas (kept in their first cell)"));
            return;
        } catch (const EngineError&) {
            c_.leftOut(QStringLiteral("formulas this program cannot compute (kept as their values)"));
        }
    } else if (formulaType == u"dataTable") {
        c_.leftOut(QStringLiteral("data tables (kept as their values)"));
    }
    setValue(at, type, value, inlineText);
}

void SheetReader::setValue(const CellAddress& at, QStringView type, const QString& v, const QString& inlineText)
{
    if (type == u"inlineStr") {
        if (!inlineText.isEmpty())
            wb_.setText(at, decodeEscapes(inlineText));
        return;
    }
    if (v.isEmpty() && type != u"str")
        return;
    if (type.isEmpty() || type == u"n") {
        bool ok = false;
        const double d = v.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            throw ReadFailure{QStringLiteral("a worksheet has a number that cannot be read (\"%1\")").arg(v.left(40))};
        wb_.setNumber(at, d);
    } else if (type == u"s") {
        bool ok = false;
        const qint64 index = v.toLongLong(&ok);
        if (!ok || index < 0 || index >= c_.sharedStrings.size())
            throw ReadFailure{QStringLiteral("a worksheet refers to a shared text that does not exist")};
        if (!c_.sharedStrings[index].isEmpty())
            wb_.setText(at, c_.sharedStrings[index]);
    } else if (type == u"str") {
        if (!v.isEmpty())
            wb_.setText(at, decodeEscapes(v));
    } else if (type == u"b") {
        wb_.setBoolean(at, v.trimmed() == u"1" || v.trimmed().compare(u"true", Qt::CaseInsensitive) == 0);
    } else if (type == u"e") {
        wb_.setErrorValue(at, parseError(v.trimmed()).value_or(Error::NA));
    } else if (type == u"d") {
        const QDateTime when = QDateTime::fromString(v, Qt::ISODateWithMs);
        if (!when.isValid())
            throw ReadFailure{QStringLiteral("a worksheet has a date that cannot be read (\"%1\")").arg(v.left(40))};
        const double days = double(QDate(1899, 12, 30).daysTo(when.date()));
        wb_.setNumber(at, days + when.time().msecsSinceStartOfDay() / 86400000.0);
    } else {
        throw ReadFailure{QStringLiteral("a worksheet has a cell of unknown type \"%1\"").arg(type.left(20))};
    }
}

// A cell that shares a formula gets the master's formula with its relative
// references moved by the distance between them, as copying moves them.
void SheetReader::applySharedFormulas()
{
    for (const auto& [at, index] : sharedUses_) {
        const auto found = shared_.constFind(index);
        if (found == shared_.constEnd() || !found->usable) {
            c_.leftOut(QStringLiteral("formulas this program cannot compute (kept as their values)"));
            continue;
        }
        try {
            wb_.copyCells(RangeAddress::of(found->master), at);
        } catch (const EngineError&) {
            c_.leftOut(QStringLiteral("formulas this program cannot compute (kept as their values)"));
        }
    }
}

} // namespace

void readWorksheet(ReadContext& context, const QByteArray& xml, const QString& part, int sheet)
{
    SheetReader(context, xml, part, sheet).run();
}

} // namespace sheet::xlsx
