// Import and Export on the real window: vCard and CSV files written by hand in
// the style of other address books (KAddressBook, a phone, Thunderbird, Google
// Contacts) brought in, taken out again and brought back; malformed and huge
// files that change nothing.
#include "contacta_fixture.h"

#include "contacta/contact_exchange.h"
#include "contacta/contact_import.h"
#include "platform/ansi.h"

#include <QAction>
#include <QTemporaryDir>
#include <cerrno>
#include <sys/stat.h>

namespace {

const QString kData = QStringLiteral(CONTACTA_TEST_DATA);

QByteArray ansiRecord(const QStringList& fields)
{
    QByteArray out;
    for (const QString& f : fields)
        out += platform::toAnsi(f) + "\r\n";
    return out;
}

class ExchangeTest : public ContactaTest
{
protected:
    void SetUp() override
    {
        ContactaTest::SetUp();
        ASSERT_TRUE(dir.isValid());
        contacta::setFileChooser([this](const contacta::FileRequest& r) {
            requests.push_back(r);
            return chosen;
        });
    }
    void TearDown() override
    {
        contacta::setFileChooser(nullptr);
        ContactaTest::TearDown();
    }
    void importFile(const QString& path)
    {
        chosen = path;
        form->Import1->trigger();
    }
    void exportTo(const QString& path)
    {
        chosen = path;
        form->Export1->trigger();
    }
    static QByteArray read(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    QString chosen;
    std::vector<contacta::FileRequest> requests;
};

const QStringList kAnke = {"Anke de Vries", "anke@example.nl", "+31 6 1234 5678", "Keizersgracht 12",
                           "Amsterdam",     "1015 CS",         "1985-04-12"};
const QStringList kEmile = {"Émile Müller-Lüdenscheidt",
                            "emile@example.ch",
                            "+41 22 555 12 12",
                            "Suite 4, Rue de l'Église 3, Bâtiment B",
                            "Genève",
                            "1204",
                            "No Birthday"};
const QStringList kBjorn = {"Björn Östberg", "bjorn@example.se", "+468123456", "Storgatan 1, Lägenhet 3",
                            "Göteborg",      "411 01",           "1990-01-01"};
const QStringList kJose = {"José García",  "No E-mail",      "+34 91 555 0000", "No Address",
                           "No Town Name", "No Postal Code", "No Birthday"};
const QStringList kSipho = {
    "Sipho Dlamini", "sipho@example.co.za", "082 555 0199", "12 Long Street, Gardens", "Cape Town",
    "8001",          "1988-07-23"};
const QStringList kMary = {"Mary O'Neil", "mary@example.ie", "01 555 1234", "No Address",
                           "Dublin",      "D02 X285",        "--05-09"};
const QStringList kAcme = {"Acme Ltd",     "No E-mail",      "011 555 0000", "No Address",
                           "Johannesburg", "No Postal Code", "No Birthday"};
const QStringList kZoe = {"Zoë Anne Brontë", "zoe@example.com", "+44 7700 900123", "1 Haworth Road",
                          "Keighley",        "BD22 8DR",        "1979-11-30"};
const QStringList kNikolai = {"Nikolai Ørsted", "No E-mail",      "+45 33 12 34 56", "No Address",
                              "No Town Name",   "No Postal Code", "--03-14"};

struct FixtureCase
{
    const char* file;
    std::vector<QStringList> records;
    QStringList report; // lines the report must hold
};

const FixtureCase kFixtures[] = {
    {"kaddressbook.vcf",
     {kAnke, kEmile},
     {"2 contacts were imported from \"kaddressbook.vcf\".",
      "2 skipped:", "the card on line 35: it holds no name, e-mail, telephone, address or birthday",
      "Władysław Ąrtur: the address book cannot store \"ł\", \"Ą\""}},
    {"phone.vcf",
     {kBjorn, kJose},
     {"2 contacts were imported from \"phone.vcf\".", "1 skipped:",
      "the card on line 24: its text is in the character set SHIFT_JIS, which the address book does not read"}},
    {"thunderbird.csv", {kSipho, kMary, kAcme}, {"3 contacts were imported from \"thunderbird.csv\"."}},
    {"google.csv",
     {kZoe, kNikolai},
     {"2 contacts were imported from \"google.csv\".",
      "1 skipped:", "Ωmega Σigma: the address book cannot store \"Ω\", \"Σ\""}},
};

// Each file appends its usable contacts after those already stored, with the
// placeholders where it gave nothing, and the report names what was skipped.
TEST_F(ExchangeTest, ImportsFilesOfOtherAddressBooks)
{
    const QByteArray existing = record({"Old", "o@x", "1", "s", "t", "c", "b"});
    for (const FixtureCase& c : kFixtures) {
        SCOPED_TRACE(c.file);
        shown.clear();
        start(existing);
        importFile(kData + u'/' + QString::fromLatin1(c.file));
        QByteArray expected = existing;
        for (const QStringList& r : c.records)
            expected += ansiRecord(r);
        EXPECT_EQ(fileBytes(), expected);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Information");
        const QStringList report = shown[0].text.split(u'\n', Qt::SkipEmptyParts);
        EXPECT_EQ(report, c.report);
        EXPECT_EQ(listLines().size(), qsizetype(c.records.size()) + 1);
        EXPECT_TRUE(form->btnDelete->isEnabled());
    }
}

// What comes in from another program goes out again as vCard 4.0 and CSV,
// and either file brought back in gives the same contact file.
TEST_F(ExchangeTest, ExportedFilesImportToTheSameContacts)
{
    start("");
    for (const FixtureCase& c : kFixtures)
        importFile(kData + u'/' + QString::fromLatin1(c.file));
    const QByteArray imported = fileBytes();
    ASSERT_EQ(imported.count("\r\n"), 7 * 9);

    for (const char* name : {"out.vcf", "out.csv"}) {
        SCOPED_TRACE(name);
        exportTo(dir.filePath(name));
        EXPECT_EQ(shown.back().text, QStringLiteral("9 contacts were exported to \"%1\".").arg(name));
        EXPECT_TRUE(requests.back().save);
        start("");
        importFile(dir.filePath(name));
        EXPECT_EQ(fileBytes(), imported);
        EXPECT_EQ(shown.back().text, QStringLiteral("9 contacts were imported from \"%1\".").arg(name));
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList({"out.csv", "out.vcf"}));
}

TEST_F(ExchangeTest, ExportWritesVCard4AndCsvAsOtherProgramsReadThem)
{
    start(ansiRecord(kEmile)
          + ansiRecord({"Plain", "No E-mail", "No Telephone/Cell/Fax", "No Address", "No Town Name", "No Postal Code",
                        "some day; maybe"}));
    exportTo(dir.filePath("c.vcf"));
    EXPECT_EQ(read(dir.filePath("c.vcf")),
              QString("BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Émile Müller-Lüdenscheidt\r\n"
                      "N:Müller-Lüdenscheidt;Émile;;;\r\nEMAIL:emile@example.ch\r\n"
                      "TEL;VALUE=text:+41 22 555 12 12\r\n"
                      "ADR:;;Suite 4\\, Rue de l'Église 3\\, Bâtiment B;Genève;;1204;\r\nEND:VCARD\r\n"
                      "BEGIN:VCARD\r\nVERSION:4.0\r\nFN:Plain\r\nN:;Plain;;;\r\n"
                      "BDAY;VALUE=text:some day\\; maybe\r\nEND:VCARD\r\n")
                  .toUtf8());
    exportTo(dir.filePath("c.csv"));
    EXPECT_EQ(read(dir.filePath("c.csv")),
              "\xEF\xBB\xBF"
                  + QString("Name,E-mail Address,Primary Phone,Home Street,Home City,Home Postal Code,Birthday\r\n"
                            "Émile Müller-Lüdenscheidt,emile@example.ch,+41 22 555 12 12,"
                            "\"Suite 4, Rue de l'Église 3, Bâtiment B\",Genève,1204,\r\n"
                            "Plain,,,,,,\"some day; maybe\"\r\n")
                        .toUtf8());
}

// Long lines are folded at 75 octets without cutting a character in two.
TEST_F(ExchangeTest, ExportFoldsLongLines)
{
    const QString street = QString("Straße ").repeated(30).trimmed();
    start(ansiRecord({"Long", "l@x", "1", street, "t", "c", "b"}));
    exportTo(dir.filePath("long.vcf"));
    const QByteArray out = read(dir.filePath("long.vcf"));
    for (const QByteArray& line : out.split('\n'))
        EXPECT_LE(line.size(), 76); // with its CR
    EXPECT_FALSE(QString::fromUtf8(out).contains(QChar(0xFFFD)));
    start(ansiRecord({"Long", "l@x", "1", street, "t", "c", "b"}));
    const QByteArray before = fileBytes();
    importFile(dir.filePath("long.vcf"));
    EXPECT_EQ(fileBytes(), before + before);
}

// A file that is not what it claims, or too large, is refused as a whole with
// a message saying where and why; the contact file stays as it was.
TEST_F(ExchangeTest, MalformedOrHugeFilesChangeNothing)
{
    struct Case
    {
        const char* name;
        QByteArray content;
        const char* message;
    };
    const QByteArray card = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:A\r\nEND:VCARD\r\n";
    const Case cases[] = {
        {"a.vcf", "FN:Nobody\r\n", "line 1: a vCard begins with BEGIN:VCARD"},
        {"b.vcf", card + "BEGIN:VCARD\r\nFN:B\r\n", "the card that begins on line 5 has no END:VCARD"},
        {"c.vcf", "BEGIN:VCARD\r\nFN:A\r\nno colon here\r\nEND:VCARD\r\n",
         "line 3: \"no colon here\" is not a vCard property"},
        {"d.vcf", "BEGIN:VCARD\r\nFN;ENCODING=b:@@@\r\nEND:VCARD\r\n", "line 2: the value of FN is not valid base64"},
        {"e.vcf", QByteArray("BEGIN:VCARD\r\n").repeated(10) + "END:VCARD\r\n", "line 9: cards are nested too deeply"},
        {"f.vcf", "", "the file holds no vCard"},
        {"g.vcf", card + QByteArray(contacta::kMaxImportBytes, ' '), "the file is larger than 16 MB"},
        {"j.vcf", QByteArray("BEGIN:VCARD\nFN:a\nEND:VCARD\n").repeated(contacta::kMaxImportContacts + 1),
         "the file holds more than 100,000 contacts"},
        {"h.csv", "Name,E-mail\r\n\"Open,a@x\r\n", "line 2: a quoted value is never closed"},
        {"i.csv", "Colour,Size\r\nred,10\r\n", "line 1 names no column the address book knows"},
    };
    const QByteArray stored = record({"Kept", "k@x", "1", "s", "t", "c", "b"});
    start(stored);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile f(dir.filePath(c.name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.content);
        f.close();
        shown.clear();
        importFile(f.fileName());
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0].caption, "Address Book");
        EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Nothing was imported from \"%1\": ").arg(c.name)));
        EXPECT_TRUE(shown[0].text.contains(QString::fromUtf8(c.message))) << shown[0].text.toStdString();
        EXPECT_EQ(fileBytes(), stored);
    }
    EXPECT_EQ(listLines(), QStringList({"Kept, k@x, 1"}));

    // Neither a folder nor a pipe is read, and nothing waits on them.
    ASSERT_EQ(::mkfifo(QFile::encodeName(dir.filePath("pipe.vcf")).constData(), 0600), 0);
    for (const QString& special : {dir.path(), dir.filePath("pipe.vcf")}) {
        shown.clear();
        importFile(special);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_TRUE(shown[0].text.contains("not a file of contacts")) << shown[0].text.toStdString();
    }
    EXPECT_EQ(fileBytes(), stored);
}

