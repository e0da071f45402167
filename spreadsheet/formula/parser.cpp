// Recursive-descent parser from tokens to the postfix node array, one
// function per precedence level, with a nesting cap. Operators of one level
// are read in a loop, so a long chain of them (A1+1+1+…) costs no recursion
// here, and the later stages walk such chains in loops too.
#include "formula/parser.h"

#include "formula/lexer.h"

#include <algorithm>

namespace sheet {

namespace {

struct Failure
{
    QString message;
    int position;
};

// Words are matched by hand, ASCII only, since this runs for every word of
// every formula a file holds.
bool isAsciiLetter(QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
bool isAsciiDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// Names print in capitals, as other spreadsheets show them. Only ASCII
// letters change: a capital of another script may be longer than its letter
// or a letter and an accent ("ǰ" is "J" and a combining caron), which then
// would not read back as the name it was.
QString asciiUpper(QStringView s)
{
    QString out = s.toString();
    for (QChar& c : out)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return out;
}

// A defined name's shape: a letter, '_' or '\\', then letters, digits, '_' and '.'.
bool isNameShaped(QStringView s)
{
    if (s.isEmpty() || !(isAsciiLetter(s[0]) || s[0] == u'_' || s[0] == u'\\'))
        return false;
    for (qsizetype i = 1; i < s.size(); ++i)
        if (!(isAsciiLetter(s[i]) || isAsciiDigit(s[i]) || s[i] == u'_' || s[i] == u'.'))
            return false;
    return true;
}

// Skips up to max characters of a class from i on; returns how many.
template <typename Pred>
qsizetype skip(QStringView s, qsizetype& i, qsizetype max, Pred pred)
{
    const qsizetype start = i;
    while (i < s.size() && i - start < max && pred(s[i]))
        ++i;
    return i - start;
}

// One to three letters and digits, each part after an optional '$' (A1,
// $XFZ$99999999): a cell, though perhaps beyond the sheet's edge.
bool isCellShaped(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && s[i] == u'$')
        ++i;
    if (skip(s, i, 3, isAsciiLetter) == 0 || (i < s.size() && isAsciiLetter(s[i])))
        return false;
    if (i < s.size() && s[i] == u'$')
        ++i;
    return skip(s, i, s.size(), isAsciiDigit) > 0 && i == s.size();
}

// R, C, R5, C5, RC and R5C5: a row, a column or a cell in R1C1 form.
bool isR1C1Shaped(QStringView s)
{
    qsizetype i = 0;
    const bool row = i < s.size() && (s[i] == u'R' || s[i] == u'r');
    if (row) {
        ++i;
        skip(s, i, s.size(), isAsciiDigit);
    }
    if (i < s.size() && (s[i] == u'C' || s[i] == u'c')) {
        ++i;
        skip(s, i, s.size(), isAsciiDigit);
    } else if (!row) {
        return false;
    }
    return i == s.size();
}

// A row number of one to seven digits after an optional '$'.
bool isRowShaped(QStringView s)
{
    qsizetype i = 0;
    if (i < s.size() && s[i] == u'$')
        ++i;
    return skip(s, i, 7, isAsciiDigit) > 0 && i == s.size();
}

class Parser
{
public:
    Parser(std::vector<Token> tokens, const ParseEnvironment& env)
        : toks_(std::move(tokens)), env_(env), out_(std::make_shared<Formula>())
    {
        out_->arrayKind = env.arrayKind;
    }

