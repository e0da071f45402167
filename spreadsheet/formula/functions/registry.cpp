// builtinFunctions() and findFunction(): the category tables joined into one
// list, and a case-insensitive index over it built on first use.
#include "formula/function_registry.h"
#include "formula/functions/categories.h"

#include <QHash>
#include <QString>
#include <vector>

namespace sheet {

namespace {

struct Registry
{
    std::vector<FunctionDescriptor> all;
    QHash<QString, const FunctionDescriptor*> byName;

    Registry()
    {
        const std::span<const FunctionDescriptor> tables[] = {fn::mathFunctions(),
                                                              fn::mathAggregateFunctions(),
                                                              fn::numberConversionFunctions(),
                                                              fn::logicFunctions(),
                                                              fn::statisticsFunctions(),
                                                              fn::statisticsCountingFunctions(),
                                                              fn::statisticsDistributionFunctions(),
                                                              fn::statisticsRegressionFunctions(),
                                                              fn::textFunctions(),
                                                              fn::textCodeFunctions(),
                                                              fn::textSplitFunctions(),
                                                              fn::lookupFunctions(),
                                                              fn::referenceFunctions(),
                                                              fn::arrayFunctions(),
                                                              fn::dateTimeFunctions(),
                                                              fn::dateCountingFunctions(),
                                                              fn::financialFunctions(),
                                                              fn::financialFlowFunctions(),
                                                              fn::informationFunctions()};
        for (auto table : tables)
            all.insert(all.end(), table.begin(), table.end());
        byName.reserve(qsizetype(all.size()));
        for (const FunctionDescriptor& d : all)
            byName.insert(QString::fromLatin1(d.name), &d);
    }
};

const Registry& registry()
{
    static const Registry r;
    return r;
}

} // namespace

std::span<const FunctionDescriptor> builtinFunctions() { return registry().all; }

const FunctionDescriptor* findFunction(QStringView name)
{
    // Workbooks written by newer spreadsheets mark later functions with
    // these prefixes ("_xlfn.XLOOKUP"); the function is the same.
    for (QStringView prefix : {QStringView(u"_xlfn."), QStringView(u"_xlws.")})
        if (name.startsWith(prefix, Qt::CaseInsensitive))
            name = name.mid(prefix.size());
    // Names are short; anything long is not one of ours.
    if (name.isEmpty() || name.size() > 64)
        return nullptr;
    return registry().byName.value(name.toString().toUpper(), nullptr);
}

} // namespace sheet
