// Single-byte text in the ANSI code page of the programs' files: Windows-1252.
// Bytes 0x80-0x9F carry the typographic characters of that code page; every
// other byte is the Latin-1 character of the same number.
#pragma once

#include <QByteArray>
#include <QString>

namespace platform {

QString fromAnsi(const char* data, qsizetype size);
inline QString fromAnsi(const QByteArray& bytes) { return fromAnsi(bytes.constData(), bytes.size()); }
// Characters that the code page lacks become '?', as the system does.
QByteArray toAnsi(const QString& text);
// The same, appended to out.
void appendAnsi(QByteArray& out, const QString& text);

} // namespace platform
