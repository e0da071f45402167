// Starting and stopping the test program's PostgreSQL cluster.
#include "postgres_server.h"

#include <QCollator>
#include <QDir>
#include <QDirIterator>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <unistd.h>

namespace sheet::database::test {
namespace {

// The newest installed server's programs.
QString serverPrograms()
{
    QStringList versions = QDir(QStringLiteral("/usr/lib/postgresql")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    QCollator numeric;
    numeric.setNumericMode(true);
    std::sort(versions.begin(), versions.end(), numeric);
    for (auto it = versions.rbegin(); it != versions.rend(); ++it) {
        const QString bin = QStringLiteral("/usr/lib/postgresql/%1/bin").arg(*it);
        if (QFileInfo(bin + QStringLiteral("/initdb")).isExecutable())
            return bin;
    }
    return {};
}

int freePort()
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0
        && getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    close(fd);
    return port;
}

QString newPassword()
{
    QString out;
    for (int i = 0; i < 24; ++i)
        out += QChar(u'a' + QRandomGenerator::global()->bounded(26));
    return out + QStringLiteral("!;{x}");
}

} // namespace

PostgresCluster::PostgresCluster()
{
    running_ = start();
    if (!running_)
        server_ = {};
}

PostgresCluster::~PostgresCluster()
{
    stop();
    if (!folder_.isEmpty())
        QDir(folder_).removeRecursively();
}

bool PostgresCluster::run(const QString& program, const QStringList& arguments, QString* output)
{
    QProcess p;
    QStringList args = arguments;
    QString command = bin_ + u'/' + program;
    if (!user_.isEmpty()) {
        args = QStringList{QStringLiteral("-u"), user_, QStringLiteral("--"), command} + arguments;
        command = QStringLiteral("runuser");
    }
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(command, args);
    const bool ok = p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QString said = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (output)
        *output = said;
    if (!ok)
        failure_ = QStringLiteral("%1 failed: %2").arg(program, said.isEmpty() ? p.errorString() : said.right(400));
    return ok;
}

bool PostgresCluster::start()
{
    bin_ = serverPrograms();
    if (bin_.isEmpty()) {
        failure_ = QStringLiteral("no PostgreSQL server programs under /usr/lib/postgresql");
        return false;
    }
    char pattern[] = "/tmp/velmora-pg-XXXXXX";
    if (!mkdtemp(pattern)) {
        failure_ = QStringLiteral("no temporary folder");
        return false;
    }
    folder_ = QString::fromLocal8Bit(pattern);
    if (geteuid() == 0) {
        const passwd* pw = getpwnam("postgres");
        if (!pw)
            pw = getpwnam("nobody");
        if (!pw || chown(pattern, pw->pw_uid, pw->pw_gid) != 0) {
            failure_ = QStringLiteral("no unprivileged user to run the server as");
            return false;
        }
        user_ = QString::fromLocal8Bit(pw->pw_name);
        uid_ = pw->pw_uid;
        gid_ = pw->pw_gid;
    }
    server_.user = QStringLiteral("velmora");
    server_.password = newPassword();
    server_.database = QStringLiteral("postgres");
    const QString pwfile = folder_ + QStringLiteral("/pw");
    {
        QFile f(pwfile);
        if (!f.open(QIODevice::WriteOnly))
            return false;
        f.write(server_.password.toUtf8() + '\n');
    }
    if (!user_.isEmpty() && chown(QFile::encodeName(pwfile).constData(), uid_, gid_) != 0) {
        failure_ = QStringLiteral("cannot hand the password file to %1").arg(user_);
        return false;
    }
    const QString data = folder_ + QStringLiteral("/data");
    if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("-U"), server_.user,
                                        QStringLiteral("--auth=scram-sha-256"), QStringLiteral("--pwfile=") + pwfile,
                                        QStringLiteral("-E"), QStringLiteral("UTF8"), QStringLiteral("--no-locale")}))
        return false;
    const int port = freePort();
    if (port == 0) {
        failure_ = QStringLiteral("no free port on the loopback address");
        return false;
    }
    server_.port = QString::number(port);
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), data, QStringLiteral("-l"), folder_ + QStringLiteral("/log"),
                QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30"), QStringLiteral("-o"),
                QStringLiteral("-c listen_addresses=127.0.0.1 -p %1 -k %2").arg(server_.port, folder_),
                QStringLiteral("start")});
}

void PostgresCluster::stop()
{
    if (!running_)
        return;
    running_ = false;
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), folder_ + QStringLiteral("/data"), QStringLiteral("-m"),
                                   QStringLiteral("fast"), QStringLiteral("-w"), QStringLiteral("stop")});
}

PostgresCluster& postgres()
{
    static PostgresCluster cluster;
    return cluster;
}

} // namespace sheet::database::test
