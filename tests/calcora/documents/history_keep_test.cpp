// A document history that could not be read is never written over: a large
// list is read whole, and a list file that cannot be read is set aside (or,
// where it cannot be, left alone) before the end of the run writes its list.
#include "window_fixture.h"

#include "calcora/documents/history_file.h"

#include <QDir>
#include <QFileInfo>

#include <unistd.h>

namespace {

class HistoryKeepTest : public CalcoraWindowTest
{
protected:
    // A list file that is there but cannot be read, even by the superuser
    // whom permissions do not stop: a link to the process's own memory,
    // whose first page is never mapped, so reading it fails.
    void makeUnreadable() { ASSERT_EQ(::symlink("/proc/self/mem", QFile::encodeName(listPath).constData()), 0); }
};

TEST_F(HistoryKeepTest, ALargeListIsReadWholeAndWrittenBackToItsLimit)
{
    QByteArray bytes;
    QStringList all;
    for (int i = 0; bytes.size() <= 9 << 20; ++i) {
        all << QStringLiteral("/work/books/%1/a-long-folder-name-for-the-test/budget.vwb").arg(i);
        bytes += all.back().toLatin1() + "\r\n";
    }
    start(bytes);
    EXPECT_TRUE(shown.empty()) << questions().join(", ").toStdString();
    EXPECT_EQ(history->entries().size(), all.size());
    history.reset();
    EXPECT_EQ(readBytes(listPath), history::format(all.mid(0, history::kMaxEntries)));
}

TEST_F(HistoryKeepTest, AnUnreadableListIsSetAsideAndANewOneStarted)
{
    writeBytes(listPath + ".bad", "an older one");
    makeUnreadable();
    start(QByteArray());
    EXPECT_EQ(questions(), QStringList({"Calcora One: File not Found!",
                                        QStringLiteral("Calcora One: The document history could not be read. It is "
                                                       "kept as \"%1.bad-2\", and a new one is started.")
                                            .arg(listPath)}));
    history->insertAtTop(QStringLiteral("/w/new.vwb"));
    history.reset();
    EXPECT_EQ(readBytes(listPath), "/w/new.vwb\r\n");
    EXPECT_EQ(QFileInfo(listPath + ".bad-2").symLinkTarget(), QStringLiteral("/proc/self/mem"));
    EXPECT_EQ(readBytes(listPath + ".bad"), "an older one");
}

TEST_F(HistoryKeepTest, AnUnreadableListThatCannotBeSetAsideIsLeftAlone)
{
    writeBytes(listPath + ".bad", "taken");
    for (int n = 2; n <= 100; ++n)
        writeBytes(listPath + ".bad-" + QString::number(n), "taken");
    makeUnreadable();
    start(QByteArray());
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[1].text.contains("will not be saved")) << shown[1].text.toStdString();
    history->insertAtTop(QStringLiteral("/w/new.vwb"));
    history.reset();
    EXPECT_EQ(shown.size(), 2u);
    EXPECT_TRUE(QFileInfo(listPath).isSymLink());
}

TEST_F(HistoryKeepTest, AMissingListStaysTheFirstStartAndADanglingLinkIsWrittenThrough)
{
    ASSERT_EQ(::symlink("real.dat", QFile::encodeName(listPath).constData()), 0);
    start(QByteArray());
    EXPECT_EQ(questions(), QStringList{"Calcora One: File not Found!"});
    history->insertAtTop(QStringLiteral("/w/new.vwb"));
    history.reset();
    EXPECT_TRUE(QFileInfo(listPath).isSymLink());
    EXPECT_EQ(readBytes(dir.filePath(QStringLiteral("real.dat"))), "/w/new.vwb\r\n");
}

} // namespace
