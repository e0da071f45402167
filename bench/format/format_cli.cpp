// Formats lines of "value<TAB>code" from standard input and prints the text
// of each (or "####" when the value cannot be shown), for side_by_side.py.
#include "model/number_format.h"

#include <QString>
#include <cstdio>
#include <iostream>
#include <string>

int main()
{
    std::string line;
    while (std::getline(std::cin, line)) {
        const QString text = QString::fromStdString(line);
        const qsizetype tab = text.indexOf(u'\t');
        if (tab < 0)
            continue;
        bool ok = false;
        const double value = text.left(tab).toDouble(&ok);
        const sheet::NumberFormat format(QStringView(text).mid(tab + 1));
        const sheet::FormattedValue out = ok ? format.format(value) : format.formatText(text.left(tab));
        std::cout << (out.overflow ? std::string("####") : out.text.toStdString()) << '\n';
    }
    return 0;
}
