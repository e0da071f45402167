// Information functions.
#include "fake_sheet.h"

using namespace sheet;
using namespace sheet::testing;

namespace {

TEST(InformationFunctions, KindsOfValues)
{
    FakeSheet s;
    s.setColumn("A1", {num(1), txt(""), boo(true), err(Error::NA), err(Error::Div0), Value(), txt("3")});
    runCases(s, {
                    {"ISBLANK", {ref("A6")}, boo(true)},
                    {"ISBLANK", {ref("A2")}, boo(false)}, // an empty text is not blank
                    {"ISNUMBER", {ref("A1")}, boo(true)},
                    {"ISNUMBER", {ref("A7")}, boo(false)}, // no conversion
                    {"ISTEXT", {ref("A2")}, boo(true)},
                    {"ISNONTEXT", {ref("A6")}, boo(true)},
                    {"ISLOGICAL", {ref("A3")}, boo(true)},
                    {"ISERROR", {ref("A4")}, boo(true)},
                    {"ISERR", {ref("A4")}, boo(false)},
                    {"ISERR", {ref("A5")}, boo(true)},
                    {"ISNA", {ref("A4")}, boo(true)},
                    {"ISNA", {ref("A5")}, boo(false)},
                    {"ISERROR", {ref("A1")}, boo(false)},
                    {"ISEVEN", {-2.5}, boo(true)},
                    {"ISODD", {ref("A7")}, boo(true)},
                    {"ISEVEN", {ref("A6")}, boo(true)},
                    {"ISODD", {"x"}, err(Error::Value)},
                    {"ISEVEN", {true}, err(Error::Value)},
                    {"ISEVEN", {Error::Ref}, err(Error::Ref)},
                    {"ISREF", {ref("A1:B2")}, boo(true)},
                    {"ISREF", {1}, boo(false)},
                    {"NA", {}, err(Error::NA)},
                    {"N", {ref("A1")}, num(1)},
                    {"N", {ref("A3")}, num(1)},
                    {"N", {ref("A7")}, num(0)},
                    {"N", {ref("A4")}, err(Error::NA)},
                    {"TYPE", {ref("A1")}, num(1)},
                    {"TYPE", {ref("A2")}, num(2)},
                    {"TYPE", {ref("A3")}, num(4)},
                    {"TYPE", {ref("A4")}, num(16)},
                    {"TYPE", {ref("A1:A3")}, num(64)},
                    {"TYPE", {array(1, 2, {num(1), num(2)})}, num(64)},
                    {"ERROR.TYPE", {Error::Null}, num(1)},
                    {"ERROR.TYPE", {Error::Div0}, num(2)},
                    {"ERROR.TYPE", {Error::NA}, num(7)},
                    {"ERROR.TYPE", {5}, err(Error::NA)},
                });
}

} // namespace
