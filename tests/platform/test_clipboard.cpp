// Plain text through the clipboard keeps every character, line ends included.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Clipboard, KeepsPlainTextExactly)
{
    for (const QString &text : {QStringLiteral("1 Main Road\r\nSpringfield\r\n0001\r\n"), QStringLiteral("\r\n\r\n\r\n"),
                                QStringLiteral("Zo\u00eb \"quoted\"\ttab")}) {
        platform::setClipboardText(text);
        EXPECT_EQ(platform::clipboardText(), text);
    }
}

} // namespace
