// Text functions and the format codes of TEXT.
#include "fake_sheet.h"
#include "text_format_cases.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

TEST(TextFunctions, PiecesPositionsAndCase)
{
    FakeSheet s;
    s.set("A1", num(1234.5));
    runCases(s, {
                    {"LEFT", {"Spreadsheet"}, txt("S")},
                    {"LEFT", {"Spreadsheet", 6}, txt("Spread")},
                    {"LEFT", {"abc", 10}, txt("abc")},
                    {"LEFT", {"abc", -1}, err(Error::Value)},
                    {"LEFT", {ref("A1"), 3}, txt("123")}, // numbers in General form
                    {"RIGHT", {"Spreadsheet", 5}, txt("sheet")},
                    {"RIGHT", {true, 2}, txt("UE")},
                    {"MID", {"Spreadsheet", 7, 3}, txt("she")},
                    {"MID", {"abc", 5, 2}, txt("")},
                    {"MID", {"abc", 0, 2}, err(Error::Value)},
                    {"MID", {"abc", 1, -1}, err(Error::Value)},
                    {"LEN", {""}, num(0)},
                    {"LEN", {0.1 + 0.2}, num(3)},
                    {"LEN", {ref("B1")}, num(0)},
                    {"FIND", {"s", "Spreadsheets"}, num(7)}, // case-sensitive
                    {"FIND", {"S", "Spreadsheets", 2}, err(Error::Value)},
                    {"FIND", {"", "abc", 2}, num(2)},
                    {"FIND", {"a", "abc", 5}, err(Error::Value)},
                    {"SEARCH", {"S", "Spreadsheets", 2}, num(7)},
                    {"SEARCH", {"e?d", "spreadsheet"}, num(4)},
                    {"SEARCH", {"h*t", "spreadsheet"}, num(8)},
                    {"SEARCH", {"~*", "a*b"}, num(2)},
                    {"SEARCH", {"z", "abc"}, err(Error::Value)},
                    {"SUBSTITUTE", {"a-b-c", "-", "+"}, txt("a+b+c")},
                    {"SUBSTITUTE", {"a-b-c", "-", "+", 2}, txt("a-b+c")},
                    {"SUBSTITUTE", {"a-b-c", "-", "+", 3}, txt("a-b-c")},
                    {"SUBSTITUTE", {"a-b-c", "-", "+", 0}, err(Error::Value)},
                    {"SUBSTITUTE", {"abc", "", "x"}, txt("abc")},
                    {"REPLACE", {"abcdef", 2, 3, "XY"}, txt("aXYef")},
                    {"REPLACE", {"abc", 10, 1, "!"}, txt("abc!")},
                    {"REPLACE", {"abc", 0, 1, "!"}, err(Error::Value)},
                    {"UPPER", {"mIxEd 1"}, txt("MIXED 1")},
                    {"LOWER", {"ÀB"}, txt("àb")},
                    {"PROPER", {"hello wORLD o'neil 2nd"}, txt("Hello World O'Neil 2Nd")},
                    {"TRIM", {"  a   b  "}, txt("a b")},
                    {"CLEAN",
                     {"a\tb\x01"
                      "c"},
                     txt("abc")},
                    {"EXACT", {"Word", "word"}, boo(false)},
                    {"EXACT", {1, "1"}, boo(true)},
                });
}

TEST(TextFunctions, JoiningRepeatingAndTheCellLimit)
{
    FakeSheet s;
    s.setColumn("A1", {txt("a"), Value(), num(3), boo(true)});
    runCases(s, {
                    {"CONCATENATE", {"a", 1, true}, txt("a1TRUE")},
                    {"CONCATENATE", {"a", Error::NA}, err(Error::NA)},
                    {"CONCAT", {ref("A1:A4"), "!"}, txt("a3TRUE!")},
                    {"TEXTJOIN", {", ", true, ref("A1:A4")}, txt("a, 3, TRUE")},
                    {"TEXTJOIN", {"-", false, ref("A1:A4")}, txt("a--3-TRUE")},
                    {"REPT", {"ab", 3}, txt("ababab")},
                    {"REPT", {"ab", 0}, txt("")},
                    {"REPT", {"ab", -1}, err(Error::Value)},
                    {"REPT", {"x", 32767}, Value::text(QString(32767, u'x'))},
                    {"REPT", {"x", 32768}, err(Error::Value)},
                    {"REPT", {"xy", 1e12}, err(Error::Value)},
                    {"SUBSTITUTE", {Value::text(QString(20000, u'a')), "a", "bb"}, err(Error::Value)},
                    // Counted without overlaps, as the replacing goes: 10,000 pairs.
                    {"SUBSTITUTE", {Value::text(QString(20000, u'a')), "aa", "aaa"}, Value::text(QString(30000, u'a'))},
                    {"SUBSTITUTE",
                     {Value::text(QString(32767, u'x')), "x", Value::text(QString(32767, u'y'))},
                     err(Error::Value)},
                    {"UPPER", {Value::text(QString(20000, u'ß'))}, err(Error::Value)}, // each becomes "SS"
                    {"CHAR", {65}, txt("A")},
                    {"CHAR", {128}, txt("€")},
                    {"CHAR", {0}, err(Error::Value)},
                    {"CHAR", {256}, err(Error::Value)},
                    {"CODE", {"€uro"}, num(128)},
                    {"CODE", {"a"}, num(97)},
                    {"CODE", {""}, err(Error::Value)},
                    // The five bytes the code page leaves undefined round-trip as the
                    // control characters of the same number; what it lacks is '?'.
                    {"CHAR", {129}, Value::text(QString(QChar(0x81)))},
                    {"CODE", {Value::text(QString(QChar(0x81)))}, num(129)},
                    {"CODE", {"Ω"}, num(63)},
                    {"UNICHAR", {8364}, txt("€")},
                    {"UNICODE", {"😀"}, num(0x1F600)},
                    {"T", {"x"}, txt("x")},
                    {"T", {5}, txt("")},
                });
}

