// A PostgreSQL server of the test program's own: a new cluster in a
// temporary folder, password logins only, listening on the loopback address
// at a free port, run as an unprivileged user (the server refuses root),
// and stopped when the program ends. When it cannot start, why is kept, so
// that the tests that need it skip saying so.
#pragma once

#include "odbc_fixture.h"

#include <QString>

namespace sheet::database::test {

class PostgresCluster
{
public:
    PostgresCluster();
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    const PostgresServer& server() const { return server_; }
    const QString& failure() const { return failure_; }

private:
    void stop();
    bool start();
    bool run(const QString& program, const QStringList& arguments, QString* output = nullptr);

    QString folder_;
    QString bin_;
    QString user_; // whom the server runs as when the tests run as root
    unsigned uid_ = 0, gid_ = 0;
    PostgresServer server_;
    QString failure_;
    bool running_ = false;
};

// The one cluster of the program, started on first use.
PostgresCluster& postgres();

} // namespace sheet::database::test
