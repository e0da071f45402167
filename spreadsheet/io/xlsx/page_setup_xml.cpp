// Writing and reading the page setup of a worksheet. Files hold one flag for
// printed headings where the sheet keeps one for rows and one for columns:
// either writes it, and reading it sets both.
#include "io/xlsx/page_setup_xml.h"

#include "io/xlsx/xml_output.h"

#include <cmath>

namespace sheet::xlsx {
namespace {

void appendAttribute(QByteArray& out, const char* name, double value)
{
    out += ' ';
    out += name;
    out += "=\"";
    appendNumber(out, value);
    out += '"';
}

void appendBreaks(QByteArray& out, const char* element, const std::set<int>& breaks, int max)
{
    if (breaks.empty())
        return;
    const QByteArray count = QByteArray::number(qsizetype(breaks.size()));
    out += '<';
    out += element;
    out += " count=\"" + count + "\" manualBreakCount=\"" + count + "\">";
    for (int b : breaks)
        out += "<brk id=\"" + QByteArray::number(b) + "\" max=\"" + QByteArray::number(max) + "\" man=\"1\"/>";
    out += "</";
    out += element;
    out += '>';
}

// Written also when both are empty, since a file without one prints the
// default footer.
void appendHeaderFooter(QByteArray& out, const Workbook& wb)
{
    out += "<headerFooter>";
    if (!wb.pageHeader().isEmpty()) {
        out += "<oddHeader>";
        appendEscaped(out, wb.pageHeader());
        out += "</oddHeader>";
    }
    if (!wb.pageFooter().isEmpty()) {
        out += "<oddFooter>";
        appendEscaped(out, wb.pageFooter());
        out += "</oddFooter>";
    }
    out += "</headerFooter>";
}

QString quotedSheetName(const QString& name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

void readBreaks(XmlInput& in, Sheet& sheet, bool rows)
{
    while (in.nextChild(2)) {
        if (in.name() != "brk" || !in.flag("man", true))
            continue;
        const qint64 id = in.integer("id").value_or(0);
        if (id > 0 && id < (rows ? kMaxRows : kMaxCols)) {
            if (rows)
                sheet.setRowBreak(int(id), true);
            else
                sheet.setColBreak(int(id), true);
        }
    }
}

void readPageSetupElement(XmlInput& in, PageSetup& p)
{
    // A file leaves the paper out when it is Letter, the format's default.
    const auto paper = in.integer("paperSize").value_or(kPaperLetter);
    if (paper > 0 && paper < 0x7fff)
        p.paperSize = std::int16_t(paper);
    if (const auto scale = in.integer("scale"))
        p.scale = int(std::clamp<qint64>(*scale, kMinPrintScale, kMaxPrintScale));
    if (const auto wide = in.integer("fitToWidth"))
        p.fitWide = int(std::clamp<qint64>(*wide, 0, kMaxFitPages));
    if (const auto tall = in.integer("fitToHeight"))
        p.fitTall = int(std::clamp<qint64>(*tall, 0, kMaxFitPages));
    if (in.hasAttribute("orientation"))
        p.landscape = in.rawAttribute("orientation") == "landscape";
}

void readMargins(XmlInput& in, PageSetup& p)
{
    const std::pair<const char*, double*> margins[] = {
        {"left", &p.leftMargin},     {"right", &p.rightMargin},   {"top", &p.topMargin},
        {"bottom", &p.bottomMargin}, {"header", &p.headerMargin}, {"footer", &p.footerMargin},
    };
    for (const auto& [name, field] : margins)
        if (const auto v = in.number(name))
            *field = *v;
}

} // namespace

void appendSheetProperties(QByteArray& out, const Sheet& sheet)
{
    if (sheet.pageSetup().fitToPages)
        out += "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr>";
}

void appendPrintSettings(QByteArray& out, const Workbook& wb, const Sheet& sheet)
{
    const PageSetup& p = sheet.pageSetup();
    const bool headings = p.printRowHeading || p.printColHeading;
    if (headings || p.printGridLines || p.centerHorizontally || p.centerVertically) {
        out += "<printOptions";
        if (p.centerHorizontally)
            out += " horizontalCentered=\"1\"";
        if (p.centerVertically)
            out += " verticalCentered=\"1\"";
        if (headings)
            out += " headings=\"1\"";
        if (p.printGridLines)
            out += " gridLines=\"1\"";
        out += "/>";
    }
    out += "<pageMargins";
    appendAttribute(out, "left", p.leftMargin);
    appendAttribute(out, "right", p.rightMargin);
    appendAttribute(out, "top", p.topMargin);
    appendAttribute(out, "bottom", p.bottomMargin);
    appendAttribute(out, "header", p.headerMargin);
    appendAttribute(out, "footer", p.footerMargin);
    out += "/><pageSetup paperSize=\"" + QByteArray::number(p.paperSize) + "\" scale=\"" + QByteArray::number(p.scale)
           + '"';
    if (p.fitToPages)
        out += " fitToWidth=\"" + QByteArray::number(p.fitWide) + "\" fitToHeight=\"" + QByteArray::number(p.fitTall)
               + '"';
    out += p.landscape ? " orientation=\"landscape\"/>" : " orientation=\"portrait\"/>";
    appendHeaderFooter(out, wb);
    appendBreaks(out, "rowBreaks", sheet.rowBreaks(), kMaxCols - 1);
    appendBreaks(out, "colBreaks", sheet.colBreaks(), kMaxRows - 1);
}

bool hasPrintAreas(const Workbook& wb)
{
    for (int i = 0; i < wb.sheetCount(); ++i)
        if (wb.sheet(i).pageSetup().printArea)
            return true;
    return false;
}

void appendPrintAreaNames(QByteArray& out, const Workbook& wb)
{
    for (int i = 0; i < wb.sheetCount(); ++i) {
        const auto& area = wb.sheet(i).pageSetup().printArea;
        if (!area)
            continue;
        out += "<definedName name=\"_xlnm.Print_Area\" localSheetId=\"" + QByteArray::number(i) + "\">";
        appendEscaped(out, quotedSheetName(wb.sheet(i).name()) + QLatin1Char('!') + printAreaText(*area));
        out += "</definedName>";
    }
}

bool readPageElement(XmlInput& in, Workbook& wb, int index)
{
    Sheet& sheet = wb.sheet(index);
    PageSetup p = sheet.pageSetup();
    const QByteArrayView name = in.name();
    if (name == "sheetPr") {
        while (in.nextChild(2))
            if (in.name() == "pageSetUpPr")
                p.fitToPages = in.flag("fitToPage");
    } else if (name == "printOptions") {
        p.printRowHeading = p.printColHeading = in.flag("headings");
        p.printGridLines = in.flag("gridLines");
        p.centerHorizontally = in.flag("horizontalCentered");
        p.centerVertically = in.flag("verticalCentered");
    } else if (name == "pageMargins") {
        readMargins(in, p);
    } else if (name == "pageSetup") {
        readPageSetupElement(in, p);
    } else if (name == "headerFooter") {
        wb.setPageHeader({});
        wb.setPageFooter({});
        while (in.nextChild(2)) {
            if (in.name() == "oddHeader")
                wb.setPageHeader(in.text());
            else if (in.name() == "oddFooter")
                wb.setPageFooter(in.text());
        }
    } else if (name == "rowBreaks" || name == "colBreaks") {
        readBreaks(in, sheet, name == "rowBreaks");
    } else {
        return false;
    }
    sheet.setPageSetup(p);
    return true;
}

bool applyPrintArea(Workbook& wb, int index, const QString& formula)
{
    if (formula.contains(QLatin1Char(',')))
        return false;
    QString sheetName;
    const auto area = parsePrintArea(formula, &sheetName);
    if (!area || (!sheetName.isEmpty() && sheetName.compare(wb.sheet(index).name(), Qt::CaseInsensitive) != 0))
        return false;
    PageSetup p = wb.sheet(index).pageSetup();
    p.printArea = *area;
    wb.sheet(index).setPageSetup(p);
    return true;
}

} // namespace sheet::xlsx
