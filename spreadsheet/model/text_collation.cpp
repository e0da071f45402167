// The collator behind text comparisons and the weight table of its ASCII
// fast path, with the check that decides whether the table may stand in
// for the collator.
#include "model/text_collation.h"

#include <QCollator>
#include <QString>
#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace sheet {

namespace {

int sign(int c) { return (c > 0) - (c < 0); }

class Collation
{
public:
    explicit Collation(const QLocale& locale);
    const QLocale& locale() const { return locale_; }
    int compare(QStringView a, QStringView b) const;

private:
    enum : int
    {
        kNotAscii = 2
    };
    // The order of the weights alone, or kNotAscii when a text holds more
    // than ASCII; *folded gets the order of the texts case-folded.
    int compareAscii(QStringView a, QStringView b, int* folded) const;
    void buildWeights();
    bool weightsAgreeWithCollator() const;

    QLocale locale_;
    QCollator collator_;
    // The rank of each ASCII character in the collation, 0 for those it
    // ignores; letters of either case share one.
    std::array<std::uint8_t, 128> weight_{};
    bool asciiFast_ = false;
};

Collation::Collation(const QLocale& locale) : locale_(locale), collator_(locale)
{
    collator_.setCaseSensitivity(Qt::CaseInsensitive);
    collator_.setNumericMode(false);
    collator_.setIgnorePunctuation(false);
    buildWeights();
    asciiFast_ = weightsAgreeWithCollator();
}

void Collation::buildWeights()
{
    std::vector<QString> chars;
    for (char16_t c = 0; c < 128; ++c)
        chars.emplace_back(QChar(c));
    // A character the collation ignores leaves a text as it was (QCollator
    // answers a comparison with the empty text itself, by length).
    std::vector<int> order;
    const QString a = QStringLiteral("a");
    for (int c = 0; c < 128; ++c)
        if (collator_.compare(a + chars[std::size_t(c)], a) != 0)
            order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [&](int x, int y) { return collator_.compare(chars[std::size_t(x)], chars[std::size_t(y)]) < 0; });
    std::uint8_t rank = 0;
    for (std::size_t i = 0; i < order.size(); ++i) {
        if (i == 0 || collator_.compare(chars[std::size_t(order[i - 1])], chars[std::size_t(order[i])]) != 0)
            ++rank;
        weight_[std::size_t(order[i])] = rank;
    }
}

// Every text of one and two printable characters, in the table's order:
// where neighbours compare otherwise in the collator, two letters contract
// (or a character weighs more than one step) and the table must not be used.
bool Collation::weightsAgreeWithCollator() const
{
    std::vector<QString> texts;
    for (char16_t x = 32; x < 127; ++x) {
        texts.emplace_back(QChar(x));
        for (char16_t y = 32; y < 127; ++y)
            texts.push_back(QString(QChar(x)) + QChar(y));
    }
    int folded = 0;
    std::sort(texts.begin(), texts.end(),
              [&](const QString& a, const QString& b) { return compareAscii(a, b, &folded) < 0; });
    for (std::size_t i = 1; i < texts.size(); ++i)
        if (sign(collator_.compare(texts[i - 1], texts[i])) != compareAscii(texts[i - 1], texts[i], &folded))
            return false;
    return true;
}

int Collation::compareAscii(QStringView a, QStringView b, int* folded) const
{
    const char16_t* p = a.utf16();
    const char16_t* q = b.utf16();
    const char16_t* const pe = p + a.size();
    const char16_t* const qe = q + b.size();
    for (;;) {
        while (p != pe && *p < 128 && weight_[*p] == 0)
            ++p;
        while (q != qe && *q < 128 && weight_[*q] == 0)
            ++q;
        if (p == pe || q == qe)
            break;
        if (*p >= 128 || *q >= 128)
            return kNotAscii;
        if (weight_[*p] != weight_[*q])
            return weight_[*p] < weight_[*q] ? -1 : 1;
        ++p;
        ++q;
    }
    for (const char16_t* r = p; r != pe; ++r)
        if (*r >= 128)
            return kNotAscii;
    for (const char16_t* r = q; r != qe; ++r)
        if (*r >= 128)
            return kNotAscii;
    if (p != pe)
        return 1;
    if (q != qe)
        return -1;
    *folded = sign(a.compare(b, Qt::CaseInsensitive));
    return 0;
}

int Collation::compare(QStringView a, QStringView b) const
{
    if (asciiFast_) {
        int folded = 0;
        const int c = compareAscii(a, b, &folded);
        if (c != kNotAscii)
            return c != 0 ? c : folded;
    }
    if (equalTexts(a, b))
        return 0;
    const int c = sign(collator_.compare(a, b));
    return c != 0 ? c : sign(a.compare(b, Qt::CaseInsensitive));
}

// The user's collation locale (LC_COLLATE where that is set apart).
QLocale defaultLocale()
{
    const QLocale user = QLocale().collation();
    return user.language() == QLocale::C ? QLocale(QLocale::English, QLocale::UnitedStates) : user;
}

std::unique_ptr<Collation>& current()
{
    static std::unique_ptr<Collation> collation = std::make_unique<Collation>(defaultLocale());
    return collation;
}

} // namespace

int compareTexts(QStringView a, QStringView b) { return current()->compare(a, b); }

QLocale collationLocale() { return current()->locale(); }

void setCollationLocale(const QLocale& locale)
{
    current() = std::make_unique<Collation>(locale.language() == QLocale::C ? defaultLocale() : locale);
}

} // namespace sheet
