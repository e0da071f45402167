// Names for the rows of table-driven tests. GoogleTest numbers the rows and
// ctest would otherwise show a row's raw bytes; these turn a row's own text
// into a name of letters, digits and underscores, led by its row number so
// that two rows with the same text stay apart.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>

namespace velmora::test {

inline std::string caseName(std::size_t index, std::string_view text)
{
    std::string name = std::to_string(index) + '_';
    for (const char c : text) {
        if (name.size() >= 48)
            break;
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
        else if (name.back() != '_')
            name += '_';
    }
    while (name.back() == '_')
        name.pop_back();
    return name;
}

// For rows GoogleTest can print: the printed value.
struct PrintedName
{
    template <class P>
    std::string operator()(const ::testing::TestParamInfo<P>& info) const
    {
        return caseName(info.index, ::testing::PrintToString(info.param));
    }
};

} // namespace velmora::test
