// Formula text from the postfix node array. Every node knows how many nodes
// its subtree spans, so the operands of a node are found by walking back
// from it, and the whole text is appended to one buffer in order: loading a
// sheet prints every formula once to recognise copies, and strings built
// per node and joined would cost more than the rest of that check.
#include "formula/printer.h"

#include <QRegularExpression>

#include <charconv>

namespace sheet {

namespace {

void appendNumber(QString& out, double d)
{
    char buf[kGeneralTextMax];
    out.append(QLatin1StringView(buf, formatGeneralTo(d, buf)));
}

void appendQuoted(QString& out, const QString& text)
{
    out += u'"';
    for (QChar ch : text) {
        if (ch == u'"')
            out += u'"';
        out += ch;
    }
    out += u'"';
}

void appendValue(QString& out, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number: appendNumber(out, v.asNumber()); break;
    case Value::Type::Text: appendQuoted(out, v.asText()); break;
    case Value::Type::Boolean: out += v.asBoolean() ? u"TRUE" : u"FALSE"; break;
    case Value::Type::Error: out += errorText(v.asError()); break;
    case Value::Type::Empty: break;
    }
}

void appendColumn(QString& out, int col)
{
    char16_t letters[4];
    int n = 0;
    for (int k = col + 1; k > 0 && n < 4; k = (k - 1) / 26)
        letters[n++] = char16_t(u'A' + (k - 1) % 26);
    while (n > 0)
        out += QChar(letters[--n]);
}

void appendRow(QString& out, int row)
{
    char digits[12];
    out.append(QLatin1StringView(digits, std::to_chars(digits, digits + sizeof digits, row + 1).ptr - digits));
}

void appendCell(QString& out, int row, int col, bool absRow, bool absCol)
{
    if (absCol)
        out += u'$';
    appendColumn(out, col);
    if (absRow)
        out += u'$';
    appendRow(out, row);
}

void appendRef(QString& out, const Node& n, int originRow, int originCol,
               const std::function<QString(int)>& sheetName)
{
    const auto [r, flags] = resolveRef(n, originRow, originCol);
    // Code read at a cell it was not made for may point off the sheet.
    if (!isOnSheet(r)) {
        out += errorText(Error::Ref);
        return;
    }
    if (flags & SheetGiven)
        out += quoteSheetName(sheetName(r.sheet)) + u'!';
    // A:C and 1:3 name only the columns or the rows.
    if (n.op == Op::Area && (flags & (WholeColumns | WholeRows))) {
        const bool columns = flags & WholeColumns;
        const auto part = [&](bool absolute, int index) {
            if (absolute)
                out += u'$';
            columns ? appendColumn(out, index) : appendRow(out, index);
        };
        part(flags & (columns ? AbsCol1 : AbsRow1), columns ? r.col1 : r.row1);
        out += u':';
        part(flags & (columns ? AbsCol2 : AbsRow2), columns ? r.col2 : r.row2);
        return;
    }
    appendCell(out, r.row1, r.col1, flags & AbsRow1, flags & AbsCol1);
    if (n.op == Op::Area) {
        out += u':';
        appendCell(out, r.row2, r.col2, flags & AbsRow2, flags & AbsCol2);
    }
}

const char16_t* binaryText(Op op)
{
    switch (op) {
    case Op::Add: return u"+";
    case Op::Sub: return u"-";
    case Op::Mul: return u"*";
    case Op::Div: return u"/";
    case Op::Pow: return u"^";
    case Op::Concat: return u"&";
    case Op::Eq: return u"=";
    case Op::Ne: return u"<>";
    case Op::Lt: return u"<";
    case Op::Le: return u"<=";
    case Op::Gt: return u">";
    case Op::Ge: return u">=";
    case Op::Range: return u":";
    case Op::Intersect: return u" ";
    default: return u"?";
    }
}

// Recursion follows the tree, whose height the parser caps.
class Printer {
public:
    Printer(const Formula& f, int originRow, int originCol, const std::function<QString(int)>& names, QString& out)
        : f_(f), originRow_(originRow), originCol_(originCol), names_(names), out_(out)
    {
    }

    void run()
    {
        if (!f_.nodes.empty())
            node(f_.rootIndex());
    }

private:
    std::size_t start(std::size_t end) const { return end + 1 - f_.nodes[end].size; }

    // The count subtrees that end at end, first to last, with commas.
    void arguments(std::size_t end, int count)
    {
        if (count == 0)
            return;
        if (count > 1) {
            arguments(start(end) - 1, count - 1);
            out_ += u',';
        }
        node(end);
    }

    void node(std::size_t i)
    {
        const Node& n = f_.nodes[i];
        switch (n.op) {
        case Op::Number: appendNumber(out_, n.number); return;
        case Op::String: appendQuoted(out_, f_.strings[n.index]); return;
        case Op::Boolean: out_ += n.index ? u"TRUE" : u"FALSE"; return;
        case Op::ErrorLiteral: out_ += errorText(Error(n.index)); return;
        case Op::Missing: return;
        case Op::Ref:
        case Op::Area: appendRef(out_, n, originRow_, originCol_, names_); return;
        case Op::BadRef: out_ += errorText(Error::Ref); return;
        case Op::Name: out_ += f_.strings[n.index]; return;
        case Op::Array: array(f_.arrays[n.index]); return;
        case Op::Negate:
            out_ += u'-';
            node(i - 1);
            return;
        case Op::UnaryPlus:
            out_ += u'+';
            node(i - 1);
            return;
        case Op::Percent:
            node(i - 1);
            out_ += u'%';
            return;
        case Op::Paren:
            out_ += u'(';
            node(i - 1);
            out_ += u')';
            return;
        case Op::Call:
            if (n.function)
                out_ += QLatin1StringView(n.function->name);
            else
                out_ += f_.strings[n.index];
            out_ += u'(';
            arguments(i - 1, n.argc);
            out_ += u')';
            return;
        default:
            node(start(i - 1) - 1);
            out_ += QStringView(binaryText(n.op));
            node(i - 1);
        }
    }

    void array(const Matrix& m)
    {
        out_ += u'{';
        for (int r = 0; r < m.rows; ++r) {
            if (r)
                out_ += u';';
            for (int c = 0; c < m.cols; ++c) {
                if (c)
                    out_ += u',';
                appendValue(out_, m.at(r, c));
            }
        }
        out_ += u'}';
    }

    const Formula& f_;
    const int originRow_, originCol_;
    const std::function<QString(int)>& names_;
    QString& out_;
};

} // namespace

QString quoteSheetName(const QString& name)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.]*$"));
    // A plain-looking name that reads as a cell (A1) or a boolean needs quotes too.
    const bool looksLikeCell = parseCellName(name).has_value() ||
                               name.compare(u"TRUE", Qt::CaseInsensitive) == 0 ||
                               name.compare(u"FALSE", Qt::CaseInsensitive) == 0;
    if (plain.match(name).hasMatch() && !looksLikeCell)
        return name;
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

void printFormulaTo(QString& out, const Formula& formula, int originRow, int originCol,
                    const std::function<QString(int)>& sheetName)
{
    Printer(formula, originRow, originCol, sheetName, out).run();
}

QString printFormula(const Formula& formula, int originRow, int originCol,
                     const std::function<QString(int)>& sheetName)
{
    QString out;
    printFormulaTo(out, formula, originRow, originCol, sheetName);
    return out;
}

} // namespace sheet
