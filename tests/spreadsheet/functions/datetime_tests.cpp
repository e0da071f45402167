// Date and time functions, around the phantom 1900-02-29 and elsewhere.
#include "fake_sheet.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

constexpr double kMar1 = 45352; // Friday 2024-03-01

TEST(DateFunctions, SerialsAroundThe1900LeapDay)
{
    FakeSheet s;
    runCases(s, {
                    {"DATE", {1900, 1, 1}, num(1)},
                    {"DATE", {1900, 2, 28}, num(59)},
                    {"DATE", {1900, 2, 29}, num(60)},
                    {"DATE", {1900, 3, 1}, num(61)},
                    {"DATE", {1900, 1, 0}, num(0)},
                    {"DATE", {1900, 1, -1}, err(Error::Num)},
                    {"DATE", {2024, 3, 1}, num(kMar1)},
                    {"DATE", {2024, 14, 1}, num(45689)},    // 2025-02-01
                    {"DATE", {2024, 0, 1}, num(45261)},     // 2023-12-01
                    {"DATE", {2024, 3, 0}, num(kMar1 - 1)}, // 2024-02-29
                    {"DATE", {99, 1, 1}, num(36161)},       // 1999
                    {"DATE", {10000, 1, 1}, err(Error::Num)},
                    {"DATE", {-1, 1, 1}, err(Error::Num)},
                    {"DATE", {9999, 12, 31}, num(2958465)},
                    {"DATE", {9999, 12, 32}, err(Error::Num)},
                    {"DATE", {"2024", 3, 1}, num(kMar1)},
                    {"YEAR", {60}, num(1900)},
                    {"MONTH", {60}, num(2)},
                    {"DAY", {60}, num(29)},
                    {"DAY", {61}, num(1)},
                    {"MONTH", {61}, num(3)},
                    {"DAY", {59}, num(28)},
                    {"DAY", {0}, num(0)},
                    {"MONTH", {0}, num(1)},
                    {"YEAR", {kMar1 + 0.99}, num(2024)},
                    {"DAY", {"2024-03-01"}, num(1)},
                    {"YEAR", {-1}, err(Error::Num)},
                    {"YEAR", {3e6}, err(Error::Num)},
                    {"YEAR", {"soon"}, err(Error::Value)},
                    {"WEEKDAY", {kMar1}, num(6)},
                    {"WEEKDAY", {kMar1, 2}, num(5)},
                    {"WEEKDAY", {kMar1, 3}, num(4)},
                    {"WEEKDAY", {kMar1, 16}, num(7)}, // weeks from Saturday
                    {"WEEKDAY", {kMar1, 4}, err(Error::Num)},
                    {"WEEKDAY", {1}, num(1)},  // 1900-01-01 counts as a Sunday
                    {"WEEKDAY", {61}, num(5)}, // 1900-03-01 was a Thursday
                });
}

TEST(DateFunctions, TimesAndTheClock)
{
    FakeSheet s;
    runCases(s, {
                    {"TIME", {13, 30, 0}, num(0.5625)},
                    {"TIME", {25, 0, 0}, num(1 / 24.0)},
                    {"TIME", {0, -1, 0}, err(Error::Num)},
                    {"TIME", {0, 90, 30}, num((90 * 60 + 30) / 86400.0)},
                    {"HOUR", {0.5625}, num(13)},
                    {"MINUTE", {0.5625}, num(30)},
                    {"SECOND", {0.5 + 29.6 / 86400}, num(30)}, // to the nearest second
                    {"MINUTE", {0.5 + 59.6 / 86400}, num(1)},
                    {"HOUR", {"6:45 PM"}, num(18)},
                    {"TODAY", {}, num(kMar1)},
                    {"NOW", {}, num(kMar1 + 0.5)},
                    {"DATEVALUE", {"2024-03-01 18:00"}, num(kMar1)},
                    {"DATEVALUE", {"1-Mar-2024"}, num(kMar1)},
                    {"DATEVALUE", {kMar1}, err(Error::Value)},
                    {"DATEVALUE", {"soon"}, err(Error::Value)},
                    {"TIMEVALUE", {"2024-03-01 18:00"}, num(0.75)},
                    {"TIMEVALUE", {"6:00 AM"}, num(0.25)},
                });
}

