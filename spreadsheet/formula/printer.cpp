// Formula text from the postfix node array. Every node knows how many nodes
// its subtree spans, so the operands of a node are found by walking back
// from it, and the whole text is appended to one buffer in order: loading a
// sheet prints every formula once to recognise copies, and strings built
// per node and joined would cost more than the rest of that check.
#include "formula/printer.h"

#include <QVarLengthArray>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace sheet {

namespace {

// The text of one formula while it is printed: appending a character is a
// store, not a call into QString, and the whole text reaches the caller's
// buffer in one append.
class TextBuffer
{
public:
    void add(char16_t ch) { buf_.append(ch); }
    void add(QStringView s) { buf_.append(s.utf16(), s.size()); }
    void addLatin1(const char* s, qsizetype n)
    {
        for (qsizetype i = 0; i < n; ++i)
            buf_.append(char16_t(uchar(s[i])));
    }
    void addLatin1(const char* s) { addLatin1(s, qsizetype(std::char_traits<char>::length(s))); }
    QStringView view() const { return QStringView(buf_.data(), buf_.size()); }

private:
    QVarLengthArray<char16_t, 256> buf_;
};

void appendNumber(TextBuffer& out, double d)
{
    char buf[kGeneralTextMax];
    // Whole numbers below 10^15, the constants formulas mostly hold, print
    // in the General form as their plain digits.
    if (std::fabs(d) < 1e15 && d == std::trunc(d)) {
        out.addLatin1(buf, std::to_chars(buf, buf + sizeof buf, std::int64_t(d)).ptr - buf);
        return;
    }
    // Others as the General format shows them, unless its 15 digits lose
    // some of the number's: a constant must not change when printed, so
    // then the shortest text that reads back the same, with its exponent
    // written as the General format writes one.
    const int n = formatGeneralTo(d, buf);
    double back = 0;
    if (std::from_chars(buf, buf + n, back).ptr == buf + n && back == d) {
        out.addLatin1(buf, n);
        return;
    }
    char exact[32];
    const char* end = std::to_chars(exact, exact + sizeof exact, d).ptr;
    for (const char* p = exact; p < end; ++p) {
        out.add(char16_t(*p == 'e' ? 'E' : *p));
        if (*p == 'e' && p + 1 < end && p[1] != '-' && p[1] != '+')
            out.add(u'+');
    }
}

void appendQuoted(TextBuffer& out, const QString& text)
{
    out.add(u'"');
    for (QChar ch : text) {
        if (ch == u'"')
            out.add(u'"');
        out.add(ch.unicode());
    }
    out.add(u'"');
}

void appendValue(TextBuffer& out, const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number: appendNumber(out, v.asNumber()); break;
    case Value::Type::Text: appendQuoted(out, v.asText()); break;
    case Value::Type::Boolean: out.add(v.asBoolean() ? u"TRUE" : u"FALSE"); break;
    case Value::Type::Error: out.add(errorText(v.asError())); break;
    case Value::Type::Empty: break;
    }
}

void appendColumn(TextBuffer& out, int col)
{
    if (col >= 0 && col < 26) {
        out.add(char16_t(u'A' + col));
        return;
    }
    char16_t letters[4];
    int n = 0;
    for (int k = col + 1; k > 0 && n < 4; k = (k - 1) / 26)
        letters[n++] = char16_t(u'A' + (k - 1) % 26);
    while (n > 0)
        out.add(letters[--n]);
}

void appendRow(TextBuffer& out, int row)
{
    char digits[12];
    out.addLatin1(digits, std::to_chars(digits, digits + sizeof digits, row + 1).ptr - digits);
}

void appendCell(TextBuffer& out, int row, int col, bool absRow, bool absCol)
{
    if (absCol)
        out.add(u'$');
    appendColumn(out, col);
    if (absRow)
        out.add(u'$');
    appendRow(out, row);
}

// The quoted names of the sheets a formula names, looked up once each.
class SheetNames
{
public:
    explicit SheetNames(const std::function<QString(int)>& names) : names_(names) {}

