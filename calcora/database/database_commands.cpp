// The Database menu: connect, query and disconnect, all through the
// control, which asks the user for the data source and the statement and
// holds the connection. The window's only record of a connection is the
// enabled state of Query, Disconnect and the Query button, which always
// change together.
#include "calcora/shell/main_form.h"

#include <QAction>

namespace {

void enableQuery(TForm1& form, bool on)
{
    form.Query1->setEnabled(on);
    form.Disconnect1->setEnabled(on);
    form.btnQuery->setEnabled(on);
}

} // namespace

// A call that returns enables querying whatever its result code says; one
// that fails leaves the items as they were.
void TForm1::Connect1Click()
{
    QString connection;
    std::int16_t result = 0;
    FBook1->ConnectDatabase(connection, true, result);
    enableQuery(*this, true);
}

void TForm1::Query1Click()
{
    QString query;
    bool flag5 = true, flag6 = true, flag7 = true, flag8 = true;
    std::int16_t result = 0;
    FBook1->RunDatabaseQuery(query, 1, 1, true, flag5, flag6, flag7, flag8, result);
}

void TForm1::Disconnect1Click()
{
    FBook1->DisconnectDatabase();
    enableQuery(*this, false);
}
