// Values, format codes and the text TEXT makes of them, as LibreOffice Calc
// gives it: the function tests check our answers against the table, and
// the xlsx tests have LibreOffice compute the same formulas where it is
// installed. Texts are UTF-8.
#pragma once

namespace sheet::testing {

struct TextFormatCase
{
    double value;
    const char* code;
    const char* text;
};

inline constexpr TextFormatCase kTextFormatCases[] = {
    {1234.5678, ".00", "1234.57"},
    {0.5, "#.##", ".5"},
    {1234567, "0.0,,", "1.2"},
    {-1234.5, "#,##0.00;(#,##0.00)", "(1,234.50)"},
    {0, "0;-0;", ""},
    {1.5, "# ?/?", "1 1/2"},
    {0.3333, "# ??/??", "  1/3 "},
    {1.5, "0 ?/4", "1 2/4"},
    {3.14159, "# ???/???", "3  16/113"},
    {2, "# ?/?", "2    "},
    {0.75, "?/?", "3/4"},
    {-1.25, "# ?/?", "-1 1/4"},
    {12345, "##0.0E+0", "12.3E+3"},
    {0.00012345, "##0.00E+00", "123.45E-06"},
    {1234.5, "[$€-2] #,##0.00", "€ 1,234.50"},
    {-1234.5, "[$€-2] #,##0.00", "-€ 1,234.50"},
    {1234.5, "[$$-409]#,##0.00", "$1,234.50"},
    {150, "[>100]0.0;0", "150.0"},
    {50, "[>100]0.0;0", "50"},
    {-5, "[<0]\"neg\";[>0]\"pos\";\"zero\"", "neg"},
    {0, "[<0]\"neg\";[>0]\"pos\";\"zero\"", "zero"},
    {1500, "[>=1000]#,##0,\"K\";0", "2K"},
    {-5, "[Red]0.00", "-5.00"},
    {5, "[Blue]0.00;[Red]-0.00", "5.00"},
    {45352.75, "dddd, mmmm d, yyyy h:mm AM/PM", "Friday, March 1, 2024 6:00 PM"},
    {1.5, "[h]:mm", "36:00"},
    {0.5 + 1.25 / 86400, "h:mm:ss.00", "12:00:01.25"},
    {7, "0_)", "7 "},
    {7, "0*-", "7"},
    {12345678901, "General", "12345678901"},
    {0.000012345, "0.00E+00", "1.23E-05"},
    {123456, "0.0%", "12345600.0%"},
    {1234.5, "#,##0.00 \"€\"", "1,234.50 €"},
    {1.23456, "0.??", "1.23"},
    {0.1, "0.0E-0", "1.0E-1"},
};

} // namespace sheet::testing
