// Formatting values for the text functions with parsed number formats. A
// column of TEXT formulas mostly repeats one code, so the parsed formats
// of the last codes are kept, one set per thread.
#include "formula/functions/text_format.h"

#include <QHash>
#include <unordered_map>

namespace sheet::fn {

namespace {

const NumberFormat& parsed(QStringView code, int maxDecimals)
{
    struct Key
    {
        QString code;
        int maxDecimals;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash
    {
        std::size_t operator()(const Key& k) const { return qHash(k.code, std::size_t(k.maxDecimals)); }
    };
    thread_local std::unordered_map<Key, NumberFormat, KeyHash> cache;
    constexpr std::size_t kKept = 64;
    Key key{code.toString(), maxDecimals};
    if (const auto it = cache.find(key); it != cache.end())
        return it->second;
    if (cache.size() >= kKept)
        cache.clear();
    NumberFormat f(code, maxDecimals);
    return cache.emplace(std::move(key), std::move(f)).first->second;
}

} // namespace

std::optional<QString> formatWithCode(const Value& value, QStringView code, int maxDecimals)
{
    const NumberFormat& format = parsed(code, maxDecimals);
    if (!format.isValid())
        return std::nullopt;
    if (value.isText())
        return format.formatText(value.asText()).text;
    const double x = value.isNumber() ? value.asNumber() : (value.isBoolean() ? double(value.asBoolean()) : 0);
    FormattedValue shown = format.format(x);
    if (shown.overflow)
        return std::nullopt;
    return std::move(shown.text);
}

} // namespace sheet::fn