    FormulaPtr run()
    {
        expression();
        if (peek().kind != TokenKind::End)
            throw Failure{unexpected(peek()), peek().position};
        // Compiled code lives as long as its cell: keep no spare capacity.
        out_->nodes.shrink_to_fit();
        out_->strings.shrink_to_fit();
        return out_;
    }

private:
    const Token& peek(int ahead = 0) const
    {
        const std::size_t i = std::min(pos_ + ahead, toks_.size() - 1);
        return toks_[i];
    }
    const Token& take() { return toks_[std::min(pos_++, toks_.size() - 1)]; }
    // Operators are one or two characters: compared by hand, as this runs
    // for every operator of every precedence level.
    static bool isOp(const Token& t, QStringView op)
    {
        const QStringView s = t.source;
        return t.kind == TokenKind::Operator && s.size() == op.size() && s[0] == op[0]
               && (s.size() == 1 || s[1] == op[1]);
    }
    bool acceptOp(QStringView op)
    {
        if (!isOp(peek(), op))
            return false;
        ++pos_;
        return true;
    }
    void expectOp(QStringView op, const QString& message)
    {
        if (!acceptOp(op))
            throw Failure{message, peek().position};
    }

    static QString unexpected(const Token& t)
    {
        if (t.kind == TokenKind::End)
            return QStringLiteral("The formula ends too soon");
        const QString what = t.kind == TokenKind::String ? u'"' + t.value + u'"' : t.text().toString();
        return QStringLiteral("Unexpected '%1'").arg(what);
    }

    // Depth guard for every recursive descent.
    struct Nest
    {
        Parser& p;
        explicit Nest(Parser& parser) : p(parser)
        {
            if (++p.depth_ > kMaxNestingDepth)
                throw Failure{
                    QStringLiteral("The formula is nested too deeply (more than %1 levels)").arg(kMaxNestingDepth),
                    p.peek().position};
        }
        ~Nest() { --p.depth_; }
    };

    // Emits a node over the operands emitted since start.
    void pushNode(Node n, std::size_t start)
    {
        n.size = std::uint32_t(out_->nodes.size() - start + 1);
        out_->nodes.push_back(n);
    }
    void leaf(Node n) { pushNode(n, out_->nodes.size()); }

    using Level = void (Parser::*)();
    void binary(Level next, std::initializer_list<std::pair<QStringView, Op>> ops)
    {
        const std::size_t start = out_->nodes.size();
        (this->*next)();
        while (true) {
            Op op{};
            bool found = false;
            for (const auto& [text, o] : ops)
                if (isOp(peek(), text)) {
                    op = o;
                    found = true;
                }
            if (!found)
                return;
            ++pos_;
            (this->*next)();
            Node n;
            n.op = op;
            pushNode(n, start);
        }
    }

    void expression()
    {
        Nest nest(*this);
        binary(&Parser::concat,
               {{u"=", Op::Eq}, {u"<>", Op::Ne}, {u"<", Op::Lt}, {u"<=", Op::Le}, {u">", Op::Gt}, {u">=", Op::Ge}});
    }
    void concat() { binary(&Parser::additive, {{u"&", Op::Concat}}); }
    void additive() { binary(&Parser::multiplicative, {{u"+", Op::Add}, {u"-", Op::Sub}}); }
    void multiplicative() { binary(&Parser::power, {{u"*", Op::Mul}, {u"/", Op::Div}}); }
    void power() { binary(&Parser::unary, {{u"^", Op::Pow}}); }

    void unary()
    {
        if (isOp(peek(), u"-") || isOp(peek(), u"+")) {
            Nest nest(*this);
            const bool minus = take().text() == u"-";
            const std::size_t start = out_->nodes.size();
            unary();
            Node n;
            n.op = minus ? Op::Negate : Op::UnaryPlus;
            pushNode(n, start);
            return;
        }
        if (isOp(peek(), u"@")) {
            Nest nest(*this);
            ++pos_;
            const std::size_t start = out_->nodes.size();
            unary();
            wrapInCall("SINGLE", start);
            return;
        }
        percent();
    }

    // The operand emitted since start becomes the one argument of a call;
    // how "@x" and "A1#" are kept, as files write them.
    void wrapInCall(const char* function, std::size_t start)
    {
        Node n;
        n.op = Op::Call;
        n.argc = 1;
        n.function = findFunction(QString::fromLatin1(function));
        pushNode(n, start);
    }

    void percent()
    {
        const std::size_t start = out_->nodes.size();
        reference();
        while (acceptOp(u"%")) {
            Node n;
            n.op = Op::Percent;
            pushNode(n, start);
        }
    }

