// TSheetBook: the typed face of the spreadsheet control that Calcora One's
// handlers call (FBook1->ReadWorkbook(path, type), FBook1->Modified = false).
// Every property and operation turns into one late-bound invoke with the
// argument kinds the control declares; by-reference results flow back into
// the caller's variables; a failing call throws the control's DispatchError.
// The two events the program handles arrive as OnSelChange and OnModified.
#pragma once

#include "dispatch/component.h"
#include "dispatch/dispatch_error.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <vector>

using TColor = sheet::dispatch::Color;
// The control's DISPIDs by name, as the program's tests check calls by them.
namespace did = sheet::dispatch::id;

class TSheetBook;

// A property of the control read and written like a field:
// bool m = FBook1->Modified; FBook1->Modified = false;
template <typename T>
class TSheetProperty
{
public:
    TSheetProperty(TSheetBook* owner, sheet::dispatch::DispId id) : owner_(owner), id_(id) {}
    TSheetProperty(const TSheetProperty&) = delete;
    operator T() const;
    TSheetProperty& operator=(const T& value);
    TSheetProperty& operator=(const TSheetProperty& other) { return *this = T(other); }

private:
    TSheetBook* owner_;
    sheet::dispatch::DispId id_;
};

class TSheetBook : private sheet::dispatch::EventSink
{
public:
    using DispId = sheet::dispatch::DispId;

    // The binding does not own the control; it attaches itself as the
    // control's event sink until it is destroyed.
    explicit TSheetBook(sheet::dispatch::Component& control);
    ~TSheetBook() override;
    TSheetBook(const TSheetBook&) = delete;
    TSheetBook& operator=(const TSheetBook&) = delete;

    sheet::dispatch::Component& control() { return control_; }
    // The control's window as a handle, for operations that take one.
    std::uintptr_t Handle();

    std::function<void()> OnSelChange;
    std::function<void()> OnModified;

    // Properties.
    TSheetProperty<TColor> BackColor{this, did::BackColor};
    TSheetProperty<QString> Formula{this, did::Formula};
    TSheetProperty<bool> ShowGridLines{this, did::ShowGridLines};
    TSheetProperty<bool> ShowRowHeading{this, did::ShowRowHeading};
    TSheetProperty<bool> PrintRowHeading{this, did::PrintRowHeading};
    TSheetProperty<double> PrintLeftMargin{this, did::PrintLeftMargin};
    TSheetProperty<double> PrintTopMargin{this, did::PrintTopMargin};
    TSheetProperty<double> PrintRightMargin{this, did::PrintRightMargin};
    TSheetProperty<double> PrintBottomMargin{this, did::PrintBottomMargin};
    TSheetProperty<QString> PrintArea{this, did::PrintArea};
    TSheetProperty<QString> TableName{this, did::TableName};
    TSheetProperty<bool> ShowColHeading{this, did::ShowColHeading};
    TSheetProperty<bool> PrintColHeading{this, did::PrintColHeading};
    TSheetProperty<bool> EnableProtection{this, did::EnableProtection};
    TSheetProperty<bool> AllowObjSelections{this, did::AllowObjSelections};
    TSheetProperty<bool> PrintLandscape{this, did::PrintLandscape};
    TSheetProperty<std::int16_t> HdrHeight{this, did::HdrHeight};
    TSheetProperty<std::int16_t> HdrWidth{this, did::HdrWidth};
    TSheetProperty<std::int32_t> LastRow{this, did::LastRow};
    TSheetProperty<std::int16_t> Mode{this, did::Mode};
    TSheetProperty<std::int16_t> PolyEditMode{this, did::PolyEditMode};
    TSheetProperty<std::int16_t> ViewScale{this, did::ViewScale};
    TSheetProperty<bool> ShowFormulas{this, did::ShowFormulas};
    TSheetProperty<bool> Modified{this, did::Modified};
    TSheetProperty<std::int32_t> PrintDevMode{this, did::PrintDevMode};
    TSheetProperty<std::int32_t> NumSheets{this, did::NumSheets};
    TSheetProperty<std::int32_t> Sheet{this, did::Sheet};
    TSheetProperty<std::int16_t> ColWidthUnits{this, did::ColWidthUnits};
    TSheetProperty<bool> ShowTypeMarkers{this, did::ShowTypeMarkers};
    TSheetProperty<std::int16_t> ShowTabs{this, did::ShowTabs};
    TSheetProperty<bool> ShowEditBar{this, did::ShowEditBar};