    const QString& quoted(int sheet)
    {
        if (sheet != sheet_ || !known_) {
            quoted_ = quoteSheetName(names_(sheet));
            sheet_ = sheet;
            known_ = true;
        }
        return quoted_;
    }

private:
    const std::function<QString(int)>& names_;
    QString quoted_;
    int sheet_ = 0;
    bool known_ = false;
};

void appendRef(TextBuffer& out, const Node& n, int originRow, int originCol, SheetNames& sheets)
{
    const auto [r, flags] = resolveRef(n, originRow, originCol);
    // Code read at a cell it was not made for may point off the sheet.
    if (!isOnSheet(r)) {
        out.add(errorText(Error::Ref));
        return;
    }
    if (flags & SheetGiven) {
        out.add(sheets.quoted(r.sheet));
        out.add(u'!');
    }
    // A:C and 1:3 name only the columns or the rows.
    if (n.op == Op::Area && (flags & (WholeColumns | WholeRows))) {
        const bool columns = flags & WholeColumns;
        const auto part = [&](bool absolute, int index) {
            if (absolute)
                out.add(u'$');
            columns ? appendColumn(out, index) : appendRow(out, index);
        };
        part(flags & (columns ? AbsCol1 : AbsRow1), columns ? r.col1 : r.row1);
        out.add(u':');
        part(flags & (columns ? AbsCol2 : AbsRow2), columns ? r.col2 : r.row2);
        return;
    }
    appendCell(out, r.row1, r.col1, flags & AbsRow1, flags & AbsCol1);
    if (n.op == Op::Area) {
        out.add(u':');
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

// Recursion follows the operands that are not the first of their operator,
// whose depth the parser's nesting cap bounds.
class Printer
{
public:
    Printer(const Formula& f, int originRow, int originCol, const std::function<QString(int)>& names,
            bool fileForm = false)
        : f_(f), originRow_(originRow), originCol_(originCol), sheets_(names), fileForm_(fileForm)
    {
    }

    void run(QString& out)
    {
        if (f_.nodes.empty())
            return;
        node(f_.rootIndex());
        out.append(out_.view());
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
            out_.add(u',');
        }
        node(end);
    }

    // A chain of operators (see hasFirstOperand) is printed in a loop: the
    // openings of its links from the top down, the operand at its foot, then
    // the rest of each link from the bottom up.
    void node(std::size_t i)
    {
        if (!hasFirstOperand(f_.nodes[i].op))
            return operand(i);
        QVarLengthArray<std::size_t, 16> chain;
        std::size_t foot = i;
        for (; hasFirstOperand(f_.nodes[foot].op); foot = f_.firstOperand(foot)) {
            chain.push_back(foot);
            opening(f_.nodes[foot].op);
        }
        operand(foot);
        for (qsizetype k = chain.size(); k-- > 0;)
            closing(chain[k]);
    }

    void opening(Op op)
    {
        if (op == Op::Negate)
            out_.add(u'-');
        else if (op == Op::UnaryPlus)
            out_.add(u'+');
        else if (op == Op::Paren)
            out_.add(u'(');
    }

    void closing(std::size_t i)
    {
        const Op op = f_.nodes[i].op;
        if (op == Op::Percent) {
            out_.add(u'%');
        } else if (op == Op::Paren) {
            out_.add(u')');
        } else if (isBinary(op)) {
            out_.add(binaryText(op));
            node(i - 1);
        }
    }

    void operand(std::size_t i)
    {
        const Node& n = f_.nodes[i];
        switch (n.op) {
        case Op::Number: appendNumber(out_, n.number); return;
        case Op::String: appendQuoted(out_, f_.strings[n.index]); return;
        case Op::Boolean: out_.add(n.index ? u"TRUE" : u"FALSE"); return;
        case Op::ErrorLiteral: out_.add(errorText(Error(n.index))); return;
        case Op::Missing: return;
        case Op::Ref:
        case Op::Area: appendRef(out_, n, originRow_, originCol_, sheets_); return;
        case Op::BadRef: out_.add(errorText(Error::Ref)); return;
        case Op::Name:
            if (n.flags & SheetGiven) {
                out_.add(sheets_.quoted(n.ref.sheet));
                out_.add(u'!');
            }
            out_.add(f_.strings[n.index]);
            return;
        case Op::Unparsed: out_.add(f_.strings[n.index]); return;
        case Op::Array: array(f_.arrays[n.index]); return;
        case Op::Call:
            if (!fileForm_ && n.function && n.argc == 1 && shortForm(n.function, i))
                return;
            if (n.function)
                out_.addLatin1(n.function->name);
            else
                out_.add(f_.strings[n.index]);
            out_.add(u'(');
            arguments(i - 1, n.argc);
            out_.add(u')');
            return;
        default: return; // operators are links of a chain, printed by node()
        }
    }

    // "@x" and "A1#" as typed, for the calls that the parser makes of them.
    bool shortForm(const FunctionDescriptor* fn, std::size_t i)
    {
        const Op arg = f_.nodes[i - 1].op;
        if (std::strcmp(fn->name, "ANCHORARRAY") == 0 && arg == Op::Ref) {
            node(i - 1);
            out_.add(u'#');
            return true;
        }
        if (std::strcmp(fn->name, "SINGLE") != 0)
            return false;
        // What "@" can stand before as typed prints after it; any other
        // argument (a call written out, or read from a file) keeps the call's
        // own form, which reads back as the same code.
        const bool bare = arg == Op::Ref || arg == Op::Area || arg == Op::Name || arg == Op::Call || arg == Op::Paren
                          || arg == Op::Number || arg == Op::Range || arg == Op::Intersect || arg == Op::Negate
                          || arg == Op::UnaryPlus || arg == Op::Percent || arg == Op::String || arg == Op::Boolean
                          || arg == Op::ErrorLiteral || arg == Op::Array;
        out_.add(bare ? QStringView(u"@") : QStringView(u"SINGLE("));
        node(i - 1);
        if (!bare)
            out_.add(u')');
        return true;
    }

    void array(const Matrix& m)
    {
        out_.add(u'{');
        for (int r = 0; r < m.rows; ++r) {
            if (r)
                out_.add(u';');
            for (int c = 0; c < m.cols; ++c) {
                if (c)
                    out_.add(u',');
                appendValue(out_, m.at(r, c));
            }
        }
        out_.add(u'}');
    }

    const Formula& f_;
    const int originRow_, originCol_;
    SheetNames sheets_;
    const bool fileForm_;
    TextBuffer out_;
};

} // namespace

