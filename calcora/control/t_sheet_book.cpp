// TSheetBook's calls: each builds the argument list in declaration order,
// invokes, and copies by-reference places back into the caller's variables.
#include "calcora/control/t_sheet_book.h"

#include <QObject>

using sheet::dispatch::Arg;
using sheet::dispatch::DispatchError;
using sheet::dispatch::ErrorCode;
using sheet::dispatch::InvokeKind;
using sheet::dispatch::Variant;

namespace tsheetbook {

Variant toVariant(bool v) { return Variant::wordBool(v); }
Variant toVariant(std::int16_t v) { return Variant::int16(v); }
Variant toVariant(std::int32_t v) { return Variant::int32(v); }
Variant toVariant(double v) { return Variant::real(v); }
Variant toVariant(const QString& v) { return Variant::string(v); }
Variant toVariant(TColor v) { return Variant::color(v); }

namespace {

template <typename T>
T orMismatch(const std::optional<T>& v, const Variant& from, sheet::dispatch::DispId id, const char* wanted)
{
    if (v)
        return *v;
    const sheet::dispatch::Member* m = sheet::dispatch::findMember(id);
    const QString name = m ? m->displayName() : QStringLiteral("DISPID %1").arg(id);
    throw DispatchError(ErrorCode::TypeMismatch, QStringLiteral("Type mismatch: %1 answered %2 where %3 was expected")
                                                     .arg(name, from.debugText(), QLatin1String(wanted)));
}

} // namespace

template <>
bool fromVariant<bool>(const Variant& v, sheet::dispatch::DispId id)
{
    return orMismatch(v.toBool(), v, id, "a WordBool");
}
template <>
std::int16_t fromVariant<std::int16_t>(const Variant& v, sheet::dispatch::DispId id)
{
    return orMismatch(v.toInt16(), v, id, "a 16-bit integer");
}
template <>
std::int32_t fromVariant<std::int32_t>(const Variant& v, sheet::dispatch::DispId id)
{
    return orMismatch(v.toInt32(), v, id, "a 32-bit integer");
}
template <>
double fromVariant<double>(const Variant& v, sheet::dispatch::DispId id)
{
    return orMismatch(v.toDouble(), v, id, "a Double");
}
template <>
QString fromVariant<QString>(const Variant& v, sheet::dispatch::DispId id)
{
    return orMismatch(v.toString(), v, id, "a wide string");
}
template <>
TColor fromVariant<TColor>(const Variant& v, sheet::dispatch::DispId id)
{
    return orMismatch(v.toColor(), v, id, "a colour");
}
template <>
float fromVariant<float>(const Variant& v, sheet::dispatch::DispId id)
{
    return orMismatch(v.toFloat(), v, id, "a Single");
}

} // namespace tsheetbook

using tsheetbook::fromVariant;
using tsheetbook::toVariant;

namespace {

template <typename T>
Arg ref(const T& v)
{
    return Arg::ref(toVariant(v));
}

template <typename T>
Arg in(const T& v)
{
    return Arg::in(toVariant(v));
}

} // namespace

TSheetBook::TSheetBook(sheet::dispatch::Component& control) : control_(control) { control_.setEventSink(this); }

TSheetBook::~TSheetBook() { control_.setEventSink(nullptr); }

std::uintptr_t TSheetBook::Handle() { return reinterpret_cast<std::uintptr_t>(control_.object()); }

void TSheetBook::fire(DispId event)
{
    const auto& handler = event == sheet::dispatch::event::OnSelChange  ? OnSelChange
                          : event == sheet::dispatch::event::OnModified ? OnModified
                                                                        : std::function<void()>();
    if (handler)
        handler();
}

Variant TSheetBook::get(DispId id, std::vector<Arg> index)
{
    return control_.invoke(id, InvokeKind::PropertyGet, index);
}

