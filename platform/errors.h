// The errors that cross the platform layer: a failure with a message text, and
// I/O failures that carry the texts a Windows user knows ("File not found",
// "Access denied", "Disk full").
#pragma once

#include <QString>
#include <exception>

namespace platform {

class Failure : public std::exception
{
public:
    explicit Failure(QString text) : text_(std::move(text)), utf8_(text_.toUtf8()) {}
    const QString& text() const { return text_; }
    const char* what() const noexcept override { return utf8_.constData(); }

private:
    QString text_;
    QByteArray utf8_;
};

class IoFailure : public Failure
{
public:
    enum class Kind
    {
        FileNotFound,
        PathNotFound,
        AccessDenied,
        DiskFull,
        NotOpen,
        Other
    };

    IoFailure(Kind kind, QString text, int systemError = 0)
        : Failure(std::move(text)), kind_(kind), systemError_(systemError)
    {
    }
    Kind kind() const { return kind_; }
    // The errno value behind the failure, 0 when there was none; callers
    // with messages of their own word it themselves.
    int systemError() const { return systemError_; }

    // The failure for an errno value as a file operation reports it.
    static IoFailure fromErrno(int err);
    static IoFailure of(Kind kind);

private:
    static IoFailure failureForErrno(int err);

    Kind kind_;
    int systemError_;
};

} // namespace platform
