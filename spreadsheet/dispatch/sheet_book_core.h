// The spreadsheet control without its window: it holds the workbook, the
// active cell and the modified flag, answers invoke for every member the
// control has built, refuses the rest by name, and raises OnModified on each
// change of the content. The widget control and the converter both stand on
// it; file dialogs come in through FileDialogs, which only the widget has.
#pragma once

#include "dispatch/component.h"
#include "io/workbook_format.h"
#include "model/address.h"
#include "model/objects.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace sheet {
class Workbook;
struct CellStyle;
struct PageSetup;
} // namespace sheet

namespace sheet::database {
class DatabaseLink;
class DatabaseDialogs;
} // namespace sheet::database

namespace sheet::dispatch {

class DataDialogs;
class FormatDialogs;
class StructureDialogs;

// A file type as the dialogs offer it.
struct FileTypeInfo
{
    io::FileType type = 0;
    QString name;
    QStringList extensions; // lower case, without dots; the first is the default
    QString filter() const; // "Calcora Workbook (*.vwb)"
};

class FileDialogs
{
public:
    virtual ~FileDialogs() = default;
    // The chosen path; nothing when the user cancels.
    virtual std::optional<QString> chooseOpenPath(const QString& title, const QString& startPath,
                                                  const std::vector<FileTypeInfo>& types) = 0;
    struct SaveChoice
    {
        QString path;
        io::FileType type = 0;
    };
    virtual std::optional<SaveChoice> chooseSavePath(const QString& title, const QString& startPath,
                                                     io::FileType startType,
                                                     const std::vector<FileTypeInfo>& types) = 0;
};

// What the control tells the user of a change besides file progress; the
// widget shows it in a notice, the core itself shows nothing.
class UserNotices
{
public:
    virtual ~UserNotices() = default;
    // After an edit or a read that made a cycle of formulas: every cycle the
    // recalculation met, each as the names of its cells ("Sheet1!A1").
    virtual void circularReferences(const std::vector<QStringList>& cycles) = 0;
    // After a write in a format that holds one sheet, of a workbook with
    // more: the sheet the file holds, the sheets it does not, and the format
    // that would keep them all, so that no one takes the file for the whole
    // workbook.
    struct OneSheetWritten
    {
        QString path;
        QString format;      // "CSV (Comma delimited)"
        QString written;     // the sheet in the file
        QStringList others;  // the sheets not in it, in workbook order
        QString wholeFormat; // "Calcora Workbook"
    };
    virtual void oneSheetWritten(const OneSheetWritten& what) = 0;
};

class SheetBookCore : public Component
{
public:
    SheetBookCore();
    ~SheetBookCore() override;

    Variant invoke(DispId id, InvokeKind kind, std::span<Arg> args) override;
    // True when the core has an answer of its own for this call; the members
    // the table marks built and the core lacks are the window's.
    bool answers(DispId id, InvokeKind kind) const;
    void setEventSink(EventSink* sink) override { sink_ = sink; }
    // The core has no window of its own.
    QObject* object() override { return nullptr; }

    void setFileDialogs(FileDialogs* dialogs) { dialogs_ = dialogs; }
    void setFormatDialogs(FormatDialogs* dialogs) { formatDialogs_ = dialogs; }
    void setStructureDialogs(StructureDialogs* dialogs) { structureDialogs_ = dialogs; }
    void setDataDialogs(DataDialogs* dialogs) { dataDialogs_ = dialogs; }
    // Long reads and writes report through this, so that the widget can
    // show its progress window with Cancel; the core itself shows nothing.
    void setFileProgress(io::TransferObserver* progress) { progress_ = progress; }
    void setUserNotices(UserNotices* notices) { notices_ = notices; }
    // The questions of connecting and querying; without them the database
    // members ask nothing and need their texts given.
    void setDatabaseDialogs(database::DatabaseDialogs* dialogs);
    // Run by PrepareForSave: the grid ends an edit in progress through it.
    void setEditCommitter(std::function<void()> commit) { commitEdit_ = std::move(commit); }

    // NewWorkbook, ReadWorkbook and ReleaseWorkbook put a new workbook in
    // place of the old one; a view that keeps a reference learns of it here.
    void setWorkbookReplacedHandler(std::function<void(Workbook&)> handler) { replaced_ = std::move(handler); }

    // A chart of the current selection on the active sheet at the anchor,
    // as one undo step (the grid's chart drawing mode comes here); returns
    // its id.
    std::uint32_t addChartForSelection(const ObjectAnchor& anchor, int widthTwips, int heightTwips);

    const Workbook& workbook() const { return *book_; }
    Workbook& workbook() { return *book_; }

    // The formats this control reads and writes, in the order dialogs list
    // them; the first is the default.
    static std::vector<FileTypeInfo> fileTypes();

private:
    using Handler = std::function<Variant(CallArgs&)>;
    struct Handlers
    {
        Handler get, put, call;
    };

    void installCellMembers();
    void installSheetMembers();
    void installStructureMembers();
    void installHiddenMembers();
    void installProtectionMembers();
    StructureDialogs& structureDialogs(const Member& m);
    void sizeSelection(bool rows, int twips);
    void installWorkbookMembers();
    void installFileMembers();
    void installFormatMembers();
    void installFormatDialogMembers();
    void installDatabaseMembers();
    void installPageMembers();
    void installBreakMembers();
    void installPrintAreaMembers();
    void installSizeMembers();
    const PageSetup& activePage() const;
    void changeActivePage(const std::function<void(PageSetup&)>& change);
    FormatDialogs& formatDialogs(const Member& m);
    void installDataMembers();
    void installChartMembers();
    DataDialogs& dataDialogs(const Member& m);
    // The first range of the selection on the active sheet.
    RangeAddress firstSelectedRange() const;
    void changeSelection(const std::function<void(CellStyle&)>& change);
    void applyNumberFormat(const QString& code);
    void fitRowsToFont(std::int16_t twips);
    Handlers& on(DispId id) { return handlers_[id]; }
    const Handler* handler(DispId id, InvokeKind kind) const;

    void adopt(std::unique_ptr<Workbook> book);
    void raise(DispId event);
    // Names the cycles of the last recalculation when it made one.
    void reportCycles();

    void readWorkbook(CallArgs& a);
    void writeWorkbook(CallArgs& a);
    void tellOneSheetWritten(const QString& path, io::FileType type);
    void showOpenDialog(CallArgs& a);
    void showSaveAsDialog(CallArgs& a);

    std::unique_ptr<Workbook> book_;
    // A replaced workbook lives on until the outermost invoke returns: an
    // event handler may replace it while one of its own edits is running.
    std::vector<std::unique_ptr<Workbook>> retired_;
    int depth_ = 0;
    int listener_ = 0;
    EventSink* sink_ = nullptr;
    std::int16_t colWidthUnits_ = 0;
    FileDialogs* dialogs_ = nullptr;
    FormatDialogs* formatDialogs_ = nullptr;
    StructureDialogs* structureDialogs_ = nullptr;
    DataDialogs* dataDialogs_ = nullptr;
    io::TransferObserver* progress_ = nullptr;
    UserNotices* notices_ = nullptr;
    std::function<void()> commitEdit_;
    std::function<void(Workbook&)> replaced_;
    std::unordered_map<DispId, Handlers> handlers_;
    std::unique_ptr<database::DatabaseLink> database_;
};

} // namespace sheet::dispatch
