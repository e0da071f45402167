// Formula text from the postfix node array, rebuilt with one stack of
// strings.
#include "formula/printer.h"

#include <QRegularExpression>

namespace sheet {

namespace {

QString numberText(double d)
{
    return formatGeneral(d);
}

QString valueText(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number:
        return numberText(v.asNumber());
    case Value::Type::Text: {
        QString s = v.asText();
        s.replace(u'"', QStringLiteral("\"\""));
        return u'"' + s + u'"';
    }
    case Value::Type::Boolean:
        return v.asBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Value::Type::Error:
        return errorText(v.asError());
    case Value::Type::Empty:
        break;
    }
    return {};
}

QString refText(const Node& n, int originRow, int originCol, const std::function<QString(int)>& sheetName)
{
    const auto [r, flags] = resolveRef(n, originRow, originCol);
    // Code read at a cell it was not made for may point off the sheet.
    if (!isOnSheet(r))
        return errorText(Error::Ref);
    QString text;
    if (flags & SheetGiven)
        text = quoteSheetName(sheetName(r.sheet)) + u'!';
    auto dollar = [](bool b) { return b ? QStringLiteral("$") : QString(); };
    if (n.op == Op::Area && (flags & WholeColumns))
        return text + dollar(flags & AbsCol1) + columnName(r.col1) + u':' + dollar(flags & AbsCol2) +
               columnName(r.col2);
    if (n.op == Op::Area && (flags & WholeRows))
        return text + dollar(flags & AbsRow1) + QString::number(r.row1 + 1) + u':' + dollar(flags & AbsRow2) +
               QString::number(r.row2 + 1);
    text += cellName(r.row1, r.col1, flags & AbsRow1, flags & AbsCol1);
    if (n.op == Op::Area)
        text += u':' + cellName(r.row2, r.col2, flags & AbsRow2, flags & AbsCol2);
    return text;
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

// Postfix order lets one stack of texts rebuild the whole formula without
// recursion.
class Printer {
public:
    Printer(const Formula& f, int originRow, int originCol, const std::function<QString(int)>& names)
        : f_(f), originRow_(originRow), originCol_(originCol), names_(names) {}

    QString run()
    {
        for (const Node& n : f_.nodes)
            step(n);
        return stack_.empty() ? QString() : stack_.back();
    }

private:
    QString pop()
    {
        QString s = std::move(stack_.back());
        stack_.pop_back();
        return s;
    }

    void step(const Node& n)
    {
        switch (n.op) {
        case Op::Number: stack_.push_back(numberText(n.number)); return;
        case Op::String: stack_.push_back(valueText(Value::text(f_.strings[n.index]))); return;
        case Op::Boolean: stack_.push_back(n.index ? QStringLiteral("TRUE") : QStringLiteral("FALSE")); return;
        case Op::ErrorLiteral: stack_.push_back(errorText(Error(n.index))); return;
        case Op::Missing: stack_.push_back(QString()); return;
        case Op::Ref:
        case Op::Area: stack_.push_back(refText(n, originRow_, originCol_, names_)); return;
        case Op::BadRef: stack_.push_back(errorText(Error::Ref)); return;
        case Op::Name: stack_.push_back(f_.strings[n.index]); return;
        case Op::Array: stack_.push_back(arrayText(f_.arrays[n.index])); return;
        case Op::Negate: stack_.push_back(u'-' + pop()); return;
        case Op::UnaryPlus: stack_.push_back(u'+' + pop()); return;
        case Op::Percent: stack_.push_back(pop() + u'%'); return;
        case Op::Paren: stack_.push_back(u'(' + pop() + u')'); return;
        case Op::Call: {
            QStringList args;
            for (int i = 0; i < n.argc; ++i)
                args.prepend(pop());
            stack_.push_back(f_.strings[n.index] + u'(' + args.join(u',') + u')');
            return;
        }
        default: {
            const QString right = pop();
            const QString left = pop();
            stack_.push_back(left + QString::fromUtf16(binaryText(n.op)) + right);
        }
        }
    }

    static QString arrayText(const Matrix& m)
    {
        QString text = QStringLiteral("{");
        for (int r = 0; r < m.rows; ++r) {
            if (r)
                text += u';';
            for (int c = 0; c < m.cols; ++c) {
                if (c)
                    text += u',';
                text += valueText(m.at(r, c));
            }
        }
        return text + u'}';
    }

    const Formula& f_;
    const int originRow_, originCol_;
    const std::function<QString(int)>& names_;
    QStringList stack_;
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

QString printFormula(const Formula& formula, int originRow, int originCol,
                     const std::function<QString(int)>& sheetName)
{
    return Printer(formula, originRow, originCol, sheetName).run();
}

} // namespace sheet
