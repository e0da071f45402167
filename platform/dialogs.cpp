#include "platform/dialogs.h"

#include "platform/application.h"

#include <QMessageBox>
#include <QPushButton>
#include <algorithm>
#include <map>

namespace platform {

namespace {

MessageAnswerer& messageAnswerer()
{
    static MessageAnswerer answerer;
    return answerer;
}

QMessageBox::StandardButton standardButton(MsgButton b)
{
    switch (b) {
    case MsgButton::Yes: return QMessageBox::Yes;
    case MsgButton::No: return QMessageBox::No;
    case MsgButton::OK: return QMessageBox::Ok;
    case MsgButton::Cancel: return QMessageBox::Cancel;
    case MsgButton::Abort: return QMessageBox::Abort;
    case MsgButton::Retry: return QMessageBox::Retry;
    case MsgButton::Ignore: return QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::Question: return QMessageBox::Question;
    case MsgIcon::Information: return QMessageBox::Information;
    case MsgIcon::Warning: return QMessageBox::Warning;
    case MsgIcon::Error: return QMessageBox::Critical;
    case MsgIcon::None: break;
    }
    return QMessageBox::NoIcon;
}

bool has(const std::vector<MsgButton>& buttons, MsgButton b)
{
    return std::find(buttons.begin(), buttons.end(), b) != buttons.end();
}

} // namespace

MessageRequest makeRequest(MsgKind kind, const QString& text, std::vector<MsgButton> buttons)
{
    MessageRequest r;
    r.text = text;
    r.buttons = buttons.empty() ? std::vector<MsgButton>{MsgButton::OK} : std::move(buttons);
    switch (kind) {
    case MsgKind::Confirmation:
        r.caption = QStringLiteral("Confirm");
        r.icon = MsgIcon::Question;
        break;
    case MsgKind::Information:
        r.caption = QStringLiteral("Information");
        r.icon = MsgIcon::Information;
        break;
    case MsgKind::Warning:
        r.caption = QStringLiteral("Warning");
        r.icon = MsgIcon::Warning;
        break;
    case MsgKind::Error:
        r.caption = QStringLiteral("Error");
        r.icon = MsgIcon::Error;
        break;
    case MsgKind::Notice: r.caption = Application::instance().title(); break;
    }
    r.defaultButton = r.buttons.front();
    if (has(r.buttons, MsgButton::Cancel))
        r.escapeButton = MsgButton::Cancel;
    else if (has(r.buttons, MsgButton::No))
        r.escapeButton = MsgButton::No;
    else if (has(r.buttons, MsgButton::OK))
        r.escapeButton = MsgButton::OK;
    else
        r.escapeButton = r.buttons.back();
    return r;
}

MsgButton showMessage(const MessageRequest& request, QWidget* parent)
{
    if (messageAnswerer())
        return messageAnswerer()(request);
    QMessageBox box(standardIcon(request.icon), request.caption, request.text, QMessageBox::NoButton, parent);
    std::map<QAbstractButton*, MsgButton> answers;
    for (MsgButton b : request.buttons) {
        QPushButton* button = box.addButton(standardButton(b));
        answers[button] = b;
        if (b == request.defaultButton)
            box.setDefaultButton(button);
        if (b == request.escapeButton)
            box.setEscapeButton(button);
    }
    box.exec();
    const auto it = answers.find(box.clickedButton());
    return it == answers.end() ? request.escapeButton : it->second;
}

MsgButton showMessage(MsgKind kind, const QString& text, std::vector<MsgButton> buttons, QWidget* parent)
{
    return showMessage(makeRequest(kind, text, std::move(buttons)), parent);
}

MsgButton showNotice(const QString& text, MsgIcon icon, QWidget* parent)
{
    MessageRequest r = makeRequest(MsgKind::Notice, text, {MsgButton::OK});
    r.icon = icon;
    return showMessage(r, parent);
}

void setMessageAnswerer(MessageAnswerer answerer) { messageAnswerer() = std::move(answerer); }

} // namespace platform
