// calcora-convert IN OUT [--to FORMAT]: the command line around converter.h.
#include "convert/converter.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    QStringList arguments = QCoreApplication::arguments();
    arguments.removeFirst();
    if (arguments.contains(QStringLiteral("--help")) || arguments.contains(QStringLiteral("-h"))) {
        QTextStream(stdout) << sheet::convert::usage();
        return sheet::convert::Done;
    }
    QString error;
    const auto options = sheet::convert::parseArguments(arguments, &error);
    if (!options) {
        err << "calcora-convert: " << error << Qt::endl << sheet::convert::usage();
        return sheet::convert::Usage;
    }
    return sheet::convert::convert(*options, err);
}