    // Reference operators: ":" (range) and a blank between two operands
    // (intersection), both binding tighter than everything else.
    void reference()
    {
        const std::size_t start = out_->nodes.size();
        primary();
        if (isOp(peek(), u"#")) {
            if (out_->nodes.back().op != Op::Ref)
                throw Failure{QStringLiteral("'#' must follow a cell reference"), peek().position};
            ++pos_;
            wrapInCall("ANCHORARRAY", start);
        }
        while (true) {
            Op op;
            const int opPosition = peek().position;
            if (isOp(peek(), u":")) {
                ++pos_;
                op = Op::Range;
            } else if (peek().spaceBefore && startsOperand(peek())) {
                op = Op::Intersect;
            } else {
                return;
            }
            const std::size_t rightStart = out_->nodes.size();
            primary();
            if (!canBeReference(out_->nodes[rightStart - 1].op) || !canBeReference(out_->nodes.back().op))
                throw Failure{op == Op::Range ? QStringLiteral("The ':' operator needs references on both sides")
                                              : QStringLiteral("Unexpected blank between two values"),
                              opPosition};
            Node n;
            n.op = op;
            pushNode(n, start);
        }
    }

    static bool canBeReference(Op op)
    {
        return op == Op::Ref || op == Op::Area || op == Op::BadRef || op == Op::Name || op == Op::Call
               || op == Op::Paren || op == Op::Range || op == Op::Intersect;
    }

    static bool startsOperand(const Token& t)
    {
        return t.kind == TokenKind::Word || t.kind == TokenKind::QuotedName
               || (t.kind == TokenKind::Operator && t.text() == u"(");
    }

    void primary()
    {
        const Token& t = peek();
        switch (t.kind) {
        case TokenKind::Number: {
            if (isOp(peek(1), u":") && isRowPart(peek(2)))
                return wholeRows(env_.currentSheet, 0);
            Node n;
            n.op = Op::Number;
            n.number = take().number;
            return leaf(n);
        }
        case TokenKind::String: {
            Node n;
            n.op = Op::String;
            n.index = addString(take().value);
            return leaf(n);
        }
        case TokenKind::ErrorValue: {
            Node n;
            n.op = Op::ErrorLiteral;
            n.index = std::uint32_t(take().number);
            return leaf(n);
        }
        case TokenKind::QuotedName: {
            const Token name = take();
            if (!isOp(peek(), u"!"))
                throw Failure{QStringLiteral("A quoted sheet name must be followed by '!'"), peek().position};
            ++pos_;
            return sheetReference(name);
        }
        case TokenKind::Word: return word();
        case TokenKind::Operator:
            if (t.text() == u"(")
                return parenthesised();
            if (t.text() == u"{")
                return arrayConstant();
            break;
        case TokenKind::End: break;
        }
        throw Failure{unexpected(t), t.position};
    }

    void parenthesised()
    {
        ++pos_;
        const std::size_t start = out_->nodes.size();
        expression();
        expectOp(u")", QStringLiteral("A closing parenthesis is missing"));
        Node n;
        n.op = Op::Paren;
        pushNode(n, start);
    }

    void word()
    {
        const Token w = peek();
        if (isOp(peek(1), u"!")) {
            pos_ += 2;
            return sheetReference(w);
        }
        if (isOp(peek(1), u"(") && !peek(1).spaceBefore) {
            pos_ += 2;
            return call(w);
        }
        const QStringView text = w.text();
        if (text.compare(u"TRUE", Qt::CaseInsensitive) == 0 || text.compare(u"FALSE", Qt::CaseInsensitive) == 0) {
            ++pos_;
            Node n;
            n.op = Op::Boolean;
            n.index = text.size() == 4 ? 1 : 0;
            return leaf(n);
        }
        if (plainReference(env_.currentSheet, 0))
            return;
        ++pos_;
        // Three letters and digits read as a cell, even beyond the sheet's edge.
        if (!isNameShaped(text) || isCellShaped(text))
            throw Failure{QStringLiteral("'%1' is not a valid reference or name").arg(text), w.position};
        Node n;
        n.op = Op::Name;
        n.index = addString(text.toString());
        out_->usesNames = true;
        return leaf(n);
    }

