// What Save and Delete do when "Address.dat" is read-only or a symbolic
// link: a read-only file is refused before anything is written, and a link
// is written through to the file it names.
#include "contacta_fixture.h"

#include <QDir>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QByteArray kAlice = record({"Alice", "alice@example.com", "555 1234", "1 Long St", "Cape Town", "8001", "1 May"});
const QByteArray kBob = record({"Bob", "No E-mail", "021", "2 Short St", "Paarl", "7646", "2 June"});

class ContactaFileTargetTest : public ContactaTest
{
protected:
    QStringList leftovers() const
    {
        return QDir(QCoreApplication::applicationDirPath())
            .entryList({QStringLiteral(".Address.dat*")}, QDir::Files | QDir::Hidden);
    }
    void saveNamed(const QString& name)
    {
        form->btnNewAdd->click();
        form->edtName->setText(name);
        form->btnSave->click();
    }
};

TEST_F(ContactaFileTargetTest, AReadOnlyFileIsNeitherAppendedToNorRewritten)
{
    start(kAlice + kBob);
    ::chmod(QFile::encodeName(dataPath).constData(), 0444);
    saveNamed(QStringLiteral("Eve"));
    EXPECT_EQ(shownTexts().last(), "Access denied.");
    EXPECT_EQ(shown.back().caption, "Address Book");

    shown.clear();
    form->ListBox1->setVisible(true);
    select("Bob, No E-mail, 021");
    form->btnDelete->click();
    EXPECT_EQ(shownTexts(), QStringList({"No Selection Made for Deletion!"}));

    EXPECT_EQ(fileBytes(), kAlice + kBob);
    struct stat st
    {};
    ::stat(QFile::encodeName(dataPath).constData(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0444u);
    EXPECT_TRUE(leftovers().isEmpty());
}

TEST_F(ContactaFileTargetTest, ALinkIsWrittenThroughToItsTarget)
{
    QTemporaryDir elsewhere;
    const QString real = elsewhere.filePath(QStringLiteral("contacts.dat"));
    {
        QFile f(real);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(kAlice + kBob);
    }
    QFile::remove(dataPath);
    ASSERT_EQ(::symlink(QFile::encodeName(real).constData(), QFile::encodeName(dataPath).constData()), 0);
    form = std::make_unique<TMainForm>();
    form->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_EQ(listLines().size(), 2);

    saveNamed(QStringLiteral("Eve"));
    select("Alice, alice@example.com, 555 1234");
    form->btnDelete->click();

    EXPECT_TRUE(QFileInfo(dataPath).isSymLink());
    QFile f(real);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray eve = record(
        {"Eve", "No E-mail", "No Telephone/Cell/Fax", "No Address", "No Town Name", "No Postal Code", "No Birthday"});
    EXPECT_EQ(f.readAll(), eve + kBob);
    EXPECT_TRUE(leftovers().isEmpty());
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"contacts.dat"});
}

} // namespace
