// Prints the MIME type that the desktop's file-type database gives each file
// named on the command line, by its content first, one per line.
#include <QCoreApplication>
#include <QMimeDatabase>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QMimeDatabase db;
    for (const QString& path : QCoreApplication::arguments().mid(1))
        out << db.mimeTypeForFile(path, QMimeDatabase::MatchContent).name() << '\n';
    return 0;
}