    void sheetReference(const Token& name)
    {
        const auto index = env_.sheetIndex ? env_.sheetIndex(name.text()) : std::nullopt;
        if (!index)
            throw Failure{QStringLiteral("There is no sheet named '%1'").arg(name.text()), name.position};
        if (plainReference(*index, SheetGiven))
            return;
        if (peek().kind == TokenKind::Number && isOp(peek(1), u":") && isRowPart(peek(2)))
            return wholeRows(*index, SheetGiven);
        // A name of that sheet: Sheet2!Rate.
        if (const Token& w = peek(); w.kind == TokenKind::Word && isNameShaped(w.text()) && !isCellShaped(w.text())) {
            ++pos_;
            Node n;
            n.op = Op::Name;
            n.flags = SheetGiven;
            n.ref = RefTarget{*index, 0, 0, 0, 0};
            n.index = addString(w.text().toString());
            out_->usesNames = true;
            return leaf(n);
        }
        throw Failure{QStringLiteral("A cell reference must follow the sheet name"), peek().position};
    }

    static bool isRowPart(const Token& t)
    {
        return (t.kind == TokenKind::Number || t.kind == TokenKind::Word) && isRowShaped(t.text());
    }
    static std::optional<int> rowNumber(const Token& t, bool& absolute)
    {
        QStringView s = t.text();
        absolute = s.startsWith(u'$');
        if (absolute)
            s = s.sliced(1);
        bool ok = false;
        const int r = s.toInt(&ok);
        if (!ok || r < 1 || r > kMaxRows)
            return std::nullopt;
        return r - 1;
    }
    static std::optional<int> columnPart(const Token& t, bool& absolute)
    {
        if (t.kind != TokenKind::Word)
            return std::nullopt;
        QStringView s = t.text();
        absolute = s.startsWith(u'$');
        return parseColumnName(absolute ? s.sliced(1) : s);
    }
    static std::optional<CellAddress> cellPart(const Token& t, int sheet, std::uint8_t& flags, bool second)
    {
        if (t.kind != TokenKind::Word)
            return std::nullopt;
        const auto a = parseCellName(t.text(), sheet);
        if (!a)
            return std::nullopt;
        const bool absCol = t.text().startsWith(u'$');
        const bool absRow = t.text().indexOf(u'$', 1) > 0;
        if (absCol)
            flags |= second ? AbsCol2 : AbsCol1;
        if (absRow)
            flags |= second ? AbsRow2 : AbsRow1;
        return a;
    }

    void wholeRows(int sheet, std::uint8_t flags)
    {
        bool abs1 = false, abs2 = false;
        const Token first = take();
        ++pos_; // ':'
        const Token second = take();
        const auto r1 = rowNumber(first, abs1), r2 = rowNumber(second, abs2);
        if (!r1 || !r2)
            throw Failure{QStringLiteral("Row number out of range"), first.position};
        Node n;
        n.op = Op::Area;
        n.flags = std::uint8_t(flags | WholeRows | (abs1 ? AbsRow1 : 0) | (abs2 ? AbsRow2 : 0));
        place(n, {sheet, std::min(*r1, *r2), 0, std::max(*r1, *r2), kMaxCols - 1});
        return leaf(n);
    }

