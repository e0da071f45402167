// Texts in the locale's collation: a table of pairs as LibreOffice orders
// them in English, the locales whose letters contract or sort apart (where
// the ASCII table must give way to the collator), and the places formulas
// compare texts: operators, lookups exact and approximate, criteria, SORT
// and UNIQUE.
#include "model/text_collation.h"
#include "sheet_fixture.h"

#include <QCollator>
#include <QRandomGenerator>
#include <algorithm>

namespace sheet::test {
namespace {

// Every test here sets the locale it expects and puts the machine's back.
class CollationTest : public SheetTest
{
protected:
    void SetUp() override { setCollationLocale(QLocale(QLocale::English, QLocale::UnitedStates)); }
    void TearDown() override { setCollationLocale(QLocale().collation()); }
};

int sign(int c) { return (c > 0) - (c < 0); }

struct Pair
{
    const char* a;
    const char* b;
    int order; // of a against b
};

TEST_F(CollationTest, PairsCompareAsLibreOfficeComparesThem)
{
    const Pair pairs[] = {
        {"é", "z", -1},  {"e", "é", -1},         {"é", "f", -1},         {"ä", "b", -1},
        {"a", "A", 0},   {"É", "é", 0},          {"École", "école", 0},  {"Zebra", "apple", 1},
        {"Z", "a", 1},   {"ß", "ss", 1},         {"Œuvre", "oeuvre", 1}, {"a-b", "ab", -1},
        {"{", "a", -1},  {"a~", "ab", -1},       {"_", "a", -1},         {"10", "9", -1},
        {" a", "a", -1}, {"a b", "ab", -1},      {"côte", "coté", 1},    {"apple", "Apple pie", -1},
        {"", "a", -1},   {"a\u0001b", "ab", -1}, {"naïve", "NAÏVE", 0},  {"straße", "STRASSE", 1},
    };
    for (const Pair& p : pairs) {
        const QString a = QString::fromUtf8(p.a), b = QString::fromUtf8(p.b);
        EXPECT_EQ(sign(compareTexts(a, b)), p.order) << p.a << " : " << p.b;
        EXPECT_EQ(sign(compareTexts(b, a)), -p.order) << p.b << " : " << p.a;
    }
}

// Where letters contract or sort apart, the collator decides and not the
// ASCII table: Danish "aa" is "å" after "z", Czech "ch" follows "h",
// Swedish "ä" follows "z".
TEST_F(CollationTest, LocalesWithTheirOwnLetters)
{
    const struct
    {
        QLocale locale;
        Pair pair;
    } cases[] = {
        {QLocale(QLocale::Danish, QLocale::Denmark), {"aarhus", "zebra", 1}},
        {QLocale(QLocale::Danish, QLocale::Denmark), {"ab", "zebra", -1}},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), {"chata", "hrad", 1}},
        {QLocale(QLocale::Czech, QLocale::CzechRepublic), {"cesta", "hrad", -1}},
        {QLocale(QLocale::Swedish, QLocale::Sweden), {"äpple", "zebra", 1}},
        {QLocale(QLocale::German, QLocale::Germany), {"äpfel", "zebra", -1}},
    };
    for (const auto& c : cases) {
        setCollationLocale(c.locale);
        EXPECT_EQ(sign(compareTexts(QString::fromUtf8(c.pair.a), QString::fromUtf8(c.pair.b))), c.pair.order)
            << c.locale.name().toStdString() << ": " << c.pair.a << " : " << c.pair.b;
    }
    setCollationLocale(QLocale::c());
    EXPECT_EQ(collationLocale(), QLocale(QLocale::English, QLocale::UnitedStates)) << "C has no collation";
}

// The order is total and one: sorting any mixture of ASCII and other texts
// gives each text one place, the same from any starting order, with texts
// equal but for case next to each other.
TEST_F(CollationTest, TheOrderIsTotalWhateverTheStartingOrder)
{
    const QStringList words = {"apple",  "Apple", "émigré",   "Emigre", "emigre", "zebra", "ab",
                               "a b",    "a-b",   "a\u0001b", "ß",      "ss",     "SS",    "Œuvre",
                               "oeuvre", "",      "10",       "9",      "{",      "ä",     "b"};
    QStringList first = words;
    std::sort(first.begin(), first.end(), [](const QString& a, const QString& b) { return compareTexts(a, b) < 0; });
    for (int round = 0; round < 20; ++round) {
        QStringList shuffled = words;
        std::shuffle(shuffled.begin(), shuffled.end(), *QRandomGenerator::global());
        std::stable_sort(shuffled.begin(), shuffled.end(),
                         [](const QString& a, const QString& b) { return compareTexts(a, b) < 0; });
        for (int i = 0; i < shuffled.size(); ++i)
            ASSERT_EQ(compareTexts(shuffled[i], first[i]), 0) << i;
    }
    for (int i = 1; i < first.size(); ++i)
        for (int j = 0; j < i; ++j)
            ASSERT_LE(compareTexts(first[j], first[i]), 0) << first[j].toStdString() << " : " << first[i].toStdString();
}