void TSheetBook::put(DispId id, Variant value, std::vector<Arg> index)
{
    index.push_back(Arg::in(std::move(value)));
    control_.invoke(id, InvokeKind::PropertyPut, index);
}

Variant TSheetBook::call(DispId id, std::vector<Arg>& args) { return control_.invoke(id, InvokeKind::Method, args); }

Variant TSheetBook::call(DispId id)
{
    std::vector<Arg> none;
    return call(id, none);
}

std::int16_t TSheetBook::ColWidthAt(std::int32_t col)
{
    return fromVariant<std::int16_t>(get(did::ColWidthAt, {in(col)}), did::ColWidthAt);
}

std::int16_t TSheetBook::RowHeightAt(std::int32_t row)
{
    return fromVariant<std::int16_t>(get(did::RowHeightAt, {in(row)}), did::RowHeightAt);
}

bool TSheetBook::HiddenColumn(std::int32_t col)
{
    return fromVariant<bool>(get(did::HiddenColumn, {in(col)}), did::HiddenColumn);
}

void TSheetBook::HiddenColumn(std::int32_t col, bool hidden) { put(did::HiddenColumn, toVariant(hidden), {in(col)}); }

bool TSheetBook::HiddenRow(std::int32_t row)
{
    return fromVariant<bool>(get(did::HiddenRow, {in(row)}), did::HiddenRow);
}

void TSheetBook::HiddenRow(std::int32_t row, bool hidden) { put(did::HiddenRow, toVariant(hidden), {in(row)}); }

void TSheetBook::GetCellAlignment(std::int16_t& horizontal, bool& wrapText, std::int16_t& vertical,
                                  std::int16_t& orientation)
{
    std::vector<Arg> a{ref(horizontal), ref(wrapText), ref(vertical), ref(orientation)};
    call(did::GetCellAlignment, a);
    horizontal = fromVariant<std::int16_t>(a[0].value, did::GetCellAlignment);
    wrapText = fromVariant<bool>(a[1].value, did::GetCellAlignment);
    vertical = fromVariant<std::int16_t>(a[2].value, did::GetCellAlignment);
    orientation = fromVariant<std::int16_t>(a[3].value, did::GetCellAlignment);
}

void TSheetBook::SetCellAlignment(std::int16_t horizontal, bool wrapText, std::int16_t vertical,
                                  std::int16_t orientation)
{
    std::vector<Arg> a{in(horizontal), in(wrapText), in(vertical), in(orientation)};
    call(did::SetCellAlignment, a);
}

void TSheetBook::GetCellFont(QString& name, std::int16_t& size, bool& bold, bool& italic, bool& underline,
                             bool& strikeout, std::int32_t& color, bool& outline, bool& shadow)
{
    std::vector<Arg> a{ref(name),      ref(size),  ref(bold),    ref(italic), ref(underline),
                       ref(strikeout), ref(color), ref(outline), ref(shadow)};
    call(did::GetCellFont, a);
    const DispId id = did::GetCellFont;
    name = fromVariant<QString>(a[0].value, id);
    size = fromVariant<std::int16_t>(a[1].value, id);
    bold = fromVariant<bool>(a[2].value, id);
    italic = fromVariant<bool>(a[3].value, id);
    underline = fromVariant<bool>(a[4].value, id);
    strikeout = fromVariant<bool>(a[5].value, id);
    color = fromVariant<std::int32_t>(a[6].value, id);
    outline = fromVariant<bool>(a[7].value, id);
    shadow = fromVariant<bool>(a[8].value, id);
}

void TSheetBook::SetCellFont(const QString& name, std::int16_t size, bool bold, bool italic, bool underline,
                             bool strikeout, std::int32_t color, bool outline, bool shadow)
{
    std::vector<Arg> a{in(name),      in(size),  in(bold),    in(italic), in(underline),
                       in(strikeout), in(color), in(outline), in(shadow)};
    call(did::SetCellFont, a);
}

