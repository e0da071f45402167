// The standard input box: a modal window with a title, a prompt, an edit
// field that starts with a default text, and OK and Cancel. OK gives the
// edited text, Cancel (or closing the box) the default. And the standard
// conversion of such an answer to a whole number, which refuses anything
// else with the text a Windows user knows.
//
// Like the message boxes, every input box goes through one seam, so that
// tests answer it and see what would have been asked.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>

namespace platform {

struct InputRequest
{
    QString caption;
    QString prompt;
    QString defaultText;
};

QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText, QWidget* parent = nullptr);

// An answerer gives the text typed for OK, or nothing for Cancel.
using InputAnswerer = std::function<std::optional<QString>(const InputRequest&)>;
void setInputAnswerer(InputAnswerer answerer);

// A 32-bit signed whole number: decimal with an optional sign, or hex after
// "$" or "0x", blanks before it allowed. Anything else throws Failure
// "'text' is not a valid integer value".
std::int32_t strToInt(const QString& text);

} // namespace platform
