// Splits formula text into tokens. Blanks are not tokens of their own; each
// token records whether blanks preceded it, which is all the parser needs to
// tell the intersection operator (a blank between two references) apart.
#pragma once

#include <QString>
#include <QStringView>
#include <vector>

namespace sheet {

enum class TokenKind
{
    Number,     // 12, 1.5, .5, 1E+3
    String,     // "text" with "" for a quote; text holds the unquoted value
    Word,       // names, cell references, column and row parts, TRUE
    QuotedName, // 'My Sheet' (a sheet name); text holds the unquoted name
    ErrorValue, // #DIV/0! and the other error literals
    Operator,   // + - * / ^ & = <> < <= > >= % : ! , ; ( ) { } @ and # after a cell
    End,
};

// Most tokens only view the formula text, which outlives them: a formula
// of twenty tokens then costs no allocation per token.
struct Token
{
    TokenKind kind = TokenKind::End;
    QStringView source; // as written, for words, numbers and operators
    QString value;      // the unquoted text or name; an error value as errorText gives it
    double number = 0;
    int position = 0;
    bool spaceBefore = false;

    QStringView text() const
    {
        return kind == TokenKind::String || kind == TokenKind::QuotedName || kind == TokenKind::ErrorValue
                   ? QStringView(value)
                   : source;
    }
};

struct LexResult
{
    std::vector<Token> tokens; // always ends with an End token on success
    QString error;
    int errorPosition = 0;
    bool ok() const { return error.isEmpty(); }
};

// The tokens view text, which must live as long as they do.
LexResult tokenize(QStringView text);

} // namespace sheet
