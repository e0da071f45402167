// Number formats in the spreadsheet format-code language. A code has up to
// four sections separated by semicolons: positive, negative, zero and text,
// or sections chosen by conditions such as [>100]. A section holds digit
// placeholders (0 # ?), a decimal point, thousands separators and scaling
// commas, percent, an exponent (E+ E-), a fraction (# ?/?), text (@),
// quoted and escaped literals, _x blanks, *x fills, a colour ([Red],
// [Color7]), and date and time codes (d m y h s, AM/PM, elapsed [h] [m]
// [s], fractional seconds) over serial numbers of the 1900 date system,
// whose 1900-02-29 exists. A code is parsed once into a NumberFormat and
// then formats any number of values.
#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace sheet {

namespace numfmt {
struct Section;
}

// A formatted value: its text and, when its section names one, a colour
// (0x00BBGGRR). overflow is set when the value cannot be shown in its
// format (a negative date, a date past 9999): a cell then shows ####.
struct FormattedValue
{
    QString text;
    std::optional<std::uint32_t> color;
    bool overflow = false;
};

class NumberFormat
{
public:
    // Codes longer than this are refused as malformed.
    static constexpr qsizetype kMaxCodeLength = 1024;
    // Decimal places a code may show; FIXED and DOLLAR ask for up to 127.
    static constexpr int kMaxDecimals = 30;

    NumberFormat(); // General
    // A malformed code gives a format that is not valid and formats as
    // General, so that a damaged file still shows its numbers.
    explicit NumberFormat(QStringView code, int maxDecimals = kMaxDecimals);
    ~NumberFormat();
    NumberFormat(const NumberFormat&);
    NumberFormat& operator=(const NumberFormat&);
    NumberFormat(NumberFormat&&) noexcept;
    NumberFormat& operator=(NumberFormat&&) noexcept;

    bool isValid() const { return valid_; }
    // Why the code is malformed, for the number format dialog.
    const QString& error() const { return error_; }
    // True when the section for positive numbers shows a date or a time.
    bool isDate() const;
    // True when numbers show in the General form (General itself, a code
    // for texts only, a malformed code).
    bool isGeneral() const { return numeric_.empty(); }

    FormattedValue format(double value) const;
    FormattedValue formatText(const QString& text) const;

private:
    const numfmt::Section* sectionFor(double value, bool& addMinus) const;

    std::vector<numfmt::Section> numeric_;
    std::shared_ptr<numfmt::Section> text_;
    bool conditional_ = false;
    bool valid_ = true;
    QString error_;
};

// A format code cut into its sections at the semicolons that stand outside
// quotes, escapes and brackets.
std::vector<QString> splitFormatSections(QStringView code);

// Excel's General display: up to 11 characters, scientific for numbers too
// large or too small for that.
QString formatGeneralNumber(double value);

// A General number as a text file holds it: the shortest text that reads
// back as the same double, plain from 1E-07 up to 1E+21 and scientific
// beyond ("1.5E+300"). A whole number past 2^53 with more than 15
// significant digits is scientific too, since its run of digits would be
// read back as text. out must hold kRoundTripTextMax characters; returns
// the length.
inline constexpr int kRoundTripTextMax = 40;
int formatRoundTripTo(double value, char* out);

// The layout that both General texts share: significant digits (n of
// them, no sign, no point) standing for d.ddd times ten to exponent,
// written after a minus sign when negative either in scientific form
// ("1.5E+300", two exponent digits at least) or plain ("1500", "0.0015").
// Returns the length written to out.
int layOutDigits(const char* digits, int n, int exponent, bool negative, bool scientific, char* out);

} // namespace sheet
