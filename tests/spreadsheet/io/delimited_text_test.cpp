// Splitting delimited text, detecting its delimiter and its encoding, and
// quoting fields on the way out.
#include "io/delimited_text.h"
#include "io/text_encoding.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sheet::io {
namespace {

using Records = std::vector<std::vector<QString>>;

Records split(const QString& text, QChar delimiter = u',')
{
    Records out;
    readDelimited(text, delimiter, [&](int record, int field, const QString& value) {
        if (size_t(record) >= out.size())
            out.resize(size_t(record) + 1);
        EXPECT_EQ(size_t(field), out[size_t(record)].size());
        out[size_t(record)].push_back(value);
        return true;
    });
    return out;
}

std::vector<QString> row(std::initializer_list<const char*> fields)
{
    std::vector<QString> r;
    for (const char* f : fields)
        r.push_back(QString::fromUtf8(f));
    return r;
}

struct SplitCase
{
    const char* text;
    Records expected;
};

const std::vector<SplitCase>& splitCases()
{
    static const std::vector<SplitCase> cases = {
        {"a,b,c\r\n1,2,3\r\n", {row({"a", "b", "c"}), row({"1", "2", "3"})}},
        {"a,b\n1,2", {row({"a", "b"}), row({"1", "2"})}},
        {"a,b\r1,2\r", {row({"a", "b"}), row({"1", "2"})}},
        {"\"x, y\",\"say \"\"hi\"\"\"", {row({"x, y", "say \"hi\""})}},
        {"\"two\r\nlines\",\"lone\rcr\",\"lf\nonly\"\r\nnext",
         {row({"two\nlines", "lone\ncr", "lf\nonly"}), row({"next"})}},
        {"a,,c,\r\n", {row({"a", "", "c", ""})}},
        {"a,", {row({"a", ""})}},
        {"a\r\n\r\nb\r\n", {row({"a"}), row({""}), row({"b"})}},
        {"\"\"", {row({""})}},
        {"ab\"c\",d", {row({"ab\"c\"", "d"})}},
        {"\"ab\"c,d", {row({"abc", "d"})}},
        {"\"open to the end,\r\nx", {row({"open to the end,\nx"})}},
        {"\"ends in cr\r", {row({"ends in cr\n"})}},
        {" spaced , kept ", {row({" spaced ", " kept "})}},
        {"", {}},
    };
    return cases;
}

TEST(DelimitedText, SplitsAsRfc4180AndOtherSpreadsheetsDo)
{
    for (const auto& c : splitCases())
        EXPECT_EQ(split(QString::fromUtf8(c.text)), c.expected) << c.text;
}

// A file is split as it is decoded, so a quote, a doubled quote or a CR LF
// may fall on either side of a cut.
TEST(DelimitedText, SplitsTheSameWhereverTheTextIsCut)
{
    for (const auto& c : splitCases()) {
        const QString text = QString::fromUtf8(c.text);
        for (qsizetype size = 1; size <= 3; ++size) {
            Records out;
            DelimitedSplitter splitter(u',', [&](int record, int field, const QString& value) {
                if (size_t(record) >= out.size())
                    out.resize(size_t(record) + 1);
                EXPECT_EQ(size_t(field), out[size_t(record)].size());
                out[size_t(record)].push_back(value);
                return true;
            });
            for (qsizetype at = 0; at < text.size(); at += size)
                splitter.feed(QStringView(text).sliced(at, std::min(size, text.size() - at)));
            splitter.finish();
            EXPECT_EQ(out, c.expected) << c.text << " in pieces of " << size;
        }
    }
}

TEST(DelimitedText, VisitingStopsWhenAsked)
{
    int seen = 0;
    readDelimited(u"1,2,3\n4,5,6\n", u',', [&](int, int, const QString&) { return ++seen < 4; });
    EXPECT_EQ(seen, 4);
}

TEST(DelimitedText, DetectsTheDelimiter)
{
    const struct
    {
        const char* text;
        char16_t expected;
    } cases[] = {
        {"name,amount\r\nrent,1200\r\nfood,300\r\n", u','},
        {"name;amount\r\nrent;1200,50\r\nfood;300,25\r\n", u';'},
        {"1,5;2,5\r\n3,5;4,5\r\n", u';'},
        {"name\tamount\r\nSmith, John\t12\r\n", u'\t'},
        {"\"a;b\",c\r\n\"d;e\",f\r\n", u','},
        {"just one column\r\nof text\r\n", u','},
        {"title line\r\na,b,c\r\n1,2,3\r\n4,5,6\r\n", u','},
        {"", u','},
    };
    for (const auto& c : cases)
        EXPECT_EQ(detectDelimiter(QString::fromUtf8(c.text)), QChar(c.expected)) << c.text;
}

TEST(DelimitedText, QuotesOnlyWhatNeedsIt)
{
    const struct
    {
        const char* field;
        QChar delimiter;
        const char* expected;
    } cases[] = {
        {"plain", u',', "plain"},
        {"a,b", u',', "\"a,b\""},
        {"a,b", u'\t', "a,b"},
        {"a;b", u',', "\"a;b\""},
        {"a;b", u'\t', "a;b"},
        {"a,b", u';', "\"a,b\""},
        {"a\tb", u';', "\"a\tb\""},
        {"tab\there", u'\t', "\"tab\there\""},
        {"say \"hi\"", u',', "\"say \"\"hi\"\"\""},
        {"two\nlines", u',', "\"two\nlines\""},
        {" padded", u',', "\" padded\""},
        {"", u',', ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(quoteField(QString::fromUtf8(c.field), c.delimiter), QString::fromUtf8(c.expected)) << c.field;
}

TEST(TextEncoding, DetectsByteOrderMarksUtf8AndWindows1252)
{
    const struct
    {
        QByteArray bytes;
        TextEncoding encoding;
        QString text;
    } cases[] = {
        {"plain", TextEncoding::Utf8, QStringLiteral("plain")},
        {"\xEF\xBB\xBF"
         "caf\xC3\xA9",
         TextEncoding::Utf8WithBom, QStringLiteral("caf\u00e9")},
        {"caf\xC3\xA9 \xE2\x82\xAC", TextEncoding::Utf8, QStringLiteral("caf\u00e9 \u20ac")},
        {"caf\xE9 \x80\x93\x94 \x81", TextEncoding::Windows1252, QStringLiteral("caf\u00e9 \u20ac\u201c\u201d \u0081")},
        {"\xC3", TextEncoding::Windows1252, QStringLiteral("\u00c3")},
        {"\xC0\xAF", TextEncoding::Windows1252, QStringLiteral("\u00c0\u00af")},           // overlong UTF-8
        {"\xED\xA0\x80", TextEncoding::Windows1252, QStringLiteral("\u00ed\u00a0\u20ac")}, // a surrogate
        {QByteArray("\xFF\xFE"
                    "a\0\xE9\0",
                    6),
         TextEncoding::Utf16LE, QStringLiteral("a\u00e9")},
        {QByteArray("\xFE\xFF\0a", 4), TextEncoding::Utf16BE, QStringLiteral("a")},
    };
    for (const auto& c : cases) {
        const DecodedText d = decodeText(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.bytes.toHex().constData();
        EXPECT_EQ(d.text, c.text) << c.bytes.toHex().constData();
    }
}

// Decoded a few bytes at a time, every text comes out as it does whole: no
// character, pair of halves or mark inside the text is split or lost at a
// cut.
TEST(TextEncoding, PiecesJoinToTheWholeText)
{
    const QString text = QStringLiteral("a\u00e9\u20ac\U0001F600b\uFEFFc\U0001F600\u00e9");
    auto utf16 = [&](bool bigEndian) {
        QByteArray out = bigEndian ? QByteArray("\xFE\xFF") : QByteArray("\xFF\xFE");
        for (const QChar ch : text) {
            const char high = char(ch.unicode() >> 8), low = char(ch.unicode() & 0xFF);
            out.append(bigEndian ? high : low).append(bigEndian ? low : high);
        }
        return out;
    };
    const QByteArray inputs[] = {
        text.toUtf8(),
        "\xEF\xBB\xBF" + text.toUtf8(),
        utf16(false),
        utf16(true),
        "caf\xE9 \x80\x93\x94 \x81 end",
        QByteArray("\xFE\xFF\xFF\xFF/l\xDD", 7),                   // an odd byte at the end
        "\xEF\xBB\xBF\x62roken \xE2\x82 \x80\x80\x80\x80\x80 end", // \x62 is the b of broken
    };
    for (const QByteArray& bytes : inputs) {
        const DecodedText whole = decodeText(bytes);
        for (qsizetype size = 4; size <= 9; ++size) {
            TextPieces pieces(bytes, size);
            EXPECT_EQ(pieces.encoding(), whole.encoding);
            QString joined;
            while (!pieces.atEnd())
                joined += pieces.next();
            EXPECT_EQ(joined, whole.text) << bytes.toHex().constData() << " in pieces of " << size;
            EXPECT_EQ(pieces.share(), 1.0);
        }
    }
}

} // namespace
} // namespace sheet::io
