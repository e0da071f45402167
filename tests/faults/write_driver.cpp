// velmora-write-driver: one save by one of the programs' own writers, for the
// fault-injection tests, which stop or kill it part-way (see
// platform/safe_file.cpp for VELMORA_WRITE_FAULT) and then look at the file.
//   history PATH COUNT        the document history's write of COUNT entries
//   contacta-save PATH NAME   Contacta's Save of a new contact named NAME
//   contacta-delete PATH      Contacta's Delete of the first line of its list
// Exits 0 when the save succeeded and 1, with the message on stderr, when it
// failed.
#include "calcora/documents/history_file.h"
#include "contacta/contact_list.h"
#include "contacta/main_form.h"
#include "platform/dialogs.h"
#include "platform/errors.h"
#include "platform/widgets/labeled_edit.h"

#include <QApplication>

#include <cstdio>

namespace {

int fail(const QString& text)
{
    std::fprintf(stderr, "%s\n", qPrintable(text));
    return 1;
}

QStringList historyEntries(int count)
{
    QStringList entries;
    for (int i = 0; i < count; ++i)
        entries << QStringLiteral("/home/user/Documents/Budgets/%1/quarterly budget %2.vwb").arg(2000 + i % 25).arg(i);
    return entries;
}

// Contacta's routines on a window that is never shown, with its file at path;
// every message box takes its default answer and an error fails the run.
int runContacta(const QString& command, const QString& path, const QString& name)
{
    QString error;
    platform::setMessageAnswerer([&](const platform::MessageRequest& r) {
        if (r.icon == platform::MsgIcon::Error || r.text.startsWith(QLatin1String("No Selection")))
            error = r.text;
        return r.defaultButton;
    });
    TMainForm form;
    form.FDataPath = path;
    if (command == QLatin1String("contacta-save")) {
        form.edtName->setText(name);
        form.SaveAddress();
    } else {
        form.LoadAddressList();
        if (form.ListBox1->count() == 0)
            return fail(QStringLiteral("nothing to delete"));
        form.ListBox1->setCurrentRow(0);
        form.btnDeleteClick();
    }
    return error.isEmpty() ? 0 : fail(error);
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    try {
        if (args.size() == 4 && args[1] == QLatin1String("history")) {
            history::write(args[2], historyEntries(args[3].toInt()));
            return 0;
        }
        if ((args.size() == 4 && args[1] == QLatin1String("contacta-save"))
            || (args.size() == 3 && args[1] == QLatin1String("contacta-delete")))
            return runContacta(args[1], args[2], args.value(3));
    } catch (const platform::Failure& f) {
        return fail(f.text());
    }
    return fail(QStringLiteral("usage: velmora-write-driver history PATH COUNT | contacta-save PATH NAME | "
                               "contacta-delete PATH"));
}