// The contacts of one import go in together or not at all.
TEST_F(ExchangeTest, ImportThatFailsToWriteAddsNothing)
{
    const QByteArray stored = record({"Kept", "k@x", "1", "s", "t", "c", "b"});
    start(stored);
    platform::SafeFileWriter::setFailureHook([](qint64 written) { return written > 200 ? ENOSPC : 0; });
    importFile(kData + "/thunderbird.csv");
    platform::SafeFileWriter::setFailureHook(nullptr);
    EXPECT_EQ(shownTexts(), QStringList({"Disk full."}));
    EXPECT_EQ(fileBytes(), stored);
    EXPECT_EQ(listLines(), QStringList({"Kept, k@x, 1"}));
}

TEST_F(ExchangeTest, CancelledChooserDoesNothingAndHeldCommandsWait)
{
    const QByteArray stored = record({"Kept", "k@x", "1", "s", "t", "c", "b"});
    start(stored);
    importFile(QString());
    exportTo(QString());
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_TRUE(shown.empty());
    {
        TMainForm::CommandHold hold(*form);
        EXPECT_FALSE(form->Import1->isEnabled());
        form->Import1Click();
        form->Export1Click();
    }
    EXPECT_EQ(requests.size(), 2u);
    EXPECT_EQ(fileBytes(), stored);
}

