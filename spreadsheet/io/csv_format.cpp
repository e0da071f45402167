// Delimited text to and from the cells of one sheet.
#include "io/csv_format.h"

#include <algorithm>
#include <thread>
#include <vector>

#include "io/delimited_text.h"
#include "io/text_encoding.h"
#include "model/cell_formatting.h"
#include "model/typed_values.h"
#include "model/workbook.h"

#include <QHash>
#include <QLocale>

namespace sheet::io {

DelimitedTextFormat::DelimitedTextFormat(FileType type, QString name, QStringList extensions, QChar writeDelimiter,
                                         std::optional<QChar> readDelimiter)
    : fileType_(type), name_(std::move(name)), extensions_(std::move(extensions)), writeDelimiter_(writeDelimiter),
      readDelimiter_(readDelimiter)
{
}

std::unique_ptr<DelimitedTextFormat> DelimitedTextFormat::csv()
{
    return std::unique_ptr<DelimitedTextFormat>(new DelimitedTextFormat(
        kCsvFileType, QStringLiteral("CSV (Comma delimited)"), {QStringLiteral("csv")}, u',', std::nullopt));
}

std::unique_ptr<DelimitedTextFormat> DelimitedTextFormat::semicolonCsv()
{
    return std::unique_ptr<DelimitedTextFormat>(new DelimitedTextFormat(kSemicolonCsvFileType,
                                                                        QStringLiteral("CSV (Semicolon delimited)"),
                                                                        {QStringLiteral("csv")}, u';', std::nullopt));
}

std::unique_ptr<DelimitedTextFormat> DelimitedTextFormat::tabText()
{
    return std::unique_ptr<DelimitedTextFormat>(
        new DelimitedTextFormat(kTabTextFileType, QStringLiteral("Text (Tab delimited)"),
                                {QStringLiteral("txt"), QStringLiteral("tsv"), QStringLiteral("tab")}, u'\t', u'\t'));
}

Value fieldValue(const QString& field, QChar delimiter, QString* format)
{
    if (format)
        format->clear();
    if (field.isEmpty())
        return Value();
    // A card number or an ID of more digits than a double holds stays
    // exactly as it was written.
    if (isLongDigitRun(field))
        return Value::text(field);
    std::optional<TypedNumber> number;
    if (delimiter == u';' && field.contains(u',')) {
        QString decimal = field;
        decimal.remove(u'.').replace(u',', u'.');
        number = readTypedNumber(decimal);
    }
    if (!number)
        number = readTypedNumber(field);
    if (number) {
        if (format)
            *format = number->format;
        return Value::number(number->value);
    }
    const QString trimmed = field.trimmed();
    if (trimmed.compare(u"TRUE", Qt::CaseInsensitive) == 0)
        return Value::boolean(true);
    if (trimmed.compare(u"FALSE", Qt::CaseInsensitive) == 0)
        return Value::boolean(false);
    if (auto e = parseError(trimmed))
        return Value::error(*e);
    return Value::text(field);
}

namespace {

// The format that writes a file with this delimiter again.
FileType fileTypeWriting(QChar delimiter)
{
    switch (delimiter.unicode()) {
    case u';': return kSemicolonCsvFileType;
    case u'\t': return kTabTextFileType;
    default: return kCsvFileType;
    }
}

// Excel writes and reads a first line "sep=;" that names the delimiter.
std::optional<QChar> delimiterLine(QStringView& text)
{
    if (!text.startsWith(u"sep=", Qt::CaseInsensitive) || text.size() < 5)
        return std::nullopt;
    const QStringView rest = text.sliced(5);
    if (!rest.isEmpty() && rest.front() != u'\r' && rest.front() != u'\n')
        return std::nullopt;
    const QChar delimiter = text[4];
    if (delimiter == u'"' || delimiter == u'\r' || delimiter == u'\n')
        return std::nullopt;
    qsizetype skip = 5;
    if (rest.startsWith(u"\r\n"))
        skip += 2;
    else if (!rest.isEmpty())
        skip += 1;
    text = text.sliced(skip);
    return delimiter;
}

// The head already decoded, then the rest piece by piece, each piece let go
// before the next is decoded; false when the observer cancelled.
bool splitPieces(DelimitedSplitter& splitter, QStringView head, TextPieces& pieces, Progress& progress)
{
    bool going = splitter.feed(head);
    while (going && !pieces.atEnd()) {
        if (!progress.progress(pieces.share()))
            return false;
        going = splitter.feed(pieces.next());
    }
    splitter.finish();
    return true;
}

} // namespace

ReadResult DelimitedTextFormat::read(QByteArrayView bytes, TransferObserver& observer) const
{
    // The file is decoded a piece at a time: a file of one long line is
    // then held once as bytes, never again as a text twice its size.
    TextPieces pieces(bytes);
    QString piece = pieces.next();
    QStringView text = piece;
    QChar delimiter = u'\t';
    if (readDelimiter_)
        delimiter = *readDelimiter_;
    else if (const auto named = delimiterLine(text))
        delimiter = *named;
    else
        delimiter = detectDelimiter(text);
    auto wb = std::make_unique<Workbook>();
    wb->setUndoRecording(false);
    QString error;
    bool cut = false;
    ReadBudget budget;
    bool finished = true;
    int lastRecord = 0;
    // Most fields of a column share their form: each format is looked up
    // once.
    QHash<QString, std::uint32_t> styles;
    auto typedStyle = [&](const QString& format) {
        auto it = styles.find(format);
        if (it == styles.end())
            it = styles.insert(format, typedStyleFor(*wb, format));
        return *it;
    };
    {
        Workbook::Loader loader(*wb, &observer);
        DelimitedSplitter splitter(delimiter, [&](int record, int field, const QString& raw) {
            // Rows past the sheet's last are counted, not kept: the sheet
            // takes what fits, as other spreadsheets do.
            lastRecord = record;
            if (record >= kMaxRows)
                return true;
            if (field >= kMaxCols) {
                error = QStringLiteral("The file has more columns than a sheet can hold (%1).")
                            .arg(QLocale(QLocale::English).toString(kMaxCols));
                return false;
            }
            if (!raw.isEmpty() && !budget.cell()) {
                error = budget.refusal();
                return false;
            }
            QString format;
            const Value v = fieldValue(raw, delimiter, &format);
            const CellAddress at{0, record, field};
            if (!format.isEmpty())
                wb->sheet(0).setStyleIndex(record, field, typedStyle(format));
            switch (v.type()) {
            case Value::Type::Empty: break;
            case Value::Type::Number: loader.setNumber(at, v.asNumber()); break;
            case Value::Type::Text: {
                QString kept = v.asText();
                cut = cutToCellText(kept) || cut;
                if (!budget.text(kept.size())) {
                    error = budget.refusal();
                    return false;
                }
                loader.setText(at, kept);
                break;
            }
            case Value::Type::Boolean: loader.setBoolean(at, v.asBoolean()); break;
            case Value::Type::Error: loader.setErrorValue(at, v.asError()); break;
            }
            return true;
        });
        finished = splitPieces(splitter, text, pieces, observer);
    }
    if (!finished)
        return ReadResult::failure(kCancelledMessage);
    if (!error.isEmpty())
        return ReadResult::failure(error);
    if (cut)
        observer.leftOut(cutTextNote());
    if (lastRecord >= kMaxRows) {
        const QLocale english(QLocale::English);
        const int past = lastRecord - kMaxRows + 1;
        observer.leftOut(QStringLiteral("%1 %2 after row %3, the last a sheet holds")
                             .arg(english.toString(past), past == 1 ? u"row" : u"rows", english.toString(kMaxRows)));
    }
    wb->setUndoRecording(true);
    wb->clearUndoHistory();
    wb->setModified(false);
    ReadResult r;
    r.workbook = std::move(wb);
    r.fileType = readDelimiter_ ? fileType_ : fileTypeWriting(delimiter);
    return r;
}

namespace {

// A number straight into the bytes, without a string of its own: a sheet
// of numbers is mostly this.
void appendNumber(QByteArray& out, double d, QChar delimiter)
{
    char buf[kRoundTripTextMax];
    const int n = formatRoundTripTo(d, buf);
    // Where semicolons separate fields, the comma is the decimal sign.
    if (delimiter == u';')
        std::replace(buf, buf + n, '.', ',');
    out.append(buf, n);
}

QString valueText(const Value& v, QChar delimiter)
{
    switch (v.type()) {
    case Value::Type::Empty: return QString();
    case Value::Type::Number: {
        QByteArray number;
        appendNumber(number, v.asNumber(), delimiter);
        return QString::fromLatin1(number);
    }
    case Value::Type::Text: return v.asText();
    case Value::Type::Boolean: return v.asBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Value::Type::Error: return errorText(v.asError());
    }
    return QString();
}

// How the numbers of a style are written: General ones as their shortest
// text, dates and times as their cells show them (which is how every
// program reads them back as dates), other formats as shown when that
// reads back as the very same number ("$1,234.50", "25%", "1 1/2").
enum class Written : std::uint8_t
{
    General,
    AsShown,
    AsShownIfExact
};

std::vector<Written> writtenStyles(const Workbook& wb)
{
    NumberFormatCache cache;
    std::vector<Written> out(wb.styles().size());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const NumberFormat& f = cache.format(wb, wb.styles().style(std::uint32_t(i)).numberFormat);
        out[i] = f.isDate() ? Written::AsShown : f.isGeneral() ? Written::General : Written::AsShownIfExact;
    }
    return out;
}

// The text of rows first to last of a sheet, each row padded to lastCol and
// ended with CR LF. Empty when it would pass the size limit.
QByteArray encodeRows(const Workbook& wb, int sheet, int first, int last, int lastCol, QChar writeDelimiter,
                      const std::vector<Written>& written)
{
    const CellStore& cells = wb.sheet(sheet).cells();
    const bool anyShown = std::any_of(written.begin(), written.end(), [](Written w) { return w != Written::General; });
    NumberFormatCache formats;
    QByteArray out;
    // A shown text with a decimal point or a comma would not read back
    // where the comma is the decimal sign.
    auto exact = [&](const QString& shown, double d) {
        if (writeDelimiter == u';' && (shown.contains(u'.') || shown.contains(u',')))
            return false;
        const Value back = fieldValue(shown, writeDelimiter);
        return back.isNumber() && back.asNumber() == d;
    };
    auto appendValue = [&](int r, int c, double d) {
        const std::uint32_t style = anyShown ? wb.sheet(sheet).styleIndex(r, c) : 0;
        if (style < written.size() && written[style] != Written::General) {
            const FormattedValue shown = formats.format(wb, wb.styles().style(style).numberFormat).format(d);
            if (!shown.overflow && (written[style] == Written::AsShown || exact(shown.text, d))) {
                out += quoteField(shown.text, writeDelimiter).toUtf8();
                return;
            }
        }
        appendNumber(out, d, writeDelimiter);
    };
    const char delimiter = char(writeDelimiter.unicode());
    bool tooLarge = false;
    int row = first;
    int col = 0; // the field last written in row
    auto advanceTo = [&](int r, int c) {
        for (; row < r; ++row, col = 0) {
            out.append(qsizetype(lastCol - col), delimiter);
            out.append("\r\n", 2);
        }
        out.append(qsizetype(c - col), delimiter);
        col = c;
    };
    // Cells that arrays' results cover hold nothing in the store; their
    // values join the stored cells in row order.
    std::vector<std::pair<int, int>> covered;
    for (const RangeAddress& b : wb.arrayBlocks({sheet, first, 0, last, lastCol}))
        for (int r = std::max(first, b.row1); r <= std::min(last, b.row2); ++r)
            for (int c = b.col1; c <= std::min(lastCol, b.col2); ++c)
                if (cells.get(r, c).isEmpty())
                    covered.emplace_back(r, c);
    std::sort(covered.begin(), covered.end());
    std::size_t nextCovered = 0;
    auto coveredBefore = [&](int r, int c) {
        for (; nextCovered < covered.size() && covered[nextCovered] < std::pair(r, c); ++nextCovered) {
            const auto [cr, cc] = covered[nextCovered];
            advanceTo(cr, cc);
            const Value v = wb.value({sheet, cr, cc});
            if (v.isNumber())
                appendValue(cr, cc, v.asNumber());
            else
                out += quoteField(valueText(v, writeDelimiter), writeDelimiter).toUtf8();
        }
    };
    cells.forEachByRow(first, 0, last, lastCol, [&](int r, int c, const CellSlot& slot) {
        coveredBefore(r, c);
        advanceTo(r, c);
        // Numbers go as they are: a decimal comma is no delimiter where
        // semicolons separate the fields.
        if (slot.kind == CellKind::Number) {
            appendValue(r, c, slot.number);
        } else {
            const Value v = wb.value({sheet, r, c});
            if (v.isNumber())
                appendValue(r, c, v.asNumber());
            else
                out += quoteField(valueText(v, writeDelimiter), writeDelimiter).toUtf8();
        }
        tooLarge = out.size() > kMaxFileBytes;
        return !tooLarge;
    });
    if (tooLarge)
        return {};
    coveredBefore(last + 1, 0);
    advanceTo(last + 1, 0);
    return out;
}

} // namespace

