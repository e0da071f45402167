// The caps every reader of workbook files holds outside input to, in one
// place. A file states sizes and counts it may not keep (a shared formula
// over a whole sheet, a text of half a gigabyte, thousands of sheets that
// all read one part), so each reader checks what the file says against
// these caps before it allocates anything for it, and refuses the file with
// a message that names the cap. The values sit far above what spreadsheets
// write (Excel and LibreOffice keep at most 32,767 characters in a cell and
// 64,000 cell formats) and far below what would exhaust a desktop's memory:
// with every cap reached at once a read stays within a few gigabytes.
//
// ReadBudget counts what one read has taken so far; a reader asks it before
// each cell, formula and text and stops at the first refusal.
#pragma once

#include "model/value.h"

#include <QString>
#include <QtGlobal>

namespace sheet::io {

// No reader accepts a file larger than this.
inline constexpr qint64 kMaxFileBytes = qint64(1) << 30;
// Sheets of one workbook.
inline constexpr int kMaxSheets = 4096;
// Filled cells of one workbook, formulas included, and formulas alone: a
// formula costs about ten times a number.
inline constexpr qint64 kMaxCells = 40'000'000;
inline constexpr qint64 kMaxFormulas = 2'000'000;
// Characters of one cell's text; a longer text is cut there, and a formula
// result that would be longer is #VALUE!.
inline constexpr qsizetype kMaxCellText = kMaxTextLength;
// Characters of all texts of a workbook together (cells, shared texts).
inline constexpr qint64 kMaxTextChars = qint64(256) << 20;
// Shared or distinct texts a file may list, empty ones included.
inline constexpr qint64 kMaxSharedTexts = 16'000'000;
// Cell formats (styles) of a workbook, and number-format codes, which a
// style names by a 16-bit index.
inline constexpr qint64 kMaxStyles = 1 << 20;
inline constexpr qint64 kMaxNumberFormats = 1 << 16;
// Attributes of one XML element, elements open at once, and one token
// (a text, a tag) of XML: far above any element a workbook part holds.
inline constexpr int kMaxXmlAttributes = 256;
inline constexpr int kMaxXmlDepth = 256;
inline constexpr qsizetype kMaxXmlToken = qsizetype(8) << 20;

class ReadBudget
{
public:
    // Each takes one more of its kind; false (and refusal() set) once a
    // cap is passed.
    bool cell();
    bool formula();
    // A text of length characters kept; cut texts count what is kept.
    bool text(qint64 length);
    bool sheet();
    // What was refused, as a sentence for the user; empty while within.
    const QString& refusal() const { return refusal_; }

    qint64 cells() const { return cells_; }
    qint64 formulas() const { return formulas_; }

private:
    bool refuse(QString message);

    qint64 cells_ = 0;
    qint64 formulas_ = 0;
    qint64 textChars_ = 0;
    int sheets_ = 0;
    QString refusal_;
};

// Cuts text to kMaxCellText characters (never inside a surrogate pair);
// true when it was longer. cutTextNote() is what the reader then tells.
bool cutToCellText(QString& text);
QString cutTextNote();

// "The file holds more than 2,000,000 formulas, more than a workbook can
// take." and the like: what refusals read.
QString capMessage(const QString& what, qint64 cap);

} // namespace sheet::io
