// CONVERT(number, from_unit, to_unit): the unit names of the other
// spreadsheets, case-sensitive, each with its size in the base unit of its
// kind. Metric units take the decimal prefixes (k, M, m, u, ...); bits and
// bytes take the binary ones (ki, Mi, ...) as well. A prefix of a squared
// or cubed unit counts squared or cubed: 1 m2 is 10,000 cm2.
#include "formula/functions/categories.h"
#include "formula/functions/helpers.h"

#include <QString>

#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

namespace sheet::fn {

namespace {

enum class Kind
{
    Mass,        // grams
    Distance,    // metres
    Time,        // seconds
    Pressure,    // pascals
    Force,       // newtons
    Energy,      // joules
    Power,       // watts
    Magnetism,   // teslas
    Temperature, // kelvins, by the formulas of tempToKelvin
    Volume,      // cubic metres
    Area,        // square metres
    Information, // bits
    Speed,       // metres per second
};

enum Prefixes : unsigned char
{
    None,
    Decimal,
    DecimalAndBinary,
};

struct Unit
{
    const char* name;
    Kind kind;
    double size; // in the kind's base unit
    Prefixes prefixes = None;
    int power = 1; // 2 or 3 for squared and cubed lengths
};

constexpr double kInch = 0.0254, kFoot = 0.3048, kYard = 0.9144, kMile = 1609.344, kNauticalMile = 1852;
constexpr double kLightYear = 9460730472580800.0, kPica = kInch / 72, kLbf = 4.4482216152605;
constexpr double kHorsepower = 745.69987158227022;

constexpr Unit kUnits[] = {
    // Mass.
    {"g", Kind::Mass, 1, Decimal},
    {"sg", Kind::Mass, kLbf / kFoot * 1000},
    {"lbm", Kind::Mass, 453.59237},
    {"u", Kind::Mass, 1.66053906660e-24, Decimal},
    {"ozm", Kind::Mass, 28.349523125},
    {"grain", Kind::Mass, 0.06479891},
    {"cwt", Kind::Mass, 45359.237},
    {"shweight", Kind::Mass, 45359.237},
    {"uk_cwt", Kind::Mass, 50802.34544},
    {"lcwt", Kind::Mass, 50802.34544},
    {"hweight", Kind::Mass, 50802.34544},
    {"stone", Kind::Mass, 6350.29318},
    {"ton", Kind::Mass, 907184.74},
    {"uk_ton", Kind::Mass, 1016046.9088},
    {"LTON", Kind::Mass, 1016046.9088},
    {"brton", Kind::Mass, 1016046.9088},
    // Distance.
    {"m", Kind::Distance, 1, Decimal},
    {"mi", Kind::Distance, kMile},
    {"Nmi", Kind::Distance, kNauticalMile},
    {"in", Kind::Distance, kInch},
    {"ft", Kind::Distance, kFoot},
    {"yd", Kind::Distance, kYard},
    {"ang", Kind::Distance, 1e-10, Decimal},
    {"ell", Kind::Distance, 1.143},
    {"ly", Kind::Distance, kLightYear, Decimal},
    {"parsec", Kind::Distance, 3.0856775814671916e16, Decimal},
    {"pc", Kind::Distance, 3.0856775814671916e16, Decimal},
    {"Picapt", Kind::Distance, kPica},
    {"Pica", Kind::Distance, kPica},
    {"pica", Kind::Distance, kInch / 6},
    {"survey_mi", Kind::Distance, 5280.0 * 1200 / 3937},
    // Time.
    {"yr", Kind::Time, 365.25 * 86400},
    {"day", Kind::Time, 86400},
    {"d", Kind::Time, 86400},
    {"hr", Kind::Time, 3600},
    {"mn", Kind::Time, 60},
    {"min", Kind::Time, 60},
    {"sec", Kind::Time, 1, Decimal},
    {"s", Kind::Time, 1, Decimal},
    // Pressure.
    {"Pa", Kind::Pressure, 1, Decimal},
    {"p", Kind::Pressure, 1, Decimal},
    {"atm", Kind::Pressure, 101325, Decimal},
    {"at", Kind::Pressure, 101325, Decimal},
    {"mmHg", Kind::Pressure, 133.322387415, Decimal},
    {"psi", Kind::Pressure, kLbf / (kInch * kInch)},
    {"Torr", Kind::Pressure, 101325.0 / 760},
    // Force.
    {"N", Kind::Force, 1, Decimal},
    {"dyn", Kind::Force, 1e-5, Decimal},
    {"dy", Kind::Force, 1e-5, Decimal},
    {"lbf", Kind::Force, kLbf},
    {"pond", Kind::Force, 9.80665e-3, Decimal},
    // Energy.
    {"J", Kind::Energy, 1, Decimal},
    {"e", Kind::Energy, 1e-7, Decimal},
    {"c", Kind::Energy, 4.184, Decimal},
    {"cal", Kind::Energy, 4.1868, Decimal},
    {"eV", Kind::Energy, 1.602176634e-19, Decimal},
    {"ev", Kind::Energy, 1.602176634e-19, Decimal},
    {"HPh", Kind::Energy, kHorsepower * 3600},
    {"hh", Kind::Energy, kHorsepower * 3600},
    {"Wh", Kind::Energy, 3600, Decimal},
    {"wh", Kind::Energy, 3600, Decimal},
    {"flb", Kind::Energy, kLbf* kFoot},
    {"BTU", Kind::Energy, 1055.05585262},
    {"btu", Kind::Energy, 1055.05585262},
    // Power.
    {"HP", Kind::Power, kHorsepower},
    {"h", Kind::Power, kHorsepower},
    {"PS", Kind::Power, 735.49875},
    {"W", Kind::Power, 1, Decimal},
    {"w", Kind::Power, 1, Decimal},
    // Magnetism.
    {"T", Kind::Magnetism, 1, Decimal},
    {"ga", Kind::Magnetism, 1e-4, Decimal},
    // Temperature: the sizes are unused (see tempToKelvin).
    {"C", Kind::Temperature, 0},
    {"cel", Kind::Temperature, 0},
    {"F", Kind::Temperature, 0},
    {"fah", Kind::Temperature, 0},
    {"K", Kind::Temperature, 1, Decimal},
    {"kel", Kind::Temperature, 1, Decimal},
    {"Rank", Kind::Temperature, 0},
    {"Reau", Kind::Temperature, 0},
    // Volume.
    {"tsp", Kind::Volume, 4.92892159375e-6},
    {"tspm", Kind::Volume, 5e-6},
    {"tbs", Kind::Volume, 1.478676478125e-5},
    {"oz", Kind::Volume, 2.95735295625e-5},
    {"cup", Kind::Volume, 2.365882365e-4},
    {"pt", Kind::Volume, 4.73176473e-4},
    {"us_pt", Kind::Volume, 4.73176473e-4},
    {"uk_pt", Kind::Volume, 5.6826125e-4},
    {"qt", Kind::Volume, 9.46352946e-4},
    {"uk_qt", Kind::Volume, 1.1365225e-3},
    {"gal", Kind::Volume, 3.785411784e-3},
    {"uk_gal", Kind::Volume, 4.54609e-3},
    {"l", Kind::Volume, 1e-3, Decimal},
    {"L", Kind::Volume, 1e-3, Decimal},
    {"lt", Kind::Volume, 1e-3, Decimal},
    {"barrel", Kind::Volume, 0.158987294928},
    {"bushel", Kind::Volume, 0.03523907016688},
    {"GRT", Kind::Volume, 2.8316846592},
    {"regton", Kind::Volume, 2.8316846592},
    {"MTON", Kind::Volume, 1.13267386368},
    {"m3", Kind::Volume, 1, Decimal, 3},
    {"m^3", Kind::Volume, 1, Decimal, 3},
    {"ang3", Kind::Volume, 1e-30, Decimal, 3},
    {"ang^3", Kind::Volume, 1e-30, Decimal, 3},
    {"ly3", Kind::Volume, kLightYear* kLightYear* kLightYear, Decimal, 3},
    {"ly^3", Kind::Volume, kLightYear* kLightYear* kLightYear, Decimal, 3},
    {"ft3", Kind::Volume, kFoot* kFoot* kFoot},
    {"ft^3", Kind::Volume, kFoot* kFoot* kFoot},
    {"in3", Kind::Volume, kInch* kInch* kInch},
    {"in^3", Kind::Volume, kInch* kInch* kInch},
    {"yd3", Kind::Volume, kYard* kYard* kYard},
    {"yd^3", Kind::Volume, kYard* kYard* kYard},
    {"mi3", Kind::Volume, kMile* kMile* kMile},
    {"mi^3", Kind::Volume, kMile* kMile* kMile},
    {"Nmi3", Kind::Volume, kNauticalMile* kNauticalMile* kNauticalMile},
    {"Nmi^3", Kind::Volume, kNauticalMile* kNauticalMile* kNauticalMile},
    {"Picapt3", Kind::Volume, kPica* kPica* kPica},
    {"Picapt^3", Kind::Volume, kPica* kPica* kPica},
    {"Pica3", Kind::Volume, kPica* kPica* kPica},
    {"Pica^3", Kind::Volume, kPica* kPica* kPica},
    // Area.
    {"uk_acre", Kind::Area, 4046.8564224},
    {"us_acre", Kind::Area, 4046.8726098742513},
    {"ar", Kind::Area, 100, Decimal},
    {"ha", Kind::Area, 10000},
    {"Morgen", Kind::Area, 2500},
    {"m2", Kind::Area, 1, Decimal, 2},
    {"m^2", Kind::Area, 1, Decimal, 2},
    {"ang2", Kind::Area, 1e-20, Decimal, 2},
    {"ang^2", Kind::Area, 1e-20, Decimal, 2},
    {"ly2", Kind::Area, kLightYear* kLightYear, Decimal, 2},
    {"ly^2", Kind::Area, kLightYear* kLightYear, Decimal, 2},
    {"ft2", Kind::Area, kFoot* kFoot},
    {"ft^2", Kind::Area, kFoot* kFoot},
    {"in2", Kind::Area, kInch* kInch},
    {"in^2", Kind::Area, kInch* kInch},
    {"yd2", Kind::Area, kYard* kYard},
    {"yd^2", Kind::Area, kYard* kYard},
    {"mi2", Kind::Area, kMile* kMile},
    {"mi^2", Kind::Area, kMile* kMile},
    {"Nmi2", Kind::Area, kNauticalMile* kNauticalMile},
    {"Nmi^2", Kind::Area, kNauticalMile* kNauticalMile},
    {"Picapt2", Kind::Area, kPica* kPica},
    {"Picapt^2", Kind::Area, kPica* kPica},
    {"Pica2", Kind::Area, kPica* kPica},
    {"Pica^2", Kind::Area, kPica* kPica},
    // Information.
    {"bit", Kind::Information, 1, DecimalAndBinary},
    {"byte", Kind::Information, 8, DecimalAndBinary},
    // Speed.
    {"admkn", Kind::Speed, 6080 * kFoot / 3600},
    {"kn", Kind::Speed, kNauticalMile / 3600},
    {"m/h", Kind::Speed, 1.0 / 3600, Decimal},
    {"m/hr", Kind::Speed, 1.0 / 3600, Decimal},
    {"m/s", Kind::Speed, 1, Decimal},
    {"m/sec", Kind::Speed, 1, Decimal},
    {"mph", Kind::Speed, kMile / 3600},
};

struct Prefix
{
    const char* text;
    double factor;
    bool binary;
};

constexpr Prefix kPrefixes[] = {
    {"Y", 1e24, false},   {"Z", 1e21, false},   {"E", 1e18, false},   {"P", 1e15, false},   {"T", 1e12, false},
    {"G", 1e9, false},    {"M", 1e6, false},    {"k", 1e3, false},    {"h", 1e2, false},    {"da", 1e1, false},
    {"e", 1e1, false},    {"d", 1e-1, false},   {"c", 1e-2, false},   {"m", 1e-3, false},   {"u", 1e-6, false},
    {"n", 1e-9, false},   {"p", 1e-12, false},  {"f", 1e-15, false},  {"a", 1e-18, false},  {"z", 1e-21, false},
    {"y", 1e-24, false},  {"Yi", 0x1p80, true}, {"Zi", 0x1p70, true}, {"Ei", 0x1p60, true}, {"Pi", 0x1p50, true},
    {"Ti", 0x1p40, true}, {"Gi", 0x1p30, true}, {"Mi", 0x1p20, true}, {"ki", 0x1p10, true},
};

const Unit* findUnit(const QByteArray& name)
{
    for (const Unit& u : kUnits)
        if (name == u.name)
            return &u;
    return nullptr;
}

// A unit as written: its row and the factor of its prefix (raised to the
// unit's power). A name that is a unit itself is never read as a prefix
// and a unit ("Pa" is pascals, "mi" miles).
struct Written
{
    const Unit* unit;
    double factor;
};

std::optional<Written> readUnit(const QString& text)
{
    const QByteArray name = text.toUtf8();
    if (const Unit* u = findUnit(name))
        return Written{u, 1};
    for (const Prefix& p : kPrefixes) {
        const std::size_t n = std::strlen(p.text);
        if (std::size_t(name.size()) <= n || !name.startsWith(p.text))
            continue;
        const Unit* u = findUnit(name.mid(qsizetype(n)));
        if (u && (u->prefixes == DecimalAndBinary || (u->prefixes == Decimal && !p.binary)))
            return Written{u, std::pow(p.factor, u->power)};
    }
    return std::nullopt;
}

double toKelvin(const Unit& u, double factor, double x)
{
    const std::string_view n = u.name;
    if (n == "C" || n == "cel")
        return x + 273.15;
    if (n == "F" || n == "fah")
        return (x - 32) * 5 / 9 + 273.15;
    if (n == "Rank")
        return x * 5 / 9;
    if (n == "Reau")
        return x * 5 / 4 + 273.15;
    return x * factor;
}

double fromKelvin(const Unit& u, double factor, double k)
{
    const std::string_view n = u.name;
    if (n == "C" || n == "cel")
        return k - 273.15;
    if (n == "F" || n == "fah")
        return (k - 273.15) * 9 / 5 + 32;
    if (n == "Rank")
        return k * 9 / 5;
    if (n == "Reau")
        return (k - 273.15) * 4 / 5;
    return k / factor;
}

Operand fnConvert(ArgList& a, EvalContext&)
{
    const Value x = numberArg(a, 0);
    if (x.isError())
        return x;
    const Value from = textArg(a, 1);
    if (from.isError())
        return from;
    const Value to = textArg(a, 2);
    if (to.isError())
        return to;
    const auto f = readUnit(from.asText());
    const auto t = readUnit(to.asText());
    if (!f || !t || f->unit->kind != t->unit->kind)
        return errorResult(Error::NA);
    if (f->unit->kind == Kind::Temperature)
        return numberResult(fromKelvin(*t->unit, t->factor, toKelvin(*f->unit, f->factor, x.asNumber())));
    const double from1 = f->unit->size * f->factor, to1 = t->unit->size * t->factor;
    // The same unit both ways gives the number back exactly.
    if (from1 == to1)
        return x;
    return numberResult(x.asNumber() * from1 / to1);
}

const FunctionDescriptor kTable[] = {
    {"CONVERT", 3, 3, fnConvert},
};

} // namespace

std::span<const FunctionDescriptor> unitConversionFunctions() { return kTable; }

} // namespace sheet::fn
