// Validation rules in xlsx (validation_xml.h). The file's showDropDown set
// hides the drop-down, the reverse of what its name says; the limits and
// lists are formula texts as the cells' formulas are.
#include "io/xlsx/validation_xml.h"

#include "io/xlsx/xml_output.h"

#include <QStringList>

namespace sheet::xlsx {
namespace {

const char* const kKinds[] = {"none", "whole", "decimal", "list", "date", "time", "textLength", "custom"};
const char* const kOperators[] = {"between",  "notBetween",         "equal",          "notEqual", "greaterThan",
                                  "lessThan", "greaterThanOrEqual", "lessThanOrEqual"};
const char* const kAlerts[] = {"stop", "warning", "information"};

template <std::size_t N>
int indexOf(const char* const (&names)[N], QByteArrayView value, int fallback)
{
    for (std::size_t i = 0; i < N; ++i)
        if (value == names[i])
            return int(i);
    return fallback;
}

void attribute(QByteArray& out, const char* name, const QString& value)
{
    if (value.isEmpty())
        return;
    out += ' ';
    out += name;
    out += "=\"";
    appendEscaped(out, value);
    out += '"';
}

std::optional<RangeAddress> rangeOf(QStringView text, int sheet)
{
    const qsizetype colon = text.indexOf(u':');
    const auto a = parseCellName(colon < 0 ? text : text.first(colon));
    const auto b = colon < 0 ? a : parseCellName(text.sliced(colon + 1));
    if (!a || !b)
        return std::nullopt;
    return RangeAddress::normalised(sheet, a->row, a->col, b->row, b->col);
}

} // namespace

void appendValidations(QByteArray& out, const Sheet& sheet)
{
    const auto& list = sheet.validations();
    if (list.empty())
        return;
    out += "<dataValidations count=\"" + QByteArray::number(qsizetype(list.size())) + "\">";
    for (const Validation& v : list) {
        const ValidationRule& r = v.rule;
        out += "<dataValidation type=\"";
        out += kKinds[int(r.kind)];
        out += '"';
        if (r.op != ValidationRule::Operator::Between)
            out += QByteArray(" operator=\"") + kOperators[int(r.op)] + '"';
        if (r.alert != ValidationRule::Alert::Stop)
            out += QByteArray(" errorStyle=\"") + kAlerts[int(r.alert)] + '"';
        if (r.allowBlank)
            out += " allowBlank=\"1\"";
        if (!r.dropDown)
            out += " showDropDown=\"1\"";
        if (r.showInput)
            out += " showInputMessage=\"1\"";
        if (r.showError)
            out += " showErrorMessage=\"1\"";
        attribute(out, "errorTitle", r.errorTitle);
        attribute(out, "error", r.errorMessage);
        attribute(out, "promptTitle", r.inputTitle);
        attribute(out, "prompt", r.inputMessage);
        QStringList refs;
        for (const RangeAddress& range : v.ranges)
            refs << rangeName(range);
        attribute(out, "sqref", refs.join(u' '));
        out += '>';
        for (const auto& [name, text] : {std::pair{"formula1", &r.formula1}, std::pair{"formula2", &r.formula2}}) {
            if (text->isEmpty())
                continue;
            out += QByteArray("<") + name + '>';
            appendEscaped(out, formulaForFile(*text));
            out += QByteArray("</") + name + '>';
        }
        out += "</dataValidation>";
    }
    out += "</dataValidations>";
}

void readValidations(ReadContext& c, XmlInput& in, int depth, int sheet)
{
    while (in.nextChild(depth)) {
        if (in.name() != "dataValidation")
            continue;
        ValidationRule r;
        r.kind = ValidationRule::Kind(indexOf(kKinds, in.rawAttribute("type"), 0));
        r.op = ValidationRule::Operator(indexOf(kOperators, in.rawAttribute("operator"), 0));
        r.alert = ValidationRule::Alert(indexOf(kAlerts, in.rawAttribute("errorStyle"), 0));
        r.allowBlank = in.flag("allowBlank");
        r.dropDown = !in.flag("showDropDown");
        r.showInput = in.flag("showInputMessage");
        r.showError = in.flag("showErrorMessage");
        r.errorTitle = in.attribute("errorTitle");
        r.errorMessage = in.attribute("error");
        r.inputTitle = in.attribute("promptTitle");
        r.inputMessage = in.attribute("prompt");
        std::vector<RangeAddress> ranges;
        bool unread = false;
        const QString sqref = in.attribute("sqref");
        for (QStringView ref : QStringView(sqref).split(u' ', Qt::SkipEmptyParts)) {
            if (const auto range = rangeOf(ref, sheet); range && ranges.size() < 4096)
                ranges.push_back(*range);
            else
                unread = true;
        }
        while (in.nextChild(depth + 1)) {
            c.within(c.budget.formula());
            if (in.name() == "formula1")
                r.formula1 = formulaFromFile(in.text());
            else if (in.name() == "formula2")
                r.formula2 = formulaFromFile(in.text());
        }
        if (unread)
            c.leftOut(QStringLiteral("validation rules of cells it does not name"));
        if (!ranges.empty())
            c.workbook.setValidation(sheet, ranges, r);
    }
}

} // namespace sheet::xlsx
