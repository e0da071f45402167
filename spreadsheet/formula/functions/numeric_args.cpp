// Reading numeric arguments in one step (see numeric_args.h).
#include "formula/functions/numeric_args.h"

#include <cmath>

namespace sheet::fn {

std::optional<Value> readNumbers(ArgList& a, std::size_t count, const double* defaults, double* out)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!hasArg(a, i) && !std::isnan(defaults[i])) {
            out[i] = defaults[i];
            continue;
        }
        const Value v = numberArg(a, i);
        if (v.isError())
            return v;
        out[i] = v.asNumber();
    }
    return std::nullopt;
}

} // namespace sheet::fn
