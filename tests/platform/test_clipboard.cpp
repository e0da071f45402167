// Plain text through the clipboard keeps every character, line ends included.
#include "platform/clipboard.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace {

TEST(Clipboard, KeepsPlainTextExactly)
{
    static int argc = 1;
    static char name[] = "platform_tests";
    static char *argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QApplication(argc, argv);
    for (const QString &text : {QStringLiteral("1 Main Road\r\nSpringfield\r\n0001\r\n"), QStringLiteral("\r\n\r\n\r\n"),
                                QStringLiteral("Zo\u00eb \"quoted\"\ttab")}) {
        platform::setClipboardText(text);
        EXPECT_EQ(platform::clipboardText(), text);
    }
}

} // namespace
