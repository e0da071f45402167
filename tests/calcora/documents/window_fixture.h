// The real main and history windows on the recording stand-in of the
// control, with a history file of the test's own and message boxes answered
// by the test. Questions are kept as "caption: text" in the order shown.
#pragma once

#include "calcora/control/recording_sheet_book.h"
#include "calcora/documents/history_form.h"
#include "calcora/shell/main_form.h"
#include "calcora/shell/status_bar.h"
#include "platform/application.h"
#include "platform/dialogs.h"

#include <QAction>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

// Readable failure messages for Qt's strings.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

class CalcoraWindowTest : public ::testing::Test
{
protected:
    using MsgButton = platform::MsgButton;
    using Variant = sheet::dispatch::Variant;

    QTemporaryDir dir;
    QString listPath = dir.filePath(QStringLiteral("CalList.dat"));
    // A help language already chosen, so that activation shows no notice.
    QString languagePath = dir.filePath(QStringLiteral("CalHelp.dat"));
    RecordingSheetBook* book = nullptr; // owned by the window
    std::unique_ptr<TForm1> form;
    std::unique_ptr<TForm3> history;
    std::vector<platform::MessageRequest> shown;
    std::deque<MsgButton> answers;

    void SetUp() override
    {
        platform::Application::instance().setTitle(QStringLiteral("Calcora One"));
        platform::setMessageAnswerer([this](const platform::MessageRequest& r) {
            shown.push_back(r);
            if (answers.empty())
                return r.defaultButton;
            const MsgButton a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        history.reset();
        form.reset();
        platform::setMessageAnswerer(nullptr);
    }

    // Both windows, the history read from listFile (none for a null one).
    void start(const QByteArray& listFile = QByteArray(""))
    {
        if (!listFile.isNull())
            writeBytes(listPath, listFile);
        shown.clear();
        auto control = std::make_unique<RecordingSheetBook>();
        book = control.get();
        form = std::make_unique<TForm1>(std::move(control));
        if (!QFile::exists(languagePath))
            writeBytes(languagePath, "EngHelps.hlp\r\n");
        form->FLanguageFile = languagePath;
        history = std::make_unique<TForm3>(*form, listPath);
        form->Form3 = history.get();
        book->clearLog();
    }

    void setModified(bool on) { book->setProperty(sheet::dispatch::id::Modified, Variant::wordBool(on)); }

    static void writeBytes(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    static QByteArray readBytes(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // The calls the control saw, with window handles made comparable.
    QStringList calls() const
    {
        QStringList out = book->log();
        static const QRegularExpression handle(QStringLiteral("Handle \\d+"));
        for (QString& c : out)
            c.replace(handle, QStringLiteral("Handle h"));
        return out;
    }
    QStringList questions() const
    {
        QStringList out;
        for (const auto& r : shown)
            out << r.caption + QStringLiteral(": ") + r.text;
        return out;
    }
    QString panel(int i) const { return form->StatusBar1->panelText(i); }
};

// The calls of the window's refresh routines, as the control sees them.
inline const QStringList kViewChecks = {"get ShowFormulas", "get ShowTypeMarkers", "get ShowGridLines"};
inline const QStringList kRefreshStatus =
    kViewChecks + QStringList{"call GetActiveCell(&Integer 0, &Integer 0)", "get Modified"};
inline const QStringList kNewDocument =
    QStringList{"call NewWorkbook", "put ShowEditBar(WordBool -1)", "put Modified(WordBool 0)"} + kRefreshStatus;