TEST(TextFunctions, TextBeforeAndAfter)
{
    FakeSheet s;
    runCases(s, {
                    {"TEXTBEFORE", {"Red riding hood's, red hood", "hood"}, txt("Red riding ")},
                    {"TEXTAFTER", {"Red riding hood's, red hood", "hood"}, txt("'s, red hood")},
                    {"TEXTBEFORE", {"a-b-c", "-", 2}, txt("a-b")},
                    {"TEXTAFTER", {"a-b-c", "-", -1}, txt("c")},
                    {"TEXTBEFORE", {"a-b-c", "-", -2}, txt("a")},
                    {"TEXTAFTER", {"a-b-c", "-", 3}, err(Error::NA)},
                    {"TEXTAFTER", {"a-b-c", "-", 3, 0, false, "none"}, txt("none")},
                    {"TEXTBEFORE", {"a-b-c", "-", 3, 0, true}, txt("a-b-c")}, // the end counts
                    {"TEXTAFTER", {"a-b-c", "-", -3, 0, true}, txt("a-b-c")}, // the start counts
                    {"TEXTAFTER", {"aXb", "x"}, err(Error::NA)},
                    {"TEXTAFTER", {"aXb", "x", 1, 1}, txt("b")},
                    {"TEXTBEFORE", {"abc", ""}, txt("")},
                    {"TEXTAFTER", {"abc", "", -1}, txt("")},
                    {"TEXTBEFORE", {"abc", "b", 0}, err(Error::Value)},
                });
}

TEST(TextFunctions, ValueFixedAndDollar)
{
    FakeSheet s;
    runCases(s, {
                    {"VALUE", {"1,234.5"}, num(1234.5)},
                    {"VALUE", {"25%"}, num(0.25)},
                    {"VALUE", {"2024-03-01"}, num(45352)},
                    {"VALUE", {"6:00 PM"}, num(0.75)},
                    {"VALUE", {"abc"}, err(Error::Value)},
                    {"VALUE", {true}, err(Error::Value)},
                    {"VALUE", {7}, num(7)},
                    {"NUMBERVALUE", {"2.500,27", ",", "."}, num(2500.27)},
                    {"NUMBERVALUE", {"3.5%"}, num(0.035)},
                    {"NUMBERVALUE", {" 1 234 "}, num(1234)},
                    {"NUMBERVALUE", {""}, num(0)},
                    {"NUMBERVALUE", {"1.2.3"}, err(Error::Value)},
                    {"NUMBERVALUE", {"1,5", ",", ","}, err(Error::Value)},
                    {"FIXED", {1234.567}, txt("1,234.57")},
                    {"FIXED", {1234.567, 1}, txt("1,234.6")},
                    {"FIXED", {1234.567, -1}, txt("1,230")},
                    {"FIXED", {-1234.567, 1, true}, txt("-1234.6")},
                    {"FIXED", {0.5, 0}, txt("1")},
                    {"DOLLAR", {1234.567}, txt("$1,234.57")},
                    {"DOLLAR", {-1234.567, 0}, txt("($1,235)")},
                });
}

