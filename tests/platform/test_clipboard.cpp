// Plain text through the clipboard keeps every character, line ends and
// characters beyond the first 65,536 included.
#include "platform/clipboard.h"

#include <gtest/gtest.h>

namespace {

TEST(Clipboard, KeepsPlainTextExactly)
{
    for (const QString& text : {QStringLiteral("1 Main Road\r\nSpringfield\r\n0001\r\n"),
                                QStringLiteral("\r\n\r\n\r\n"), QStringLiteral("Zo\u00eb \"quoted\"\ttab"),
                                QStringLiteral("\U0001F600 \U0001D11E \U00020000 \U0001F1FF\U0001F1E6")}) {
        platform::setClipboardText(text);
        EXPECT_EQ(platform::clipboardText(), text);
    }
}

} // namespace
