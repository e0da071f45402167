// Single-byte text in the ANSI code page of the programs' files and of the
// workbooks' character codes: Windows-1252. Bytes 0x80-0x9F carry the
// typographic characters of that code page, except the five it leaves
// undefined, which stand for the control character of the same number as
// Windows maps them; every other byte is the Latin-1 character of the same
// number. This is the one table of the code page in the tree.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform {

// The character a byte stands for.
char16_t fromAnsiByte(unsigned char byte);
// The byte for a character; characters that the code page lacks become '?',
// as the system does.
unsigned char toAnsiByte(char16_t ch);

QString fromAnsi(const char* data, qsizetype size);
inline QString fromAnsi(QByteArrayView bytes) { return fromAnsi(bytes.data(), bytes.size()); }
inline QString fromAnsi(const QByteArray& bytes) { return fromAnsi(bytes.constData(), bytes.size()); }
QByteArray toAnsi(const QString& text);
// The same, appended to out.
void appendAnsi(QByteArray& out, const QString& text);

} // namespace platform