EncodeResult DelimitedTextFormat::encode(const Workbook& wb, TransferObserver&) const
{
    const QString tooLarge = QStringLiteral("The sheet is too large to be saved as text: the file would exceed 1 GB.");
    const int index = wb.activeSheet();
    const CellStore& cells = wb.sheet(index).cells();
    int lastRow = cells.lastRow();
    int lastCol = cells.lastColumn();
    for (const RangeAddress& b : wb.arrayBlocks({index, 0, 0, kMaxRows - 1, kMaxCols - 1})) {
        lastRow = std::max(lastRow, b.row2);
        lastCol = std::max(lastCol, b.col2);
    }
    // Every row is padded to the last column, so one cell far down and far
    // right makes a huge file; refuse before building one that no reader
    // here would open again.
    if (qint64(lastRow + 1) * (lastCol + 2) > kMaxFileBytes)
        return {{}, tooLarge};
    if (lastRow < 0)
        return {};
    // Bands of rows are turned into text side by side: formatting numbers
    // is most of the work of a large sheet, and the workbook is only read.
    const int bands = int(
        std::clamp<qint64>(cells.cellCount() / 65536, 1, std::clamp(int(std::thread::hardware_concurrency()), 1, 8)));
    const int step = (lastRow + bands) / bands;
    std::vector<QByteArray> parts(static_cast<std::size_t>(bands));
    const std::vector<Written> written = writtenStyles(wb);
    {
        std::vector<std::jthread> workers;
        for (int b = 1; b < bands; ++b)
            workers.emplace_back([&, b] {
                parts[std::size_t(b)] = encodeRows(wb, index, b * step, std::min(lastRow, (b + 1) * step - 1), lastCol,
                                                   writeDelimiter_, written);
            });
        parts[0] = encodeRows(wb, index, 0, std::min(lastRow, step - 1), lastCol, writeDelimiter_, written);
    }
    qint64 total = 0;
    for (int b = 0; b < bands; ++b) {
        const int rows = std::min(lastRow, (b + 1) * step - 1) - b * step + 1;
        if (rows > 0 && parts[std::size_t(b)].isEmpty())
            return {{}, tooLarge};
        total += parts[std::size_t(b)].size();
    }
    if (total > kMaxFileBytes)
        return {{}, tooLarge};
    QByteArray out = std::move(parts[0]);
    out.reserve(total + 3);
    for (int b = 1; b < bands; ++b) {
        out += parts[std::size_t(b)];
        parts[std::size_t(b)] = QByteArray();
    }
    // Windows programs take a text without a byte-order mark for their ANSI
    // code page, so non-ASCII text gets the mark; pure ASCII reads the same
    // everywhere and stays without.
    if (std::any_of(out.cbegin(), out.cend(), [](char ch) { return quint8(ch) >= 0x80; }))
        out.prepend("\xEF\xBB\xBF");
    return {std::move(out), {}};
}

} // namespace sheet::io
