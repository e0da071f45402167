// How formulas compare texts: in the order of a locale's collation, as
// other spreadsheets sort them ("é" between "e" and "f", not after "z"),
// with case ignored. Texts equal but for case compare equal; texts that
// the collation finds equal otherwise ("a" and "a" with an invisible
// control character) are ordered by their case-folded code units, so the
// order is total and the same on every run. The comparison operators,
// lookups, criteria, SORT and UNIQUE all compare texts through here.
//
// ASCII texts, nearly all of what workbooks hold, are compared with a
// table of the collation's own weights per character instead of the
// collator. The table gives the collator's answer only where no ASCII
// letters contract (Danish sorts "aa" as "å", Czech "ch" after "h"); a
// check against the collator when the locale is set decides whether it is
// used.
#pragma once

#include <QLocale>
#include <QStringView>

namespace sheet {

// <0, 0 or >0.
int compareTexts(QStringView a, QStringView b);
// compareTexts(a, b) == 0 without the collation: texts equal but for case
// (case folding keeps a text's length).
inline bool equalTexts(QStringView a, QStringView b)
{
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// The locale texts are collated in: the user's collation locale (LC_COLLATE
// where that is set apart from the rest), or English (United States) when
// that is the C locale (which has no collation of its own), so that the
// order is the same on every machine that has no locale set.
QLocale collationLocale();
// Sets it for every later comparison (tests, or a host that knows better);
// not while formulas are being computed.
void setCollationLocale(const QLocale& locale);

} // namespace sheet
