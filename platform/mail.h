// Simple MAPI's one call our programs make, over the desktop's mail
// handler: MAPISendMail opens the desktop's mail composer for a new message
// through xdg-email, and waits, as the MAPI dialog does, until the mail
// program has taken the message over. The window stays painted meanwhile
// but takes no input, as under a modal dialog.
#pragma once

#include <QString>
#include <cstdint>

class QWidget;

namespace platform {

inline constexpr unsigned long MAPI_LOGON_UI = 0x1;
inline constexpr unsigned long MAPI_NEW_SESSION = 0x2;
inline constexpr unsigned long MAPI_DIALOG = 0x8;

inline constexpr unsigned long SUCCESS_SUCCESS = 0;
inline constexpr unsigned long MAPI_USER_ABORT = 1;
inline constexpr unsigned long MAPI_E_FAILURE = 2;
inline constexpr unsigned long MAPI_E_LOGON_FAILURE = 3;

struct MapiMessage
{
    QString subject;
    QString noteText;
};

// SUCCESS_SUCCESS once the mail program has the new message; MAPI_E_FAILURE
// when no xdg-email is installed, it cannot start, or it ends with a
// non-zero status (no mail program set up, or the user gave up).
unsigned long MAPISendMail(std::uintptr_t session, QWidget* parent, const MapiMessage& message, unsigned long flags,
                           unsigned long reserved = 0);

// What the class library's send-mail action does when executed: a new
// message with the action's text and no recipients, the mail program logging
// on and showing its window; any failure shows "Error sending mail".
void executeSendMail(QWidget* parent, const QString& text);

} // namespace platform
