// The spreadsheet control as a widget: the component a window hosts. It
// answers invoke through its core and brings the desktop's file dialogs for
// ShowOpenDialog and ShowSaveAsDialog. The grid draws into it later.
#pragma once

#include "dispatch/sheet_book_core.h"

#include <QWidget>

namespace sheet::dispatch {

// The desktop's file dialogs, offering the control's file types. Qt's own
// dialog is used so that it behaves the same on every desktop and under test.
class QtFileDialogs : public FileDialogs {
public:
    explicit QtFileDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<QString> chooseOpenPath(const QString& title, const QString& startPath,
                                          const std::vector<FileTypeInfo>& types) override;
    std::optional<SaveChoice> chooseSavePath(const QString& title, const QString& startPath, io::FileType startType,
                                             const std::vector<FileTypeInfo>& types) override;

private:
    QWidget* parent_;
};

class SheetBookControl : public QWidget, public Component {
public:
    explicit SheetBookControl(QWidget* parent = nullptr);

    Variant invoke(DispId id, InvokeKind kind, std::span<Arg> args) override { return core_.invoke(id, kind, args); }
    void setEventSink(EventSink* sink) override { core_.setEventSink(sink); }
    QObject* object() override { return this; }

    SheetBookCore& core() { return core_; }

private:
    SheetBookCore core_;
    QtFileDialogs dialogs_{this};
};

} // namespace sheet::dispatch
