// The about box of the suite: ShowForm shows, modally over the program's
// active window, the program's name and version, the suite's name and the
// date the suite was built, and returns once the user has closed it.
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// Every text is made on the heap: a literal's characters would stay in
// this library's memory, and a copy Qt keeps would point into it after the
// library is unloaded.
QString text(const char* latin1) { return QString::fromLatin1(latin1); }

// The suite's programs by the name each gives itself.
QString programTitle()
{
    const QString name = QCoreApplication::applicationName();
    if (name == QLatin1String("calcora"))
        return text("Calcora One");
    if (name == QLatin1String("contacta"))
        return text("Contacta");
    return name;
}

QString programVersion()
{
    const QString version = QCoreApplication::applicationVersion();
    return version.isEmpty() ? text(VELMORA_VERSION) : version;
}

} // namespace

extern "C" __attribute__((visibility("default"))) void ShowForm()
{
    QDialog box(QApplication::activeWindow());
    box.setObjectName(text("InfopaneAbout"));
    box.setWindowTitle(text("About %1").arg(programTitle()));
    auto* layout = new QVBoxLayout(&box);
    auto* title = new QLabel(text("<h2>%1</h2>").arg(programTitle().toHtmlEscaped()));
    title->setObjectName(text("programName"));
    auto* version = new QLabel(text("Version %1").arg(programVersion()));
    version->setObjectName(text("programVersion"));
    auto* suite = new QLabel(text("Part of Velmora Personal"));
    suite->setObjectName(text("suiteName"));
    auto* built = new QLabel(text("Built %1").arg(text(VELMORA_BUILD_DATE)));
    built->setObjectName(text("buildDate"));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok);
    // By name, not by member pointer: a functor connection's code would stay
    // with Qt after the library is unloaded, and Qt frees it later.
    QObject::connect(buttons, SIGNAL(accepted()), &box, SLOT(accept()));
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(version), static_cast<QWidget*>(suite),
                       static_cast<QWidget*>(built), static_cast<QWidget*>(buttons)})
        layout->addWidget(w);
    box.exec();
}
