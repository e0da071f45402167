// The one way a dispatch call fails: an error with a message text and a code
// that lets a caller tell a cancelled dialog from a real failure, and a
// member the control does not know from one it has not built yet.
#pragma once

#include <QByteArray>
#include <QString>
#include <exception>

namespace sheet::dispatch {

enum class ErrorCode
{
    Failed,        // the operation ran and could not complete
    Cancelled,     // the user cancelled a dialog
    UnknownMember, // no such DISPID
    NotAvailable,  // a known member whose feature is not built yet
    WrongKind,     // get, put or call used on a member that does not offer it
    BadArgCount,
    TypeMismatch,
    NotByRef, // a by-reference place passed by value
};

class DispatchError : public std::exception
{
public:
    DispatchError(ErrorCode code, QString text) : code_(code), text_(std::move(text)), utf8_(text_.toUtf8()) {}
    ErrorCode code() const { return code_; }
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    ErrorCode code_;
    QString text_;
    QByteArray utf8_;
};

} // namespace sheet::dispatch
