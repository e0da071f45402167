// A real address-book window on the test's own "Address.dat", with message
// boxes answered by the test.
#pragma once

#include "contacta/main_form.h"
#include "platform/application.h"
#include "platform/dialogs.h"
#include "platform/safe_file.h"
#include "platform/widgets/glyph_button.h"
#include "platform/widgets/labeled_edit.h"

#include "contacta/contact_list.h"
#include <QCoreApplication>
#include <QFile>
#include <deque>
#include <gtest/gtest.h>
#include <memory>

class ContactaTest : public ::testing::Test
{
protected:
    const QString dataPath = QCoreApplication::applicationDirPath() + QStringLiteral("/Address.dat");
    std::unique_ptr<TMainForm> form;
    std::vector<platform::MessageRequest> shown;
    std::deque<platform::MsgButton> answers;

    void SetUp() override
    {
        platform::Application::instance().setTitle(QStringLiteral("Address Book"));
        platform::setMessageAnswerer([this](const platform::MessageRequest& r) {
            shown.push_back(r);
            if (answers.empty())
                return r.defaultButton;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        });
    }
    void TearDown() override
    {
        form.reset();
        platform::setMessageAnswerer(nullptr);
        platform::SafeFileWriter::setFailureHook(nullptr);
        QFile::remove(dataPath);
    }

    void writeFile(const QByteArray& bytes)
    {
        QFile f(dataPath);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QByteArray fileBytes() const
    {
        QFile f(dataPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Starts the window on a file, or on none for a null content.
    void start(const QByteArray& content)
    {
        QFile::remove(dataPath);
        if (!content.isNull())
            writeFile(content);
        form = std::make_unique<TMainForm>();
        form->show();
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }
    QStringList listLines() const
    {
        QStringList lines;
        for (int i = 0; i < form->ListBox1->count(); ++i)
            lines << form->ListBox1->text(i);
        return lines;
    }
    void select(const QString& line)
    {
        const int row = form->ListBox1->findLine(line);
        ASSERT_GE(row, 0) << line.toStdString();
        form->ListBox1->setCurrentRow(row);
    }
    QStringList boxes() const
    {
        return {form->edtName->text(), form->edtEmail->text(), form->edtTele->text(), form->edtStreet->text(),
                form->edtTown->text(), form->edtCode->text(),  form->edtBirth->text()};
    }
    QStringList shownTexts() const
    {
        QStringList texts;
        for (const auto& r : shown)
            texts << r.text;
        return texts;
    }
};

// Seven CR LF lines.
inline QByteArray record(const QStringList& fields)
{
    QByteArray out;
    for (const QString& f : fields)
        out += f.toLatin1() + "\r\n";
    return out;
}
