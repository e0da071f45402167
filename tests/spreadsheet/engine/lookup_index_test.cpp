// Exact lookups into long lines answer from a shared index: the answers must
// be the scan's, for every kind of key and both directions, and must follow
// every change of the line, typed or computed.
#include "sheet_fixture.h"

#include <vector>

namespace sheet::test {
namespace {

class LookupIndexTest : public SheetTest
{
protected:
    // Row 1 to 200 of column A: numbers with repeats, texts in mixed case,
    // booleans, errors and blanks; column B the row number.
    std::vector<QString> fillTable()
    {
        std::vector<QString> typed;
        for (int r = 1; r <= 200; ++r) {
            QString t;
            switch (r % 7) {
            case 0: t = QString::number(r % 13); break;
            case 1: t = (r % 2 ? QStringLiteral("Key") : QStringLiteral("KEY")) + QString::number(r % 11); break;
            case 2: t = r % 4 ? QStringLiteral("TRUE") : QStringLiteral("FALSE"); break;
            case 3: t = QStringLiteral("=1/0"); break;
            case 4: t = QString(); break;
            case 5: t = QStringLiteral("=-0"); break;
            default: t = QString::number(r % 13) + QStringLiteral(".5"); break;
            }
            typed.push_back(t);
            const QByteArray a = "A" + QByteArray::number(r);
            const QByteArray b = "B" + QByteArray::number(r);
            if (!t.isEmpty())
                put(a.constData(), t);
            put(b.constData(), QString::number(r));
        }
        return typed;
    }
};

TEST_F(LookupIndexTest, AnswersAreTheScansInEveryFormAndDirection)
{
    fillTable();
    struct Case
    {
        const char* key;
        int first; // row of the first match, 0 for none
        int last;
    };
    // Worked out from the table's rule apart from the engine.
    const Case cases[] = {
        {"3", 42, 133},   {"0", 5, 194},      {"\"key3\"", 36, 190}, {"\"KEY3\"", 36, 190}, {"\"Key 3\"", 0, 0},
        {"TRUE", 2, 198}, {"FALSE", 16, 184}, {"3.5", 55, 146},      {"\"3\"", 0, 0},       {"99", 0, 0},
    };
    int row = 1;
    for (const Case& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        const QByteArray r = QByteArray::number(row++);
        put(("D" + r).constData(), QStringLiteral("=MATCH(%1,A1:A200,0)").arg(key));
        put(("E" + r).constData(), QStringLiteral("=VLOOKUP(%1,A1:B200,2,FALSE)").arg(key));
        put(("F" + r).constData(), QStringLiteral("=XMATCH(%1,A1:A200,0,-1)").arg(key));
        put(("G" + r).constData(), QStringLiteral("=XLOOKUP(%1,A:A,B:B,\"none\")").arg(key));
        const std::string first = c.first ? std::to_string(c.first) : "#N/A";
        const std::string last = c.last ? std::to_string(c.last) : "#N/A";
        EXPECT_EQ(val(("D" + r).constData()), first) << c.key;
        EXPECT_EQ(val(("E" + r).constData()), first) << c.key;
        EXPECT_EQ(val(("F" + r).constData()), last) << c.key;
        EXPECT_EQ(val(("G" + r).constData()), c.first ? first : "\"none\"") << c.key;
    }
    // A pattern and the nearest-value forms still walk the line.
    put("H1", QStringLiteral("=MATCH(\"key1*\",A1:A200,0)"));
    EXPECT_EQ(val("H1"), "1");
    put("H2", QStringLiteral("=XMATCH(12.7,A1:A200,-1)"));
    EXPECT_EQ(val("H2"), "90"); // 12.5 is the largest below
}

TEST_F(LookupIndexTest, AnswersFollowTypedAndComputedChangesOfTheLine)
{
    for (int r = 1; r <= 100; ++r)
        put(("A" + QByteArray::number(r)).constData(), QString::number(r));
    put("C1", QStringLiteral("=MATCH(50,A1:A100,0)"));
    put("C2", QStringLiteral("=MATCH(50,A1:A100,0)*1"));
    EXPECT_EQ(val("C1"), "50");
    put("A10", QStringLiteral("50"));
    EXPECT_EQ(val("C1"), "10");
    EXPECT_EQ(val("C2"), "10");
    put("A10", QStringLiteral("=B1"));
    put("B1", QStringLiteral("7"));
    EXPECT_EQ(val("C1"), "50");
    put("B1", QStringLiteral("50"));
    EXPECT_EQ(val("C1"), "10");
    EXPECT_EQ(val("C2"), "10");
    put("A10", QString());
    EXPECT_EQ(val("C1"), "50");
}

} // namespace
} // namespace sheet::test