void TSheetBook::GetCellPattern(std::int16_t& pattern, std::int32_t& foreColor, std::int32_t& backColor)
{
    std::vector<Arg> a{ref(pattern), ref(foreColor), ref(backColor)};
    call(did::GetCellPattern, a);
    pattern = fromVariant<std::int16_t>(a[0].value, did::GetCellPattern);
    foreColor = fromVariant<std::int32_t>(a[1].value, did::GetCellPattern);
    backColor = fromVariant<std::int32_t>(a[2].value, did::GetCellPattern);
}

void TSheetBook::SetCellPattern(std::int16_t pattern, std::int32_t foreColor, std::int32_t backColor)
{
    std::vector<Arg> a{in(pattern), in(foreColor), in(backColor)};
    call(did::SetCellPattern, a);
}

void TSheetBook::InsertColBreak(std::int32_t col)
{
    std::vector<Arg> a{in(col)};
    call(did::InsertColBreak, a);
}

void TSheetBook::InsertRowBreak(std::int32_t row)
{
    std::vector<Arg> a{in(row)};
    call(did::InsertRowBreak, a);
}

void TSheetBook::RemoveColBreak(std::int32_t col)
{
    std::vector<Arg> a{in(col)};
    call(did::RemoveColBreak, a);
}

void TSheetBook::RemoveRowBreak(std::int32_t row)
{
    std::vector<Arg> a{in(row)};
    call(did::RemoveRowBreak, a);
}

void TSheetBook::DeleteCells(std::int16_t shift)
{
    std::vector<Arg> a{in(shift)};
    call(did::DeleteCells, a);
}

void TSheetBook::InsertCells(std::int16_t shift)
{
    std::vector<Arg> a{in(shift)};
    call(did::InsertCells, a);
}

void TSheetBook::InsertSheets(std::int32_t at, std::int32_t count)
{
    std::vector<Arg> a{in(at), in(count)};
    call(did::InsertSheets, a);
}

void TSheetBook::ClearSelection(std::int16_t kind)
{
    std::vector<Arg> a{in(kind)};
    call(did::ClearSelection, a);
}

void TSheetBook::PrintBook(bool showDialog)
{
    std::vector<Arg> a{in(showDialog)};
    call(did::PrintBook, a);
}

void TSheetBook::RenderToDC(std::uintptr_t dc, std::int32_t left, std::int32_t top, std::int32_t width,
                            std::int32_t height, std::int32_t firstRow, std::int32_t firstCol, std::int32_t& rowCount,
                            std::int32_t& colCount, std::int32_t arg10, std::int32_t arg11, std::int32_t arg12,
                            std::int32_t arg13)
{
    std::vector<Arg> a{Arg::in(Variant::handle(dc)),
                       in(left),
                       in(top),
                       in(width),
                       in(height),
                       in(firstRow),
                       in(firstCol),
                       ref(rowCount),
                       ref(colCount),
                       in(arg10),
                       in(arg11),
                       in(arg12),
                       in(arg13)};
    call(did::RenderToDC, a);
    rowCount = fromVariant<std::int32_t>(a[7].value, did::RenderToDC);
    colCount = fromVariant<std::int32_t>(a[8].value, did::RenderToDC);
}

void TSheetBook::AddChartObject(std::int16_t type, float x1, float y1, float x2, float y2, std::int32_t& objectId)
{
    std::vector<Arg> a{in(type),
                       Arg::in(Variant::float32(x1)),
                       Arg::in(Variant::float32(y1)),
                       Arg::in(Variant::float32(x2)),
                       Arg::in(Variant::float32(y2)),
                       ref(objectId)};
    call(did::AddChartObject, a);
    objectId = fromVariant<std::int32_t>(a[5].value, did::AddChartObject);
}

void TSheetBook::GetActiveCell(std::int32_t& row, std::int32_t& col)
{
    std::vector<Arg> a{ref(row), ref(col)};
    call(did::GetActiveCell, a);
    row = fromVariant<std::int32_t>(a[0].value, did::GetActiveCell);
    col = fromVariant<std::int32_t>(a[1].value, did::GetActiveCell);
}