TEST(TextFunctions, TextFormatCodes)
{
    FakeSheet s;
    runCases(
        s,
        {
            {"TEXT", {1234.567, "0.00"}, txt("1234.57")},
            {"TEXT", {1234.567, "#,##0"}, txt("1,235")},
            {"TEXT", {1234567.891, "#,##0.00"}, txt("1,234,567.89")},
            {"TEXT", {-1234.5, "#,##0.00"}, txt("-1,234.50")},
            {"TEXT", {0.4, "#,##0"}, txt("0")},
            {"TEXT", {1234.5, "$#,##0.00"}, txt("$1,234.50")},
            {"TEXT", {1234567, "#,##0,"}, txt("1,235")},
            {"TEXT", {0.256, "0%"}, txt("26%")},
            {"TEXT", {0.256, "0.0%"}, txt("25.6%")},
            {"TEXT", {5, "000"}, txt("005")},
            {"TEXT", {0.5, "#.##"}, txt(".5")},
            {"TEXT", {3, "0.0#"}, txt("3.0")},
            {"TEXT", {3.14159, "0.0#"}, txt("3.14")},
            {"TEXT", {2.5, "0.??"}, txt("2.5 ")},
            {"TEXT", {12345, "0.00E+00"}, txt("1.23E+04")},
            {"TEXT", {0.000123, "0.0E+0"}, txt("1.2E-4")},
            {"TEXT", {99999, "0.0E+00"}, txt("1.0E+05")},
            {"TEXT", {5551234, "000-0000"}, txt("555-1234")},
            {"TEXT", {-5, "0;(0)"}, txt("(5)")},
            {"TEXT", {0, "0;-0;\"zero\""}, txt("zero")},
            {"TEXT", {7, "0 \"units\""}, txt("7 units")},
            {"TEXT", {7, "\\#0"}, txt("#7")},
            {"TEXT", {2.675, "0.00"}, txt("2.68")},
            {"TEXT", {12.3456, "General"}, txt("12.3456")},
            {"TEXT", {"12.5", "0.0"}, txt("12.5")}, // numeric text formats as a number
            {"TEXT", {"abc", "0.00"}, txt("abc")},
            {"TEXT", {5.5, "@"}, txt("5.5")},
            {"TEXT", {true, "0.00"}, txt("TRUE")},
            {"TEXT", {ref("Z1"), "0.00"}, txt("0.00")},
            {"TEXT", {1.5, "0/."}, txt("2/.")},
            {"TEXT", {"abc", ";;;\"[\"@\"]\""}, txt("[abc]")},
            {"TEXT", {Error::Div0, "0"}, err(Error::Div0)},
            {"TEXT", {1, "\"open"}, err(Error::Value)},
            {"TEXT", {4.9406564584124654e-324, "0.00E+00"}, txt("4.94E-324")},
            {"TEXT", {1e300, "0.0"}, Value::text(QString::fromLatin1("1") + QString(300, u'0') + QStringLiteral(".0"))},
            {"TEXT", {1, Value::text(QStringLiteral("0.") + QString(200, u'0'))}, err(Error::Value)},
            {"TEXT", {1e300, "0%%%%%%%%%%%%%%%%%%%%%%%%%%%%%%"}, err(Error::Value)},
        });
}

TEST(TextFunctions, TextAgreesWithLibreOffice)
{
    FakeSheet s;
    for (const TextFormatCase& c : kTextFormatCases)
        EXPECT_TRUE(sameValue(txt(c.text), call(s, "TEXT", {c.value, c.code}))) << c.value << " with " << c.code;
}

// Where the peer differs, the cell's General display and Excel's DOLLAR
// hold: TEXT shows what a cell with the code shows.
TEST(TextFunctions, TextShowsWhatACellWithTheCodeShows)
{
    FakeSheet s;
    runCases(s, {
                    {"TEXT", {1.0 / 3, "General"}, txt("0.333333333")},
                    {"TEXT", {1234567890123.0, "General"}, txt("1.23457E+12")},
                    {"TEXT", {-2, "General;General"}, txt("2")},
                    {"TEXT", {5, "[>10]0;[<0]0"}, err(Error::Value)}, // no section for it
                    {"TEXT", {1, "[Bogus]0"}, err(Error::Value)},
                    {"DOLLAR", {-0.5, 0}, txt("($1)")},
                    {"FIXED", {1.5, 40}, txt(("1.5" + std::string(39, '0')).c_str())},
                });
}

TEST(TextFunctions, TextDateCodes)
{
    FakeSheet s;
    runCases(s, {
                    {"TEXT", {45352, "yyyy-mm-dd"}, txt("2024-03-01")},
                    {"TEXT", {45352, "d mmm yyyy"}, txt("1 Mar 2024")},
                    {"TEXT", {45352, "dddd, mmmm d, yy"}, txt("Friday, March 1, 24")},
                    {"TEXT", {45352, "ddd mmmmm"}, txt("Fri M")},
                    {"TEXT", {45352.75, "m/d/yyyy h:mm"}, txt("3/1/2024 18:00")},
                    {"TEXT", {0.5625, "h:mm AM/PM"}, txt("1:30 PM")},
                    {"TEXT", {0.0625, "hh:mm a/p"}, txt("01:30 a")},
                    {"TEXT", {0.5625, "hh:mm:ss"}, txt("13:30:00")},
                    {"TEXT", {1.5, "[h]:mm"}, txt("36:00")},
                    {"TEXT", {0.5 + 1.25 / 86400, "h:mm:ss.00"}, txt("12:00:01.25")},
                    {"TEXT", {0.5 + 0.6 / 86400, "h:mm:ss"}, txt("12:00:01")},              // rounded to the second
                    {"TEXT", {0.5 + 1.2345 / 86400, "h:mm:ss.00000"}, txt("12:00:01.235")}, // three places at most
                    {"TEXT", {60, "yyyy-mm-dd"}, txt("1900-02-29")},
                    {"TEXT", {61, "yyyy-mm-dd"}, txt("1900-03-01")},
                    {"TEXT", {0, "yyyy-mm-dd"}, txt("1900-01-00")},
                    {"TEXT", {-1, "yyyy"}, err(Error::Value)},
                    {"TEXT", {1e300, "yyyy"}, err(Error::Value)},
                });
}

} // namespace
