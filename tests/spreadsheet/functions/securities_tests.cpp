// Bond and bill functions against the examples the newer spreadsheets
// publish, where those and LibreOffice part ways.
#include "fake_sheet.h"
#include "model/date_calendar.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

double serial(int y, int m, int d) { return *serialFromDate(y, m, d); }

TEST(SecuritiesFunctions, DocumentedExamples)
{
    FakeSheet s;
    runCases(
        s,
        {
            {"DURATION", {serial(2018, 1, 1), serial(2026, 1, 1), 0.08, 0.09, 2, 1}, num(5.993774955545185)},
            {"MDURATION", {serial(2008, 1, 1), serial(2016, 1, 1), 0.08, 0.09, 2, 1}, num(5.735669813918838)},
            {"TBILLEQ", {serial(2008, 3, 31), serial(2008, 6, 1), 0.0914}, num(0.09415149356594302)},
            {"TBILLEQ", {serial(2024, 1, 31), serial(2024, 12, 1), 0.0914}, num(365 * 0.0914 / (360 - 0.0914 * 305))},
            {"TBILLEQ", {serial(2024, 1, 31), serial(2025, 3, 1), 0.0914}, err(Error::Num)}, // over a year
            {"PRICE", {serial(2008, 2, 15), serial(2017, 11, 15), 0.0575, 0.065, 100, 2, 0}, num(94.63436162)},
            {"COUPNUM", {serial(2011, 1, 25), serial(2011, 11, 15), 2, 1}, num(2)},
            {"COUPPCD", {serial(2011, 1, 25), serial(2011, 11, 15), 2, 1}, num(serial(2010, 11, 15))},
            {"PRICE", {serial(2018, 1, 1), serial(2017, 1, 1), 0.05, 0.05, 100, 2}, err(Error::Num)},
            {"COUPDAYS", {serial(2011, 1, 25), serial(2011, 11, 15), 3, 1}, err(Error::Num)}, // frequency 3
        });
}

} // namespace
