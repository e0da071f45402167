// Sort keys by ICU for the contact list's order.
#include "contacta/collation_keys.h"

#include "platform/ansi.h"
#include "platform/errors.h"

#include <unicode/ucol.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <thread>

namespace contacta {
namespace {

struct CollatorCloser
{
    void operator()(UCollator* c) const { ucol_close(c); }
};
using Collator = std::unique_ptr<UCollator, CollatorCloser>;

// The settings QCollator gives a collator that ignores case: secondary
// strength (accents count, case does not), normalisation on, punctuation
// counted, digits one by one.
Collator openCollator(const QLocale& locale)
{
    UErrorCode status = U_ZERO_ERROR;
    const QByteArray name = locale.bcp47Name().replace(u'-', u'_').toLatin1();
    Collator collator(ucol_open(name.constData(), &status));
    ucol_setAttribute(collator.get(), UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
    ucol_setAttribute(collator.get(), UCOL_STRENGTH, UCOL_SECONDARY, &status);
    ucol_setAttribute(collator.get(), UCOL_NUMERIC_COLLATION, UCOL_OFF, &status);
    ucol_setAttribute(collator.get(), UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
    if (U_FAILURE(status))
        throw platform::Failure(
            QStringLiteral("The list's collation is not available: %1").arg(QString::fromLatin1(u_errorName(status))));
    return collator;
}

struct Keyed
{
    std::uint64_t head; // the key's first bytes, big-endian, for most comparisons
    const std::uint8_t* key;
    std::uint32_t size;
    std::uint32_t line;
};

bool operator<(const Keyed& a, const Keyed& b)
{
    if (a.head != b.head)
        return a.head < b.head;
    const std::uint32_t common = std::min(a.size, b.size);
    if (common > 8)
        if (const int c = std::memcmp(a.key + 8, b.key + 8, common - 8); c != 0)
            return c < 0;
    if (a.size != b.size)
        return a.size < b.size;
    return a.line < b.line;
}

// Writes the keys of lines [first, last) into one arena.
void makeKeys(const UCollator* collator, const LineTable& lines, std::uint32_t first, std::uint32_t last,
              std::vector<std::uint8_t>& arena, std::vector<Keyed>& out)
{
    std::vector<UChar> text;
    std::vector<std::size_t> offsets;
    offsets.reserve(last - first + 1);
    // A key is about as long as its line, plus a few bytes between levels.
    if (last > first)
        arena.reserve(size_t(lines.starts[last - 1] - lines.starts[first]) + 16 * (last - first) + 256);
    for (std::uint32_t i = first; i < last; ++i) {
        const QByteArrayView line = lines.line(i);
        text.resize(size_t(line.size()));
        for (qsizetype k = 0; k < line.size(); ++k)
            text[size_t(k)] = platform::fromAnsiByte(static_cast<unsigned char>(line[k]));
        const auto offset = arena.size();
        offsets.push_back(offset);
        int32_t capacity = int32_t(line.size()) * 4 + 16;
        for (;;) {
            arena.resize(offset + size_t(capacity));
            const int32_t n =
                ucol_getSortKey(collator, text.data(), int32_t(text.size()), arena.data() + offset, capacity);
            if (n <= capacity) {
                arena.resize(offset + size_t(n));
                break;
            }
            capacity = n;
        }
    }
    offsets.push_back(arena.size());
    // The arena has stopped growing: pointers into it hold from here on.
    out.reserve(last - first);
    for (std::uint32_t i = first; i < last; ++i) {
        const std::uint8_t* key = arena.data() + offsets[i - first];
        const auto size = std::uint32_t(offsets[i - first + 1] - offsets[i - first]);
        std::uint64_t head = 0;
        for (std::uint32_t b = 0; b < 8; ++b)
            head = (head << 8) | (b < size ? key[b] : 0);
        out.push_back({head, key, size, i});
    }
}

// Runs job(0) ... job(count - 1), each on a thread of its own.
template <typename Job>
void onThreads(unsigned count, Job job)
{
    std::vector<std::thread> workers;
    for (unsigned t = 1; t < count; ++t)
        workers.emplace_back(job, t);
    job(0u);
    for (std::thread& w : workers)
        w.join();
}

} // namespace

// The keys are made on every core, then sorted by ranges: splitters drawn
// from a sample cut the keys into one range a thread, each thread sorts its
// range in place, and the ranges laid end to end are the whole order, with
// no merge after.
std::vector<std::uint32_t> collationOrder(const QLocale& locale, const LineTable& lines)
{
    const Collator collator = openCollator(locale);
    const auto count = std::uint32_t(lines.count());
    // Small lists are not worth a thread.
    const unsigned threads = count < 20000 ? 1u : std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
    std::vector<Collator> clones;
    for (unsigned t = 0; t < threads; ++t) {
        UErrorCode status = U_ZERO_ERROR;
        clones.emplace_back(ucol_clone(collator.get(), &status));
        if (U_FAILURE(status))
            throw platform::Failure(QStringLiteral("The list's collation is not available"));
    }
    const auto firstOf = [&](unsigned t) { return std::uint32_t(std::uint64_t(count) * t / threads); };
    std::vector<std::vector<std::uint8_t>> arenas(threads);
    std::vector<std::vector<Keyed>> parts(threads);
    onThreads(threads,
              [&](unsigned t) { makeKeys(clones[t].get(), lines, firstOf(t), firstOf(t + 1), arenas[t], parts[t]); });

    std::vector<Keyed> splitters;
    for (const auto& part : parts)
        for (size_t i = 0; i < part.size(); i += std::max<size_t>(1, part.size() / 64))
            splitters.push_back(part[i]);
    std::sort(splitters.begin(), splitters.end());
    std::vector<Keyed> cuts;
    for (unsigned t = 1; t < threads; ++t)
        cuts.push_back(splitters[splitters.size() * t / threads]);
    const auto rangeOf = [&cuts](const Keyed& k) {
        return unsigned(std::upper_bound(cuts.begin(), cuts.end(), k) - cuts.begin());
    };

    // Each part counts its keys in each range; the counts give every part
    // its place to write within every range.
    std::vector<std::vector<std::uint32_t>> counts(threads, std::vector<std::uint32_t>(threads, 0));
    onThreads(threads, [&](unsigned p) {
        for (const Keyed& k : parts[p])
            ++counts[p][rangeOf(k)];
    });
    std::vector<std::uint32_t> rangeStart(threads + 1, 0);
    std::vector<std::vector<std::uint32_t>> at(threads, std::vector<std::uint32_t>(threads, 0));
    std::uint32_t next = 0;
    for (unsigned r = 0; r < threads; ++r) {
        rangeStart[r] = next;
        for (unsigned p = 0; p < threads; ++p) {
            at[p][r] = next;
            next += counts[p][r];
        }
    }
    rangeStart[threads] = next;
    std::vector<Keyed> all(count);
    onThreads(threads, [&](unsigned p) {
        for (const Keyed& k : parts[p])
            all[at[p][rangeOf(k)]++] = k;
        std::vector<Keyed>().swap(parts[p]);
    });
    std::vector<std::uint32_t> order(count);
    onThreads(threads, [&](unsigned r) {
        std::sort(all.begin() + rangeStart[r], all.begin() + rangeStart[r + 1]);
        for (std::uint32_t i = rangeStart[r]; i < rangeStart[r + 1]; ++i)
            order[i] = all[i].line;
    });
    return order;
}

} // namespace contacta