    // Indexed properties.
    std::int16_t ColWidthAt(std::int32_t col);
    std::int16_t RowHeightAt(std::int32_t row);
    bool HiddenColumn(std::int32_t col);
    void HiddenColumn(std::int32_t col, bool hidden);
    bool HiddenRow(std::int32_t row);
    void HiddenRow(std::int32_t row, bool hidden);

    // Operations without arguments.
    void PasteValuesOnly() { call(did::PasteValuesOnly); }
    void InsertPageBreak() { call(did::InsertPageBreak); }
    void ShowRecalcDialog() { call(did::ShowRecalcDialog); }
    void ShowColWidthDialog() { call(did::ShowColWidthDialog); }
    void ShowDefinedNameDialog() { call(did::ShowDefinedNameDialog); }
    void CopyToClipboard() { call(did::CopyToClipboard); }
    void CutToClipboard() { call(did::CutToClipboard); }
    void PasteFromClipboard() { call(did::PasteFromClipboard); }
    void ShowPageSetupDialog() { call(did::ShowPageSetupDialog); }
    void ShowPrintSetupDialog() { call(did::ShowPrintSetupDialog); }
    void ShowAlignmentDialog() { call(did::ShowAlignmentDialog); }
    void ShowBorderDialog() { call(did::ShowBorderDialog); }
    void ApplyCurrencyFormat() { call(did::ApplyCurrencyFormat); }
    void ShowDefaultFontDialog() { call(did::ShowDefaultFontDialog); }
    void ApplyFixedFormat() { call(did::ApplyFixedFormat); }
    void ApplyDecimalFormat() { call(did::ApplyDecimalFormat); }
    void ShowFontDialog() { call(did::ShowFontDialog); }
    void ApplyFractionFormat() { call(did::ApplyFractionFormat); }
    void ApplyGeneralFormat() { call(did::ApplyGeneralFormat); }
    void ShowNumberFormatDialog() { call(did::ShowNumberFormatDialog); }
    void ShowPatternDialog() { call(did::ShowPatternDialog); }
    void ApplyPercentFormat() { call(did::ApplyPercentFormat); }
    void ApplyScientificFormat() { call(did::ApplyScientificFormat); }
    void ShowGotoDialog() { call(did::ShowGotoDialog); }
    void ReleaseWorkbook() { call(did::ReleaseWorkbook); }
    void NewWorkbook() { call(did::NewWorkbook); }
    void ShowLineStyleDialog() { call(did::ShowLineStyleDialog); }
    void BringObjectsToFront() { call(did::BringObjectsToFront); }
    void ShowObjectNameDialog() { call(did::ShowObjectNameDialog); }
    void ShowObjectOptionsDialog() { call(did::ShowObjectOptionsDialog); }
    void SendObjectsToBack() { call(did::SendObjectsToBack); }
    void ShowProtectionDialog() { call(did::ShowProtectionDialog); }
    void RemovePageBreak() { call(did::RemovePageBreak); }
    void ShowRowHeightDialog() { call(did::ShowRowHeightDialog); }
    void PrepareForSave() { call(did::PrepareForSave); }
    void SetPrintAreaFromSelection() { call(did::SetPrintAreaFromSelection); }
    void ShowSortDialog() { call(did::ShowSortDialog); }
    void DeleteActiveSheet() { call(did::DeleteActiveSheet); }
    void ShowValidationRuleDialog() { call(did::ShowValidationRuleDialog); }
    void DisconnectDatabase() { call(did::DisconnectDatabase); }

    // Cell formatting records.
    void GetCellAlignment(std::int16_t& horizontal, bool& wrapText, std::int16_t& vertical, std::int16_t& orientation);
    void SetCellAlignment(std::int16_t horizontal, bool wrapText, std::int16_t vertical, std::int16_t orientation);
    // The size comes back in twentieths of a point and goes in whole points.
    void GetCellFont(QString& name, std::int16_t& size, bool& bold, bool& italic, bool& underline, bool& strikeout,
                     std::int32_t& color, bool& outline, bool& shadow);
    void SetCellFont(const QString& name, std::int16_t size, bool bold, bool italic, bool underline, bool strikeout,
                     std::int32_t color, bool outline, bool shadow);
    void GetCellPattern(std::int16_t& pattern, std::int32_t& foreColor, std::int32_t& backColor);
    void SetCellPattern(std::int16_t pattern, std::int32_t foreColor, std::int32_t backColor);

