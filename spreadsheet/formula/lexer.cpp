// Tokenizer for formula text: numbers, quoted texts and sheet names, error
// literals, words and operators.
#include "formula/lexer.h"

#include "model/value.h"

namespace sheet {

namespace {

bool isWordChar(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'.' || c == u'$' || c == u'\\'; }

// How many code units of text at i belong to a word: a letter or digit
// beyond the first 65,536 characters is two, a combining mark after the
// start of a word (the accent of a decomposed "é") one. Names are read as
// whole characters, so that whatever a word held prints and reads back.
qsizetype wordCharLength(QStringView t, qsizetype i, bool first)
{
    const QChar c = t[i];
    if (isWordChar(c) || (!first && c.isMark()))
        return 1;
    if (c.isHighSurrogate() && i + 1 < t.size() && t[i + 1].isLowSurrogate()) {
        const char32_t code = QChar::surrogateToUcs4(c, t[i + 1]);
        if (QChar::isLetterOrNumber(code) || (!first && QChar::isMark(code)))
            return 2;
    }
    return 0;
}

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

class Lexer
{
public:
    explicit Lexer(QStringView text) : t_(text) {}

    LexResult run()
    {
        LexResult out;
        while (true) {
            bool space = false;
            while (i_ < t_.size() && (t_[i_] == u' ' || t_[i_] == u'\t' || t_[i_] == u'\n' || t_[i_] == u'\r')) {
                ++i_;
                space = true;
            }
            Token tok;
            tok.position = int(i_);
            tok.spaceBefore = space;
            if (i_ >= t_.size()) {
                out.tokens.push_back(tok);
                return out;
            }
            if (!next(tok, out))
                return out;
            out.tokens.push_back(std::move(tok));
        }
    }

private:
    bool fail(LexResult& out, const QString& message)
    {
        out.error = message;
        out.errorPosition = int(i_);
        out.tokens.clear();
        return false;
    }

    bool next(Token& tok, LexResult& out)
    {
        const QChar c = t_[i_];
        if (isDigit(c) || (c == u'.' && i_ + 1 < t_.size() && isDigit(t_[i_ + 1])))
            return number(tok, out);
        if (c == u'"')
            return quoted(tok, out, u'"', TokenKind::String, QStringLiteral("Text is missing its closing quote"));
        if (c == u'\'')
            return quoted(tok, out, u'\'', TokenKind::QuotedName,
                          QStringLiteral("Sheet name is missing its closing quote"));
        // A1# (the cells a formula's array result spilled into) is a
        // reference written right after the cell, never an error literal.
        if (c == u'#' && i_ > 0 && !out.tokens.empty() && out.tokens.back().kind == TokenKind::Word
            && isWordChar(t_[i_ - 1])) {
            tok.kind = TokenKind::Operator;
            tok.source = t_.sliced(i_++, 1);
            return true;
        }
        if (c == u'#')
            return errorLiteral(tok, out);
        if (const qsizetype n = wordCharLength(t_, i_, true); n > 0) {
            const qsizetype start = i_;
            i_ += n;
            for (qsizetype more; i_ < t_.size() && (more = wordCharLength(t_, i_, false)) > 0;)
                i_ += more;
            tok.kind = TokenKind::Word;
            tok.source = t_.sliced(start, i_ - start);
            return true;
        }
        if (const int length = operatorLength(); length > 0) {
            tok.kind = TokenKind::Operator;
            tok.source = t_.sliced(i_, length);
            i_ += length;
            return true;
        }
        return fail(out, QStringLiteral("Unexpected character '%1'").arg(c));
    }

    // The length of the operator at i_: 2 for <>, <= and >=, 1 for the
    // others, 0 for none.
    int operatorLength() const
    {
        const char16_t c = t_[i_].unicode();
        const char16_t next = i_ + 1 < t_.size() ? t_[i_ + 1].unicode() : u'\0';
        if ((c == u'<' && (next == u'>' || next == u'=')) || (c == u'>' && next == u'='))
            return 2;
        switch (c) {
        case u'+':
        case u'-':
        case u'*':
        case u'/':
        case u'^':
        case u'&':
        case u'=':
        case u'<':
        case u'>':
        case u'%':
        case u':':
        case u'!':
        case u',':
        case u';':
        case u'(':
        case u')':
        case u'{':
        case u'}':
        case u'@': return 1;
        default: return 0;
        }
    }

    bool number(Token& tok, LexResult& out)
    {
        const qsizetype start = i_;
        while (i_ < t_.size() && isDigit(t_[i_]))
            ++i_;
        if (i_ < t_.size() && t_[i_] == u'.') {
            ++i_;
            while (i_ < t_.size() && isDigit(t_[i_]))
                ++i_;
        }
        if (i_ < t_.size() && (t_[i_] == u'e' || t_[i_] == u'E')) {
            qsizetype j = i_ + 1;
            if (j < t_.size() && (t_[j] == u'+' || t_[j] == u'-'))
                ++j;
            if (j < t_.size() && isDigit(t_[j])) {
                i_ = j;
                while (i_ < t_.size() && isDigit(t_[i_]))
                    ++i_;
            }
        }
        bool ok = false;
        tok.kind = TokenKind::Number;
        tok.source = t_.sliced(start, i_ - start);
        tok.number = tok.source.toDouble(&ok);
        if (!ok)
            return fail(out, QStringLiteral("Number %1 is out of range").arg(tok.source));
        return true;
    }

    bool quoted(Token& tok, LexResult& out, QChar quote, TokenKind kind, const QString& unterminated)
    {
        ++i_;
        QString value;
        while (true) {
            if (i_ >= t_.size())
                return fail(out, unterminated);
            if (t_[i_] == quote) {
                if (i_ + 1 < t_.size() && t_[i_ + 1] == quote) {
                    value += quote;
                    i_ += 2;
                    continue;
                }
                ++i_;
                break;
            }
            value += t_[i_++];
        }
        tok.kind = kind;
        tok.value = value;
        return true;
    }

    bool errorLiteral(Token& tok, LexResult& out)
    {
        for (Error e :
             {Error::Null, Error::Div0, Error::Value, Error::Ref, Error::Name, Error::Num, Error::NA, Error::Spill}) {
            const QString text = errorText(e);
            if (t_.sliced(i_).startsWith(text, Qt::CaseInsensitive)) {
                tok.kind = TokenKind::ErrorValue;
                tok.value = text;
                tok.number = double(e);
                i_ += text.size();
                return true;
            }
        }
        return fail(out, QStringLiteral("Unknown error value"));
    }

    QStringView t_;
    qsizetype i_ = 0;
};

} // namespace

LexResult tokenize(QStringView text) { return Lexer(text).run(); }

} // namespace sheet
