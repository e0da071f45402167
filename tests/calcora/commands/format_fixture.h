// The main window on the recording control, with the colour dialog answered
// by the test: each answer is a colour for OK or nothing for Cancel, and the
// colours the dialog opened on are kept in order. Font records are spelled
// as the recording control logs them.
#pragma once

#include "window_fixture.h"

#include "calcora/shell/color_dialog.h"

#include <optional>

namespace did = sheet::dispatch::id;

// A font record in the control's order.
struct FontRecord
{
    const char* name = "Arial";
    std::int16_t size = 0;
    std::int16_t bold = 0, italic = 0, underline = 0, flag6 = 0;
    std::int32_t color = 0;
    std::int16_t flag8 = 0, flag9 = 0;
};

class FormatTest : public CalcoraWindowTest
{
protected:
    std::deque<std::optional<TColor>> colorAnswers;
    std::vector<TColor> colorShown;

    void SetUp() override
    {
        CalcoraWindowTest::SetUp();
        TColorDialog::setSeam([this](TColor shownColor) -> std::optional<TColor> {
            colorShown.push_back(shownColor);
            if (colorAnswers.empty())
                return std::nullopt;
            const std::optional<TColor> a = colorAnswers.front();
            colorAnswers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        TColorDialog::setSeam(nullptr);
        CalcoraWindowTest::TearDown();
    }

    // The selection's font as the control reports it (size in twentieths).
    void selectionFont(const FontRecord& f)
    {
        book->onCall(did::GetCellFont)
            .fill(0, Variant::string(QString::fromLatin1(f.name)))
            .fill(1, Variant::int16(f.size))
            .fill(2, Variant::rawBool(f.bold))
            .fill(3, Variant::rawBool(f.italic))
            .fill(4, Variant::rawBool(f.underline))
            .fill(5, Variant::rawBool(f.flag6))
            .fill(6, Variant::int32(f.color))
            .fill(7, Variant::rawBool(f.flag8))
            .fill(8, Variant::rawBool(f.flag9));
    }

    static QString fontCall(const char* op, const FontRecord& f, bool byRef)
    {
        const QString r = byRef ? QStringLiteral("&") : QString();
        return QStringLiteral("call %1(%2WideString \"%3\", %2Smallint %4, %2WordBool %5, %2WordBool %6, "
                              "%2WordBool %7, %2WordBool %8, %2Integer %9, %2WordBool %10, %2WordBool %11)")
            .arg(QLatin1String(op), r, QLatin1String(f.name))
            .arg(f.size)
            .arg(f.bold)
            .arg(f.italic)
            .arg(f.underline)
            .arg(f.flag6)
            .arg(f.color)
            .arg(f.flag8)
            .arg(f.flag9);
    }
    static QString readFont(const FontRecord& cacheBefore) { return fontCall("GetCellFont", cacheBefore, true); }
    static QString applyFont(const FontRecord& f) { return fontCall("SetCellFont", f, false); }

    void trigger(const char* name)
    {
        QAction* a = form->action(QString::fromLatin1(name));
        ASSERT_NE(a, nullptr) << name;
        a->trigger();
    }
};
