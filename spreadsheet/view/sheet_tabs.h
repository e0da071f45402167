// What the sheet tabs do beyond choosing the sheet shown: a double-click
// opens an editor over the tab to rename its sheet (Enter or leaving the
// editor keeps the name, Escape drops it, a name the workbook refuses is
// explained and can be mended), and dragging a tab onto another moves the
// sheet there. Both are one undo step of the workbook's.
#pragma once

#include <QObject>
#include <QPoint>
#include <functional>

class QLineEdit;
class QTabBar;

namespace sheet {
class Workbook;
}

namespace sheet::view {

class SheetTabs : public QObject
{
    Q_OBJECT

public:
    // book gives the workbook shown now, which a host may replace.
    SheetTabs(QTabBar* tabs, std::function<Workbook&()> book);

    // The editor of a rename in progress, null otherwise.
    QLineEdit* renameEditor() const { return editor_; }
    void beginRename(int index);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool commitRename();
    void endRename();
    bool tabMouse(QEvent* event);

    QTabBar* tabs_;
    std::function<Workbook&()> book_;
    QLineEdit* editor_ = nullptr;
    int renaming_ = -1;
    bool explaining_ = false;
    int pressed_ = -1;
    QPoint pressAt_;
    bool dragging_ = false;
};

} // namespace sheet::view