TEST(DateFunctions, MonthsWeeksAndDifferences)
{
    FakeSheet s;
    const double jan31 = 45322; // 2024-01-31
    runCases(s, {
                    {"EDATE", {jan31, 1}, num(jan31 + 29)}, // 2024-02-29
                    {"EDATE", {jan31, -2}, num(45260)},     // 2023-11-30
                    {"EDATE", {jan31, 1.9}, num(jan31 + 29)},
                    {"EDATE", {10, -1}, err(Error::Num)},
                    {"EOMONTH", {kMar1, 0}, num(kMar1 + 30)},
                    {"EOMONTH", {kMar1, -1}, num(kMar1 - 1)},
                    {"EOMONTH", {"2023-02-10", 0}, num(44985)},
                    {"EOMONTH", {31, 1}, num(60)}, // February 1900 ends on the phantom day
                    {"DAYS", {kMar1, jan31}, num(30)},
                    {"DAYS", {"2024-03-01", "2024-02-01"}, num(29)},
                    {"DAYS360", {jan31, kMar1}, num(31)},
                    {"DAYS360", {jan31, kMar1, true}, num(31)},
                    {"DAYS360", {45291, 45322}, num(30)}, // 2023-12-31 to 2024-01-31
                    {"WEEKNUM", {kMar1}, num(9)},
                    {"WEEKNUM", {45292}, num(1)},    // 2024-01-01
                    {"WEEKNUM", {45298, 1}, num(2)}, // Sunday 2024-01-07 starts week 2
                    {"WEEKNUM", {45298, 2}, num(1)},
                    {"WEEKNUM", {45291, 21}, num(52)}, // 2023-12-31, ISO
                    {"WEEKNUM", {kMar1, 3}, err(Error::Num)},
                    {"ISOWEEKNUM", {45292}, num(1)},
                    {"ISOWEEKNUM", {44927}, num(52)}, // 2023-01-01 is in 2022's last week
                    {"DATEDIF", {"2020-02-29", "2024-02-28", "Y"}, num(3)},
                    {"DATEDIF", {"2020-02-29", "2024-02-29", "Y"}, num(4)},
                    {"DATEDIF", {"2024-01-31", "2024-03-01", "M"}, num(1)},
                    {"DATEDIF", {"2024-01-31", "2024-03-01", "D"}, num(30)},
                    {"DATEDIF", {"2023-05-20", "2024-03-10", "YM"}, num(9)},
                    {"DATEDIF", {"2023-05-20", "2024-03-10", "MD"}, num(19)},
                    {"DATEDIF", {"2023-05-20", "2024-03-10", "YD"}, num(295)},
                    {"DATEDIF", {kMar1, jan31, "D"}, err(Error::Num)},
                    {"DATEDIF", {jan31, kMar1, "W"}, err(Error::Num)},
                });
}

TEST(DateFunctions, WorkingDaysAndYearFractions)
{
    FakeSheet s;
    s.setColumn("H1", {num(kMar1 + 3), num(kMar1 + 2), txt("note")}); // a Monday and a Sunday
    runCases(s, {
                    {"NETWORKDAYS", {kMar1, kMar1 + 13}, num(10)},
                    {"NETWORKDAYS", {kMar1, kMar1 + 13, ref("H1:H3")}, num(9)},
                    {"NETWORKDAYS", {kMar1 + 13, kMar1}, num(-10)},
                    {"NETWORKDAYS", {kMar1 + 1, kMar1 + 2}, num(0)},
                    {"NETWORKDAYS", {"2024-01-01", "2024-12-31"}, num(262)},
                    {"NETWORKDAYS.INTL", {kMar1, kMar1 + 13, 7}, num(10)}, // Friday and Saturday off
                    {"NETWORKDAYS.INTL", {kMar1, kMar1 + 6, 11}, num(6)},  // Sunday only
                    {"NETWORKDAYS.INTL", {kMar1, kMar1 + 6, "0000001"}, num(6)},
                    {"NETWORKDAYS.INTL", {kMar1, kMar1 + 6, "1111111"}, err(Error::Value)},
                    {"NETWORKDAYS.INTL", {kMar1, kMar1 + 6, 8}, err(Error::Value)},
                    {"WORKDAY", {kMar1, 1}, num(kMar1 + 3)},
                    {"WORKDAY", {kMar1, 1, ref("H1:H3")}, num(kMar1 + 4)},
                    {"WORKDAY", {kMar1 + 3, -1}, num(kMar1)},
                    {"WORKDAY", {kMar1, 0}, num(kMar1)},
                    {"WORKDAY", {kMar1, 1e7}, err(Error::Num)},
                    {"WORKDAY.INTL", {kMar1, 1, 7}, num(kMar1 + 2)},
                    {"YEARFRAC", {"2024-01-01", "2024-07-01"}, num(0.5)},
                    {"YEARFRAC", {"2024-01-01", "2024-07-01", 1}, num(182.0 / 366)},
                    {"YEARFRAC", {"2024-01-01", "2024-07-01", 2}, num(182.0 / 360)},
                    {"YEARFRAC", {"2024-01-01", "2024-07-01", 3}, num(182.0 / 365)},
                    {"YEARFRAC", {"2023-01-31", "2023-03-31", 4}, num(60.0 / 360)},
                    {"YEARFRAC", {"2023-07-01", "2024-01-01"}, num(0.5)},
                    {"YEARFRAC", {"2024-01-01", "2023-07-01"}, num(0.5)},
                    {"YEARFRAC", {"2022-01-01", "2024-01-01", 1}, num(730.0 / (1096.0 / 3))},
                    {"YEARFRAC", {"2024-01-01", "2024-07-01", 5}, err(Error::Num)},
                });
}

} // namespace
