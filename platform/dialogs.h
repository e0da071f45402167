// Message boxes with the programs' conventions: captions
// "Confirm", "Information", "Warning", "Error", or the application title for a
// plain notice; Enter answers the first button, Escape answers Cancel where
// there is one, otherwise No, otherwise OK.
//
// Every box goes through one seam: tests install an answerer that sees what
// would have been shown and gives the answer instead of a window.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <vector>

namespace platform {

enum class MsgButton
{
    Yes,
    No,
    OK,
    Cancel,
    Abort,
    Retry,
    Ignore
};
enum class MsgIcon
{
    None,
    Question,
    Information,
    Warning,
    Error
};
enum class MsgKind
{
    Confirmation,
    Information,
    Warning,
    Error,
    Notice
};

struct MessageRequest
{
    QString caption;
    QString text;
    MsgIcon icon = MsgIcon::None;
    std::vector<MsgButton> buttons; // in the order shown
    MsgButton defaultButton = MsgButton::OK;
    MsgButton escapeButton = MsgButton::OK;
};

// The caption and icon that go with a kind; a notice is captioned with the
// application title.
MessageRequest makeRequest(MsgKind kind, const QString& text, std::vector<MsgButton> buttons);

// Shows the box modally over parent and returns the button pressed. Closing
// the box any other way answers its escape button.
MsgButton showMessage(const MessageRequest& request, QWidget* parent = nullptr);
MsgButton showMessage(MsgKind kind, const QString& text, std::vector<MsgButton> buttons = {MsgButton::OK},
                      QWidget* parent = nullptr);
// A plain notice with an icon of its own, as the default error display is.
MsgButton showNotice(const QString& text, MsgIcon icon, QWidget* parent = nullptr);

// The seam. An answerer replaces the real boxes until it is removed.
using MessageAnswerer = std::function<MsgButton(const MessageRequest&)>;
void setMessageAnswerer(MessageAnswerer answerer);

} // namespace platform
