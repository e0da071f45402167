// The input box on Qt's input dialog, behind the seam tests answer, and the
// whole-number conversion its answers go through.
#include "platform/input_box.h"

#include "platform/errors.h"

#include <QInputDialog>

namespace platform {

namespace {

InputAnswerer& inputAnswerer()
{
    static InputAnswerer answerer;
    return answerer;
}

} // namespace

void setInputAnswerer(InputAnswerer answerer) { inputAnswerer() = std::move(answerer); }

QString inputBox(const QString& caption, const QString& prompt, const QString& defaultText, QWidget* parent)
{
    if (inputAnswerer())
        return inputAnswerer()({caption, prompt, defaultText}).value_or(defaultText);
    bool ok = false;
    const QString text = QInputDialog::getText(parent, caption, prompt, QLineEdit::Normal, defaultText, &ok);
    return ok ? text : defaultText;
}

std::int32_t strToInt(const QString& text)
{
    QStringView s(text);
    while (!s.isEmpty() && s.front().isSpace())
        s = s.mid(1);
    bool negative = false;
    if (!s.isEmpty() && (s.front() == u'-' || s.front() == u'+')) {
        negative = s.front() == u'-';
        s = s.mid(1);
    }
    int base = 10;
    if (s.startsWith(u'$')) {
        base = 16;
        s = s.mid(1);
    } else if (s.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) {
        base = 16;
        s = s.mid(2);
    }
    bool ok = !s.isEmpty();
    for (QChar c : s)
        ok = ok
             && (base == 10 ? c.isDigit() && c.unicode() < 128 : QStringLiteral("0123456789abcdefABCDEF").contains(c));
    const qint64 magnitude = ok && s.size() <= 16 ? s.toLongLong(&ok, base) : 0;
    const qint64 value = negative ? -magnitude : magnitude;
    if (!ok || s.size() > 16 || value < INT32_MIN || value > INT32_MAX)
        throw Failure(QStringLiteral("'%1' is not a valid integer value").arg(text));
    return std::int32_t(value);
}

} // namespace platform
