// The application's guard and the conventions of its message boxes.
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/errors.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace platform;

namespace {

struct Recorder
{
    std::vector<MessageRequest> shown;
    Recorder()
    {
        setMessageAnswerer([this](const MessageRequest& r) {
            shown.push_back(r);
            return r.defaultButton;
        });
    }
    ~Recorder() { setMessageAnswerer(nullptr); }
};

TEST(ApplicationGuard, EscapedErrorsBecomeTheDefaultErrorBox)
{
    Application::instance().setTitle("Address Book");
    Recorder rec;
    Application::instance().guard([] { throw IoFailure::of(IoFailure::Kind::FileNotFound); });
    Application::instance().guard([] { throw std::runtime_error("Already ends."); });
    Application::instance().guard([] { throw 42; });
    bool ranOn = false;
    Application::instance().guard([&] { ranOn = true; });
    ASSERT_EQ(rec.shown.size(), 3u);
    EXPECT_EQ(rec.shown[0].text, "File not found.");
    EXPECT_EQ(rec.shown[0].caption, "Address Book");
    EXPECT_EQ(rec.shown[0].icon, MsgIcon::Error);
    EXPECT_EQ(rec.shown[0].buttons, std::vector<MsgButton>{MsgButton::OK});
    EXPECT_EQ(rec.shown[1].text, "Already ends.");
    EXPECT_FALSE(rec.shown[2].text.isEmpty());
    EXPECT_TRUE(ranOn);
}

TEST(ApplicationGuard, GuardedSlotsIgnoreSignalArgumentsTheyDoNotTake)
{
    Recorder rec;
    int calls = 0;
    auto slot = guarded([&] { ++calls; });
    slot(true);
    slot();
    auto failing = guarded([](bool checked) {
        if (checked)
            throw Failure("Checked");
    });
    failing(true);
    EXPECT_EQ(calls, 2);
    ASSERT_EQ(rec.shown.size(), 1u);
    EXPECT_EQ(rec.shown[0].text, "Checked.");
}

struct BoxCase
{
    MsgKind kind;
    std::vector<MsgButton> buttons;
    const char* caption;
    MsgIcon icon;
    MsgButton enter;
    MsgButton escape;
};

TEST(MessageBoxes, CaptionsIconsAndDefaultButtons)
{
    Application::instance().setTitle("Calcora One");
    using B = MsgButton;
    const BoxCase cases[] = {
        {MsgKind::Confirmation, {B::Yes, B::No, B::Cancel}, "Confirm", MsgIcon::Question, B::Yes, B::Cancel},
        {MsgKind::Confirmation, {B::Yes, B::No}, "Confirm", MsgIcon::Question, B::Yes, B::No},
        {MsgKind::Information, {B::OK}, "Information", MsgIcon::Information, B::OK, B::OK},
        {MsgKind::Warning, {B::OK}, "Warning", MsgIcon::Warning, B::OK, B::OK},
        {MsgKind::Error, {B::OK, B::Cancel}, "Error", MsgIcon::Error, B::OK, B::Cancel},
        {MsgKind::Notice, {}, "Calcora One", MsgIcon::None, B::OK, B::OK},
    };
    for (const BoxCase& c : cases) {
        const MessageRequest r = makeRequest(c.kind, "text", c.buttons);
        EXPECT_EQ(r.caption, c.caption);
        EXPECT_EQ(r.icon, c.icon);
        EXPECT_EQ(r.defaultButton, c.enter) << c.caption;
        EXPECT_EQ(r.escapeButton, c.escape) << c.caption;
    }
}

TEST(MessageBoxes, TheSeamAnswersAndSeesTheText)
{
    std::vector<QString> texts;
    setMessageAnswerer([&](const MessageRequest& r) {
        texts.push_back(r.text);
        return MsgButton::No;
    });
    EXPECT_EQ(showMessage(MsgKind::Confirmation, "Save changes?", {MsgButton::Yes, MsgButton::No}), MsgButton::No);
    setMessageAnswerer(nullptr);
    EXPECT_EQ(texts, std::vector<QString>{"Save changes?"});
}

} // namespace