// ASCII texts take a table of weights instead of the collator; random
// texts of letters, digits, blanks, punctuation and control characters must
// come out as the collator orders them.
TEST_F(CollationTest, TheAsciiTableAgreesWithTheCollator)
{
    const QString alphabet = QStringLiteral("aAbBcChHsSzZ09 -_'~{[.,\t\u0001\u007f");
    QRandomGenerator rng(12);
    auto randomText = [&] {
        QString t;
        for (int n = int(rng.bounded(6)); n > 0; --n)
            t += alphabet[int(rng.bounded(int(alphabet.size())))];
        return t;
    };
    for (const QLocale& locale :
         {QLocale(QLocale::English, QLocale::UnitedStates), QLocale(QLocale::German, QLocale::Germany)}) {
        setCollationLocale(locale);
        QCollator collator(locale);
        collator.setCaseSensitivity(Qt::CaseInsensitive);
        for (int i = 0; i < 20000; ++i) {
            const QString a = randomText(), b = randomText();
            const int folded = sign(a.compare(b, Qt::CaseInsensitive));
            const int collated = sign(collator.compare(a, b));
            const int expected = folded == 0 ? 0 : (collated != 0 ? collated : folded);
            ASSERT_EQ(sign(compareTexts(a, b)), expected)
                << locale.name().toStdString() << ": " << a.toUtf8().toHex(' ').toStdString() << " : "
                << b.toUtf8().toHex(' ').toStdString();
        }
    }
}

struct Case
{
    const char* formula;
    const char* expected;
};

TEST_F(CollationTest, FormulasCompareTextsInTheCollation)
{
    // A1:A4 sorted as the collation sorts them; B1:B4 numbers beside them.
    const char* column[] = {"apple", "École", "émigré", "zebra"};
    for (int r = 0; r < 4; ++r) {
        wb.setText({0, r, 0}, QString::fromUtf8(column[r]));
        wb.setNumber({0, r, 1}, r + 1);
    }
    const Case cases[] = {
        {"\"é\"<\"z\"", "TRUE"},
        {"\"a\"=\"A\"", "TRUE"},
        {"\"ß\"=\"ss\"", "FALSE"},
        {"\"e\"<>\"é\"", "TRUE"},
        {"MATCH(\"f\",A1:A4,1)", "3"},
        {"MATCH(\"zz\",A1:A4)", "4"},
        {"MATCH(\"ÉMIGRÉ\",A1:A4,0)", "3"},
        {"VLOOKUP(\"ecole\",A1:B4,2,FALSE)", "#N/A"},
        {"VLOOKUP(\"ÉCOLE\",A1:B4,2,FALSE)", "2"},
        {"VLOOKUP(\"f\",A1:B4,2)", "3"},
        {"HLOOKUP(\"é\",{\"a\",\"e\",\"f\";1,2,3},2)", "2"},
        {"LOOKUP(\"émigrés\",A1:A4,B1:B4)", "3"},
        {"XLOOKUP(\"f\",A1:A4,B1:B4,,-1)", "3"},
        {"XLOOKUP(\"f\",A1:A4,B1:B4,,1)", "4"},
        {"COUNTIF(A1:A4,\"<f\")", "3"},
        {"COUNTIF(A1:A4,\"école\")", "1"},
        {"SUMIF(A1:A4,\">=é\",B1:B4)", "9"},
        {"INDEX(SORT({\"zebra\";\"émigré\";\"Apple\";\"ecole\"}),2)", "\"ecole\""},
        {"INDEX(SORT({\"zebra\";\"émigré\";\"Apple\";\"ecole\"}),3)", "\"émigré\""},
        {"ROWS(UNIQUE({\"École\";\"école\";\"ecole\"}))", "2"},
        {"SWITCH(\"ÉCOLE\",\"école\",1,2)", "1"},
    };
    for (const Case& c : cases) {
        wb.setFormula(at("D1"), QString::fromUtf8(c.formula));
        EXPECT_EQ(val("D1"), c.expected) << c.formula;
    }
}

} // namespace
} // namespace sheet::test