// The readers on their own: values that break the contact file's lines are
// made into one line, and CSV separators other than commas are found.
TEST(ContactReaders, ValuesBecomeOneLineAndSeparatorsAreFound)
{
    const auto vcards = contacta::readVCards("BEGIN:VCARD\nVERSION:4.0\nFN:Tab\\there\nNOTE:x\n"
                                             "ADR;PREF=2:;;Second;;;;\nADR;PREF=1:;;First\\nFloor 2;Town;;\x1a;\n"
                                             "TEL;VALUE=uri:tel:+1-555-0100;ext=12\nEND:VCARD\n");
    ASSERT_EQ(vcards.contacts.size(), 1u);
    const contacta::Fields& f = vcards.contacts[0].fields;
    EXPECT_EQ(f[contacta::Name], "Tab\\there");
    EXPECT_EQ(f[contacta::Street], "First, Floor 2");
    EXPECT_EQ(f[contacta::Town], "Town");
    EXPECT_EQ(f[contacta::Code], "");
    EXPECT_EQ(f[contacta::Tele], "+1-555-0100");

    const auto tooLong = contacta::readVCards("BEGIN:VCARD\nFN:" + QByteArray(40000, 'x') + "\nEND:VCARD\n");
    ASSERT_EQ(tooLong.skipped.size(), 1u);
    EXPECT_EQ(tooLong.skipped[0].reason, "a field is longer than 32,767 characters");

    // Outlook's columns, in Windows-1252 with semicolons as some locales
    // write them, and its "0/0/00" for no birthday.
    const auto outlook = contacta::readContactCsv("First Name;Middle Name;Last Name;File As;E-mail Address;"
                                                  "Mobile Phone;Home Street;Home City;Home Postal Code;Birthday\r\n"
                                                  "Ren\xe9;;Dupont;Dupont, Ren\xe9;r@x;06;1 rue;Lyon;69001;0/0/00\r\n"
                                                  ";;;Martin, Anne;;;;;;4/12/1985\r\n");
    ASSERT_EQ(outlook.contacts.size(), 2u);
    EXPECT_EQ(outlook.contacts[0].fields, (contacta::Fields{"René Dupont", "r@x", "06", "1 rue", "Lyon", "69001", ""}));
    EXPECT_EQ(outlook.contacts[1].fields[contacta::Name], "Martin, Anne");
    EXPECT_EQ(outlook.contacts[1].fields[contacta::Birth], "4/12/1985");

    for (const char* csv : {"Name;Phone\r\n\"A; B\";1\r\n", "Name\tPhone\nA; B\t1\n"}) {
        const auto rows = contacta::readContactCsv(csv);
        ASSERT_EQ(rows.contacts.size(), 1u) << csv;
        EXPECT_EQ(rows.contacts[0].fields[contacta::Name], "A; B");
        EXPECT_EQ(rows.contacts[0].fields[contacta::Tele], "1");
    }
}

} // namespace
