// The grid's side of validation rules: the alert when an entry breaks the
// active cell's rule, the input message beside the active cell, and the
// drop-down of a list rule, whose choice is entered as if typed.
#include "view/cell_area.h"
#include "view/grid_view.h"

#include "model/value.h"
#include "platform/dialogs.h"

#include <QLabel>
#include <QMenu>
#include <QToolButton>

namespace sheet::view {
namespace {

QString itemText(const Value& v)
{
    switch (v.type()) {
    case Value::Type::Number: return formatGeneral(v.asNumber());
    case Value::Type::Text: return v.asText();
    case Value::Type::Boolean: return v.asBoolean() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case Value::Type::Error: return errorText(v.asError());
    case Value::Type::Empty: break;
    }
    return {};
}

} // namespace

GridView::EntryVerdict GridView::judgeEntry(const CellAddress& at, const QString& text)
{
    const ValidationRule* rule = book_->validationAt(at);
    if (!rule || !rule->showError || book_->checkEntry(at, text))
        return EntryVerdict::Keep;
    using A = ValidationRule::Alert;
    using B = platform::MsgButton;
    platform::MessageRequest r;
    r.caption = rule->errorTitle.isEmpty() ? QStringLiteral("Calcora One") : rule->errorTitle;
    r.text = rule->errorMessage.isEmpty() ? QStringLiteral("The value you entered is not valid.\nThe cell is "
                                                           "limited to values that keep its validation rule.")
                                          : rule->errorMessage;
    switch (rule->alert) {
    case A::Stop:
        r.icon = platform::MsgIcon::Error;
        r.buttons = {B::Retry, B::Cancel};
        r.defaultButton = B::Retry;
        r.escapeButton = B::Cancel;
        return platform::showMessage(r, this) == B::Retry ? EntryVerdict::EditAgain : EntryVerdict::Discard;
    case A::Warning: {
        r.icon = platform::MsgIcon::Warning;
        r.text += QStringLiteral("\n\nContinue?");
        r.buttons = {B::Yes, B::No, B::Cancel};
        r.defaultButton = B::No;
        r.escapeButton = B::Cancel;
        const B answer = platform::showMessage(r, this);
        return answer == B::Yes  ? EntryVerdict::Keep
               : answer == B::No ? EntryVerdict::EditAgain
                                 : EntryVerdict::Discard;
    }
    case A::Information:
        r.icon = platform::MsgIcon::Information;
        r.buttons = {B::OK, B::Cancel};
        r.defaultButton = B::OK;
        r.escapeButton = B::Cancel;
        return platform::showMessage(r, this) == B::OK ? EntryVerdict::Keep : EntryVerdict::Discard;
    }
    return EntryVerdict::Keep;
}

void GridView::refreshRuleHints()
{
    if (!area_)
        return;
    if (!dropButton_) {
        dropButton_ = new QToolButton(area_);
        dropButton_->setObjectName(QStringLiteral("listDropDown"));
        dropButton_->setArrowType(Qt::DownArrow);
        dropButton_->setFocusPolicy(Qt::NoFocus);
        connect(dropButton_, &QToolButton::clicked, this, &GridView::showListChoices);
        inputTip_ = new QLabel(area_);
        inputTip_->setObjectName(QStringLiteral("inputMessage"));
        inputTip_->setWordWrap(true);
        inputTip_->setMaximumWidth(260);
        inputTip_->setStyleSheet(
            QStringLiteral("background: #ffffe1; color: black; border: 1px solid #808080; padding: 3px"));
    }
    const CellAddress at{book_->activeSheet(), state_.active().row, state_.active().col};
    const ValidationRule* rule = book_->validationAt(at);
    const QRect cell = area_->cellRect(at.row, at.col);
    const bool list = rule && rule->kind == ValidationRule::Kind::List && rule->dropDown && !cell.isEmpty();
    dropButton_->setVisible(list);
    if (list) {
        const int side = std::max(cell.height(), 12);
        dropButton_->setGeometry(cell.right() + 1, cell.top(), side, side);
        dropButton_->raise();
    }
    const bool message = rule && rule->showInput && !rule->inputMessage.isEmpty() && !cell.isEmpty();
    inputTip_->setVisible(message);
    if (message) {
        const QString title = rule->inputTitle.toHtmlEscaped();
        inputTip_->setText((title.isEmpty() ? QString() : QStringLiteral("<b>%1</b><br>").arg(title))
                           + rule->inputMessage.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>")));
        inputTip_->adjustSize();
        inputTip_->move(cell.left() + 8, cell.bottom() + 4);
        inputTip_->raise();
    }
}

void GridView::showListChoices()
{
    const CellAddress at{book_->activeSheet(), state_.active().row, state_.active().col};
    const ValidationRule* rule = book_->validationAt(at);
    if (!rule)
        return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("listChoices"));
    for (const Value& v : book_->listItems(at, *rule)) {
        const QString text = itemText(v);
        menu.addAction(text, this, [this, at, text] {
            if (editing_ && !endEdit())
                return;
            try {
                book_->setCellInput(at, text);
            } catch (const EngineError& e) {
                platform::showMessage(platform::MsgKind::Error, e.message(), {platform::MsgButton::OK}, this);
            }
        });
        if (menu.actions().size() >= 1000)
            break;
    }
    menu.exec(dropButton_->mapToGlobal(QPoint(0, dropButton_->height())));
}

} // namespace sheet::view