void TSheetBook::SetActiveCell(std::int32_t row, std::int32_t col)
{
    std::vector<Arg> a{in(row), in(col)};
    call(did::SetActiveCell, a);
}

void TSheetBook::GetSelectionRange(std::int16_t index, std::int32_t& firstRow, std::int32_t& firstCol,
                                   std::int32_t& lastRow, std::int32_t& lastCol)
{
    std::vector<Arg> a{in(index), ref(firstRow), ref(firstCol), ref(lastRow), ref(lastCol)};
    call(did::GetSelectionRange, a);
    firstRow = fromVariant<std::int32_t>(a[1].value, did::GetSelectionRange);
    firstCol = fromVariant<std::int32_t>(a[2].value, did::GetSelectionRange);
    lastRow = fromVariant<std::int32_t>(a[3].value, did::GetSelectionRange);
    lastCol = fromVariant<std::int32_t>(a[4].value, did::GetSelectionRange);
}

QString TSheetBook::CellRefText(std::int32_t row, std::int32_t col, bool absolute)
{
    std::vector<Arg> a{in(row), in(col), in(absolute)};
    return fromVariant<QString>(call(did::CellRefText, a), did::CellRefText);
}

void TSheetBook::ShowOpenDialog(const QString& title, std::uintptr_t window, QString& path)
{
    std::vector<Arg> a{in(title), Arg::in(Variant::handle(window)), ref(path)};
    call(did::ShowOpenDialog, a);
    path = fromVariant<QString>(a[2].value, did::ShowOpenDialog);
}

void TSheetBook::ReadWorkbook(const QString& path, std::int16_t& fileType)
{
    std::vector<Arg> a{in(path), ref(fileType)};
    call(did::ReadWorkbook, a);
    fileType = fromVariant<std::int16_t>(a[1].value, did::ReadWorkbook);
}

void TSheetBook::ShowSaveAsDialog(const QString& title, QString& path, std::int16_t& fileType)
{
    std::vector<Arg> a{in(title), ref(path), ref(fileType)};
    call(did::ShowSaveAsDialog, a);
    path = fromVariant<QString>(a[1].value, did::ShowSaveAsDialog);
    fileType = fromVariant<std::int16_t>(a[2].value, did::ShowSaveAsDialog);
}

void TSheetBook::WriteWorkbook(const QString& path, std::int16_t fileType)
{
    std::vector<Arg> a{in(path), in(fileType)};
    call(did::WriteWorkbook, a);
}

void TSheetBook::ConnectDatabase(QString& connection, bool prompt, std::int16_t& result)
{
    std::vector<Arg> a{ref(connection), in(prompt), ref(result)};
    call(did::ConnectDatabase, a);
    connection = fromVariant<QString>(a[0].value, did::ConnectDatabase);
    result = fromVariant<std::int16_t>(a[2].value, did::ConnectDatabase);
}

void TSheetBook::RunDatabaseQuery(QString& query, std::int32_t row, std::int32_t col, bool arg4, bool& arg5, bool& arg6,
                                  bool& arg7, bool& arg8, std::int16_t& result)
{
    std::vector<Arg> a{ref(query), in(row), in(col), in(arg4), ref(arg5), ref(arg6), ref(arg7), ref(arg8), ref(result)};
    call(did::RunDatabaseQuery, a);
    const DispId id = did::RunDatabaseQuery;
    query = fromVariant<QString>(a[0].value, id);
    arg5 = fromVariant<bool>(a[4].value, id);
    arg6 = fromVariant<bool>(a[5].value, id);
    arg7 = fromVariant<bool>(a[6].value, id);
    arg8 = fromVariant<bool>(a[7].value, id);
    result = fromVariant<std::int16_t>(a[8].value, id);
}
