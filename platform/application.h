// The application object: the title shown in the taskbar and on notices,
// minimising, terminating and processing pending messages, and the one guard
// through which every event handler runs. An error that escapes a handler is
// shown in the default error box (the application title as caption, an error
// icon, OK, the error's text with a full stop added when it has none) and the
// program carries on: no exception ever crosses the Qt event loop.
#pragma once

#include <QString>
#include <cstdint>
#include <exception>
#include <type_traits>
#include <utility>

namespace platform {

class Application
{
public:
    static Application& instance();

    void setTitle(const QString& title);
    const QString& title() const { return title_; }
    void setHelpFile(const QString& path) { helpFile_ = path; }
    const QString& helpFile() const { return helpFile_; }
    // Passes a help command with its data to the help system, with the help
    // file (help.h); false when it was not carried out.
    bool HelpCommand(unsigned command, std::intptr_t data);

    // Minimises every top-level window of the program.
    void minimize();
    // Ends the message loop once the current handler returns.
    void terminate();
    // Lets pending window messages run, as long loops do to stay responsive.
    void processMessages();

    // The default error display.
    void showException(const std::exception& e);
    void showError(const QString& text);

    // Runs f; whatever escapes it becomes the default error box.
    template <typename F>
    void guard(F&& f) noexcept
    {
        try {
            std::forward<F>(f)();
        } catch (const std::exception& e) {
            showException(e);
        } catch (...) {
            showError(QStringLiteral("Unknown error"));
        }
    }

    // The text the error box shows: the error's text with a full stop added
    // when it ends without one.
    static QString errorBoxText(const QString& text);

private:
    Application() = default;
    QString title_;
    QString helpFile_;
};

// A slot that runs a handler through the guard, for connect(). The handler
// takes the signal's arguments when it can, and none otherwise, as a click
// handler ignores the checked state that the signal passes.
template <typename F, typename... Args>
void callTakingWhatItCan(F& f, Args&&... args)
{
    if constexpr (std::is_invocable_v<F&, Args...>)
        f(std::forward<Args>(args)...);
    else
        f();
}

template <typename F>
auto guarded(F f)
{
    return [f](auto&&... args) mutable {
        Application::instance().guard([&] { callTakingWhatItCan(f, std::forward<decltype(args)>(args)...); });
    };
}

template <typename Obj, typename... Params>
auto guarded(Obj* object, void (Obj::*method)(Params...))
{
    return guarded([object, method](Params... params) { (object->*method)(params...); });
}

} // namespace platform
