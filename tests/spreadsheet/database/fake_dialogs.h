// A stand-in for the control's database dialogs that answers from what the
// test set and records what it was asked.
#pragma once

#include "database/database_link.h"

#include <QStringList>

namespace sheet::database::test {

class FakeDialogs : public DatabaseDialogs
{
public:
    std::optional<SourceChoice> source;
    std::optional<Credentials> credentials;
    std::optional<QString> statement;
    // Cancel the fetch once this many rows came in.
    std::int64_t cancelAfter = -1;

    std::vector<DataSource> sourcesOffered;
    QStringList asked; // "source", "login:<source>:<user>:<message>", "statement"
    std::vector<Table> tablesSeen;
    QStringList columnsSeen;
    std::int64_t changed = -2;
    bool cut = false;
    int fetches = 0;
    bool fetchOpen = false;

    std::optional<SourceChoice> chooseSource(const std::vector<DataSource>& sources) override
    {
        sourcesOffered = sources;
        asked << QStringLiteral("source");
        return source;
    }
    std::optional<Credentials> askCredentials(const QString& src, const QString& user, const QString& message) override
    {
        asked << QStringLiteral("login:%1:%2:%3").arg(src, user, message);
        return credentials;
    }
    std::optional<QString> askStatement(const QString&, Catalog& catalog) override
    {
        asked << QStringLiteral("statement");
        tablesSeen = catalog.tables();
        for (const Table& t : tablesSeen)
            if (t.name == QLatin1String("kinds"))
                columnsSeen = catalog.columns(t);
        return statement;
    }
    void beginFetch() override
    {
        ++fetches;
        fetchOpen = true;
    }
    bool fetchProgress(std::int64_t rows) override { return cancelAfter < 0 || rows < cancelAfter; }
    void endFetch() override { fetchOpen = false; }
    void rowsChanged(std::int64_t rows) override { changed = rows; }
    void resultCut(int, int, bool, bool) override { cut = true; }
};

} // namespace sheet::database::test