    // A cell, a cell range or a column range at the current token; false
    // (and no token taken) when the word is none of these.
    bool plainReference(int sheet, std::uint8_t flags)
    {
        const Token& t = peek();
        if (isRowPart(t) && isOp(peek(1), u":") && isRowPart(peek(2)) && t.kind == TokenKind::Word) {
            wholeRows(sheet, flags);
            return true;
        }
        bool abs1 = false, abs2 = false;
        if (const auto c1 = columnPart(t, abs1); c1 && isOp(peek(1), u":")) {
            if (const auto c2 = columnPart(peek(2), abs2)) {
                pos_ += 3;
                Node n;
                n.op = Op::Area;
                n.flags = std::uint8_t(flags | WholeColumns | (abs1 ? AbsCol1 : 0) | (abs2 ? AbsCol2 : 0));
                place(n, {sheet, 0, std::min(*c1, *c2), kMaxRows - 1, std::max(*c1, *c2)});
                leaf(n);
                return true;
            }
        }
        std::uint8_t f = flags;
        const auto a = cellPart(t, sheet, f, false);
        if (!a)
            return false;
        ++pos_;
        Node n;
        n.op = Op::Ref;
        RangeAddress target = RangeAddress::of(*a);
        if (isOp(peek(), u":")) {
            std::uint8_t f2 = f;
            if (const auto b = cellPart(peek(1), sheet, f2, true)) {
                pos_ += 2;
                n.op = Op::Area;
                target = RangeAddress::normalised(sheet, a->row, a->col, b->row, b->col);
                // Corners swap with the normalisation, and so do their $-flags.
                std::uint8_t fl = f2 & ~(AbsRow1 | AbsCol1 | AbsRow2 | AbsCol2);
                const bool ar1 = f2 & AbsRow1, ar2 = f2 & AbsRow2, ac1 = f2 & AbsCol1, ac2 = f2 & AbsCol2;
                const bool rowSwap = b->row < a->row, colSwap = b->col < a->col;
                fl |= (rowSwap ? ar2 : ar1) ? AbsRow1 : 0;
                fl |= (rowSwap ? ar1 : ar2) ? AbsRow2 : 0;
                fl |= (colSwap ? ac2 : ac1) ? AbsCol1 : 0;
                fl |= (colSwap ? ac1 : ac2) ? AbsCol2 : 0;
                f = fl;
            }
        }
        n.flags = f;
        place(n, target);
        leaf(n);
        return true;
    }

    // Stores the target into a node whose op and flags are set.
    void place(Node& n, const RangeAddress& target) const { placeRef(n, target, env_.originRow, env_.originCol); }

    void call(const Token& name)
    {
        const std::size_t start = out_->nodes.size();
        const FunctionDescriptor* fn = findFunction(name.text());
        int argc = 0;
        if (!acceptOp(u")")) {
            while (true) {
                if (isOp(peek(), u",") || isOp(peek(), u")")) {
                    Node m;
                    m.op = Op::Missing;
                    leaf(m);
                } else {
                    expression();
                }
                ++argc;
                if (acceptOp(u","))
                    continue;
                expectOp(u")", QStringLiteral("A closing parenthesis is missing after the arguments of %1")
                                   .arg(name.text().toString().toUpper()));
                break;
            }
        }
        if (argc > kVariadic)
            throw Failure{QStringLiteral("Too many arguments for %1").arg(name.text().toString().toUpper()),
                          name.position};
        if (fn && (argc < fn->minArgs || argc > fn->maxArgs)) {
            const QString range = fn->minArgs == fn->maxArgs ? QString::number(fn->minArgs)
                                  : fn->maxArgs == kVariadic
                                      ? QStringLiteral("at least %1").arg(fn->minArgs)
                                      : QStringLiteral("%1 to %2").arg(fn->minArgs).arg(fn->maxArgs);
            throw Failure{
                QStringLiteral("%1 takes %2 argument(s), not %3").arg(QString::fromLatin1(fn->name), range).arg(argc),
                name.position};
        }
        if (fn && (fn->flags & BindsNames))
            checkBoundNames(argc, name);
        Node n;
        n.op = Op::Call;
        n.argc = std::uint16_t(argc);
        n.function = fn;
        // A known function prints by its descriptor's name; only an unknown
        // one keeps its name, for printing back.
        if (!fn)
            n.index = addString(asciiUpper(name.text()));
        if (fn && (fn->flags & Volatile))
            out_->isVolatile = true;
        pushNode(n, start);
    }

