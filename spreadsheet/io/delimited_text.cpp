// The field splitter and the delimiter detection, which runs the same
// splitter over a sample with each candidate.
#include "io/delimited_text.h"

#include "io/read_limits.h"

#include <algorithm>
#include <array>
#include <map>
#include <vector>

namespace sheet::io {

bool readDelimited(QStringView text, QChar delimiter, const FieldVisitor& visit, Progress* progress)
{
    constexpr qsizetype kHeld = kMaxCellText + 1;
    constexpr qsizetype kProgressStep = qsizetype(1) << 20;
    const qsizetype n = text.size();
    qsizetype i = 0;
    qsizetype reported = 0;
    int record = 0;
    int field = 0;
    QString value;
    while (i < n) {
        if (progress && i - reported >= kProgressStep) {
            reported = i;
            if (!progress->progress(double(i) / double(n)))
                return false;
        }
        value.clear();
        if (text[i] == u'"') {
            ++i;
            for (;;) {
                if (i >= n)
                    break;
                const QChar c = text[i];
                if (c == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        if (value.size() < kHeld)
                            value += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                if (c == u'\r') {
                    if (value.size() < kHeld)
                        value += u'\n';
                    i += (i + 1 < n && text[i + 1] == u'\n') ? 2 : 1;
                    continue;
                }
                if (value.size() < kHeld)
                    value += c;
                ++i;
            }
        }
        // The unquoted part, or what follows a closing quote.
        const qsizetype from = i;
        while (i < n && text[i] != delimiter && text[i] != u'\n' && text[i] != u'\r')
            ++i;
        value += text.sliced(from, std::min(i - from, std::max<qsizetype>(0, kHeld - value.size())));
        if (!visit(record, field, value))
            return true;
        if (i < n && text[i] == delimiter) {
            ++field;
            ++i;
            if (i == n) // a delimiter at the very end leaves one more empty field
                visit(record, field, QString());
            continue;
        }
        if (i < n && text[i] == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        ++i; // past the line end
        ++record;
        field = 0;
    }
    return true;
}

QChar detectDelimiter(QStringView text)
{
    // Enough records to see a pattern, not so many that detection costs
    // more than reading.
    constexpr int kSampleRecords = 50;
    constexpr qsizetype kSampleChars = 64 * 1024;
    const QStringView sample = text.first(std::min(text.size(), kSampleChars));
    const bool cut = sample.size() < text.size();

    // Semicolon and tab are rarely part of a value, so when more than one
    // candidate fits every record they win over the comma, which also
    // separates decimals where semicolons separate fields.
    constexpr std::array<char16_t, 3> kCandidates = {u'\t', u';', u','};
    QChar best = u',';
    int bestScore = 0;
    for (const char16_t candidate : kCandidates) {
        std::vector<int> counts;
        readDelimited(sample, candidate, [&](int record, int field, const QString&) {
            if (record >= kSampleRecords)
                return false;
            if (field == 0)
                counts.push_back(0);
            ++counts.back();
            return true;
        });
        if (cut && counts.size() > 1)
            counts.pop_back(); // the last record may be cut off
        // How many records have the most common number of fields, counting
        // only splits into two fields or more.
        std::map<int, int> frequency;
        for (int c : counts)
            if (c > 1)
                ++frequency[c];
        int fitting = 0;
        for (const auto& [fields, records] : frequency)
            fitting = std::max(fitting, records);
        // A candidate that fits every record beats one that fits most.
        const int score = fitting == int(counts.size()) && fitting > 0 ? 1'000'000 : fitting;
        if (score > bestScore) {
            best = candidate;
            bestScore = score;
        }
    }
    return best;
}

QString quoteField(const QString& field, QChar delimiter)
{
    // Where a later read detects the delimiter, a field with another of the
    // candidates is quoted too, so that it cannot be taken for the delimiter.
    const bool otherDelimiter = (delimiter == u',' || delimiter == u';')
                                && (field.contains(u',') || field.contains(u';') || field.contains(u'\t'));
    const bool needs = field.contains(delimiter) || otherDelimiter || field.contains(u'"') || field.contains(u'\n')
                       || field.contains(u'\r')
                       || (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!needs)
        return field;
    QString quoted = field;
    quoted.replace(u'"', QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

} // namespace sheet::io