    // Structure.
    void InsertColBreak(std::int32_t col);
    void InsertRowBreak(std::int32_t row);
    void RemoveColBreak(std::int32_t col);
    void RemoveRowBreak(std::int32_t row);
    void DeleteCells(std::int16_t shift);
    void InsertCells(std::int16_t shift);
    void InsertSheets(std::int32_t at, std::int32_t count);
    void ClearSelection(std::int16_t kind);

    // Printing and drawing.
    void PrintBook(bool showDialog);
    void RenderToDC(std::uintptr_t dc, std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                    std::int32_t firstRow, std::int32_t firstCol, std::int32_t& rowCount, std::int32_t& colCount,
                    std::int32_t arg10, std::int32_t arg11, std::int32_t arg12, std::int32_t arg13);
    void AddChartObject(std::int16_t type, float x1, float y1, float x2, float y2, std::int32_t& objectId);

    // Cells and the selection; rows and columns count from 1.
    void GetActiveCell(std::int32_t& row, std::int32_t& col);
    void SetActiveCell(std::int32_t row, std::int32_t col);
    void GetSelectionRange(std::int16_t index, std::int32_t& firstRow, std::int32_t& firstCol, std::int32_t& lastRow,
                           std::int32_t& lastCol);
    QString CellRefText(std::int32_t row, std::int32_t col, bool absolute);

    // Workbook files.
    void ShowOpenDialog(const QString& title, std::uintptr_t window, QString& path);
    void ReadWorkbook(const QString& path, std::int16_t& fileType);
    void ShowSaveAsDialog(const QString& title, QString& path, std::int16_t& fileType);
    void WriteWorkbook(const QString& path, std::int16_t fileType);

    // Database link.
    void ConnectDatabase(QString& connection, bool prompt, std::int16_t& result);
    void RunDatabaseQuery(QString& query, std::int32_t row, std::int32_t col, bool arg4, bool& arg5, bool& arg6,
                          bool& arg7, bool& arg8, std::int16_t& result);

    // The raw calls everything above is made of.
    sheet::dispatch::Variant get(DispId id, std::vector<sheet::dispatch::Arg> index = {});
    void put(DispId id, sheet::dispatch::Variant value, std::vector<sheet::dispatch::Arg> index = {});
    sheet::dispatch::Variant call(DispId id, std::vector<sheet::dispatch::Arg>& args);
    sheet::dispatch::Variant call(DispId id);

private:
    void fire(DispId event) override;

    sheet::dispatch::Component& control_;
};

// Value conversions between the typed face and dispatch values.
namespace tsheetbook {
sheet::dispatch::Variant toVariant(bool v);
sheet::dispatch::Variant toVariant(std::int16_t v);
sheet::dispatch::Variant toVariant(std::int32_t v);
sheet::dispatch::Variant toVariant(double v);
sheet::dispatch::Variant toVariant(const QString& v);
sheet::dispatch::Variant toVariant(TColor v);
// Throws DispatchError (TypeMismatch) when the control answered a kind that
// cannot stand for T.
template <typename T>
T fromVariant(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
template <>
bool fromVariant<bool>(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
template <>
std::int16_t fromVariant<std::int16_t>(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
template <>
std::int32_t fromVariant<std::int32_t>(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
template <>
float fromVariant<float>(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
template <>
double fromVariant<double>(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
template <>
QString fromVariant<QString>(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
template <>
TColor fromVariant<TColor>(const sheet::dispatch::Variant& v, sheet::dispatch::DispId id);
} // namespace tsheetbook

template <typename T>
TSheetProperty<T>::operator T() const
{
    return tsheetbook::fromVariant<T>(owner_->get(id_), id_);
}

template <typename T>
TSheetProperty<T>& TSheetProperty<T>::operator=(const T& value)
{
    owner_->put(id_, tsheetbook::toVariant(value));
    return *this;
}