    // LET's names, every other argument before its last: each a plain
    // name that cannot be read as anything else, so that what it binds is
    // never a cell, a column or row in R1C1 form, or a function.
    void checkBoundNames(int argc, const Token& call)
    {
        if (argc % 2 == 0)
            throw Failure{QStringLiteral("LET needs a value after each name and a calculation at its end"),
                          call.position};
        std::vector<std::size_t> args(static_cast<std::size_t>(argc));
        std::size_t at = out_->nodes.size();
        for (int i = argc - 1; i >= 0; --i) {
            args[std::size_t(i)] = at - 1;
            at -= out_->nodes[at - 1].size;
        }
        for (int i = 0; i + 1 < argc; i += 2) {
            const Node& n = out_->nodes[args[std::size_t(i)]];
            const QString text = n.op == Op::Name && !(n.flags & SheetGiven) ? out_->strings[n.index] : QString();
            if (text.isEmpty() || !isAsciiLetter(text[0]) || isR1C1Shaped(text) || findFunction(text))
                throw Failure{
                    QStringLiteral("Argument %1 of LET must be a name that is not a cell or a function").arg(i + 1),
                    call.position};
        }
    }

    void arrayConstant()
    {
        const int open = take().position;
        Matrix m;
        std::vector<Value> row;
        while (true) {
            row.push_back(arrayElement());
            if (acceptOp(u","))
                continue;
            if (m.rows == 0)
                m.cols = int(row.size());
            if (int(row.size()) != m.cols)
                throw Failure{QStringLiteral("The rows of an array must have the same length"), peek().position};
            m.cells.insert(m.cells.end(), row.begin(), row.end());
            ++m.rows;
            row.clear();
            if (acceptOp(u";"))
                continue;
            expectOp(u"}", QStringLiteral("An array constant is missing its closing brace"));
            break;
        }
        if (m.cells.size() > 65536)
            throw Failure{QStringLiteral("The array constant is too large"), open};
        Node n;
        n.op = Op::Array;
        n.index = std::uint32_t(out_->arrays.size());
        out_->arrays.push_back(std::move(m));
        return leaf(n);
    }

    Value arrayElement()
    {
        const bool minus = acceptOp(u"-");
        const Token t = take();
        if (t.kind == TokenKind::Number)
            return Value::number(minus ? -t.number : t.number);
        if (!minus) {
            if (t.kind == TokenKind::String)
                return Value::text(t.value);
            if (t.kind == TokenKind::ErrorValue)
                return Value::error(Error(int(t.number)));
            if (t.kind == TokenKind::Word && t.text().compare(u"TRUE", Qt::CaseInsensitive) == 0)
                return Value::boolean(true);
            if (t.kind == TokenKind::Word && t.text().compare(u"FALSE", Qt::CaseInsensitive) == 0)
                return Value::boolean(false);
        }
        throw Failure{QStringLiteral("An array constant may hold only numbers, texts, TRUE, FALSE and errors"),
                      t.position};
    }

    std::uint32_t addString(const QString& s)
    {
        out_->strings.push_back(s);
        return std::uint32_t(out_->strings.size() - 1);
    }

    std::vector<Token> toks_;
    std::size_t pos_ = 0;
    int depth_ = 0;
    const ParseEnvironment& env_;
    std::shared_ptr<Formula> out_;
};

} // namespace

ParseResult parseFormula(QStringView text, const ParseEnvironment& env)
{
    ParseResult result;
    if (text.size() > kMaxFormulaLength) {
        result.error = QStringLiteral("The formula is longer than %1 characters").arg(kMaxFormulaLength);
        result.position = kMaxFormulaLength;
        return result;
    }
    LexResult lexed = tokenize(text);
    if (!lexed.ok()) {
        result.error = lexed.error;
        result.position = lexed.errorPosition;
        return result;
    }
    if (lexed.tokens.size() == 1) {
        result.error = QStringLiteral("The formula is empty");
        return result;
    }
    try {
        result.formula = Parser(std::move(lexed.tokens), env).run();
    } catch (const Failure& f) {
        result.error = f.message;
        result.position = f.position;
    }
    return result;
}

} // namespace sheet