namespace {

bool isAsciiLetter(QChar ch) { return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z'); }

// A letter or underscore, then letters, digits, underscores and dots.
bool isPlainName(QStringView name)
{
    if (name.isEmpty() || !(isAsciiLetter(name[0]) || name[0] == u'_'))
        return false;
    for (const QChar ch : name.mid(1))
        if (!(isAsciiLetter(ch) || (ch >= u'0' && ch <= u'9') || ch == u'_' || ch == u'.'))
            return false;
    return true;
}

} // namespace

QString quoteSheetName(const QString& name)
{
    // A plain-looking name that reads as a cell (A1) or a boolean needs quotes too.
    if (isPlainName(name) && !parseCellName(name).has_value() && name.compare(u"TRUE", Qt::CaseInsensitive) != 0
        && name.compare(u"FALSE", Qt::CaseInsensitive) != 0)
        return name;
    QString quoted = name;
    quoted.replace(u'\'', QStringLiteral("''"));
    return u'\'' + quoted + u'\'';
}

void printFormulaTo(QString& out, const Formula& formula, int originRow, int originCol,
                    const std::function<QString(int)>& sheetName)
{
    Printer(formula, originRow, originCol, sheetName).run(out);
}

QString printFormulaForFile(const Formula& formula, int originRow, int originCol,
                            const std::function<QString(int)>& sheetName)
{
    QString out;
    Printer(formula, originRow, originCol, sheetName, true).run(out);
    return out;
}

QString printFormula(const Formula& formula, int originRow, int originCol, const std::function<QString(int)>& sheetName)
{
    QString out;
    printFormulaTo(out, formula, originRow, originCol, sheetName);
    return out;
}

} // namespace sheet
