// The zip layer: what it writes reads back, whole or streamed in pieces of
// any size, and damaged or hostile archives are refused with a message
// before they cost memory.
#include "io/xlsx/zip_archive.h"

#include <gtest/gtest.h>

#include <zlib.h>

namespace sheet::xlsx {
namespace {

QByteArray archiveOf(const std::vector<std::pair<QString, QByteArray>>& entries)
{
    ZipWriter w;
    for (const auto& [name, data] : entries)
        w.add(name, data);
    return w.finish();
}

// An entry written in pieces, straight into a sink, gives the very bytes of
// the same entry added whole in memory, and reads back with its checksum
// right: on both sides of the length where pieces start to be deflated as
// they come, and with empty pieces among them.
TEST(ZipWriter, EntriesInPiecesStreamTheBytesOfWholeOnes)
{
    for (const qsizetype length : {qsizetype(100), qsizetype(3) << 20}) {
        QByteArray text;
        for (qsizetype i = 0; text.size() < length; ++i)
            text += "<c r=\"A" + QByteArray::number(i) + "\"><v>" + QByteArray::number(i * 7919 % 100003) + "</v></c>";
        const QByteArray whole = archiveOf({{QStringLiteral("a.xml"), "<x/>"}, {QStringLiteral("sheet.xml"), text}});

        io::MemorySink sink;
        ZipWriter w(sink);
        w.add(QStringLiteral("a.xml"), "<x/>");
        w.begin(QStringLiteral("sheet.xml"));
        for (qsizetype at = 0; at < text.size(); at += 65537) {
            w.write(QByteArrayView(text).sliced(at, std::min<qsizetype>(65537, text.size() - at)));
            w.write({});
        }
        w.end();
        EXPECT_TRUE(w.finish().isEmpty());
        EXPECT_FALSE(w.tooLarge());
        const QByteArray streamed = sink.take();
        EXPECT_EQ(streamed, whole) << length;
        ZipReader r;
        ASSERT_EQ(r.open(streamed).toStdString(), "");
        QString error;
        EXPECT_EQ(r.read(QStringLiteral("sheet.xml"), &error), text);
        EXPECT_EQ(error.toStdString(), "");
    }
}

std::string openError(const QByteArray& archive, ZipLimits limits = {})
{
    ZipReader r(limits);
    return r.open(archive).toStdString();
}

std::string readError(const QByteArray& archive, const QString& name, ZipLimits limits = {})
{
    ZipReader r(limits);
    const QString opened = r.open(archive);
    if (!opened.isEmpty())
        return "open: " + opened.toStdString();
    QString error;
    r.read(name, &error);
    return error.toStdString();
}

void put32(QByteArray& b, qsizetype at, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        b[at + i] = char((v >> (8 * i)) & 0xff);
}

quint32 u32At(const QByteArray& b, qsizetype at)
{
    quint32 v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | quint8(b[at + i]);
    return v;
}

qsizetype centralDirectory(const QByteArray& b) { return b.lastIndexOf(QByteArray("PK\x01\x02", 4)); }

TEST(ZipArchive, WrittenEntriesReadBackWhateverTheirNameCaseOrSlash)
{
    const QByteArray big = QByteArray("<row>1</row>").repeated(5000);
    const QByteArray archive = archiveOf({{QStringLiteral("[Content_Types].xml"), "tiny"},
                                          {QStringLiteral("xl/worksheets/sheet1.xml"), big},
                                          {QStringLiteral("xl/empty.xml"), {}},
                                          {QStringLiteral("xl/\u00e9t\u00e9.xml"), "utf8 name"}});
    ASSERT_LT(archive.size(), big.size() / 10) << "large entries are deflated";
    ZipReader r;
    ASSERT_EQ(r.open(archive).toStdString(), "");
    QString error;
    EXPECT_EQ(r.read(QStringLiteral("/XL/Worksheets/Sheet1.xml"), &error), big);
    EXPECT_EQ(r.read(QStringLiteral("[Content_Types].xml"), &error), "tiny");
    EXPECT_EQ(r.read(QStringLiteral("xl/empty.xml"), &error), QByteArray());
    EXPECT_EQ(r.read(QStringLiteral("xl/\u00e9t\u00e9.xml"), &error), "utf8 name");
    EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    r.read(QStringLiteral("xl/missing.xml"), &error);
    EXPECT_NE(error.toStdString().find("missing"), std::string::npos);
}

TEST(ZipArchive, RefusesWhatIsNotAWholeArchive)
{
    const QByteArray good = archiveOf({{QStringLiteral("a.xml"), QByteArray("x").repeated(1000)}});
    EXPECT_NE(openError({}), "");
    EXPECT_NE(openError("PK\x03\x04 not really a zip at all, just text"), "");
    EXPECT_NE(openError(good.left(good.size() - 10)), "") << "end record cut";
    EXPECT_NE(openError(good.mid(0, centralDirectory(good)) + good.right(22)), "") << "directory missing";
    // A body cut short is found when the entry is read.
    QByteArray cut = good;
    cut.remove(40, 10);
    put32(cut, cut.size() - 6, quint32(centralDirectory(cut)));
    EXPECT_NE(readError(cut, QStringLiteral("a.xml")), "");
}

TEST(ZipArchive, RefusesDamagedOrLyingEntries)
{
    const QByteArray body = QByteArray("0123456789").repeated(500);
    const QByteArray good = archiveOf({{QStringLiteral("a.xml"), body}});
    const qsizetype dir = centralDirectory(good);

    QByteArray badCrc = good;
    put32(badCrc, dir + 16, 0x12345678);
    EXPECT_NE(readError(badCrc, QStringLiteral("a.xml")).find("checksum"), std::string::npos);

    QByteArray smaller = good; // claims fewer bytes than inflate gives
    put32(smaller, dir + 24, quint32(body.size() / 2));
    EXPECT_NE(readError(smaller, QStringLiteral("a.xml")), "");

    QByteArray larger = good;
    put32(larger, dir + 24, quint32(body.size() * 2));
    EXPECT_NE(readError(larger, QStringLiteral("a.xml")), "");

    QByteArray offset = good; // local header outside the file
    put32(offset, dir + 42, 0x7fff0000);
    EXPECT_NE(openError(offset), "");

    QByteArray method = good;
    method[dir + 10] = 12; // bzip2
    EXPECT_NE(readError(method, QStringLiteral("a.xml")).find("method"), std::string::npos);

    QByteArray encrypted = good;
    encrypted[dir + 8] = char(encrypted[dir + 8] | 1);
    EXPECT_NE(openError(encrypted).find("encrypted"), std::string::npos);

    QByteArray zip64 = good;
    put32(zip64, dir + 24, 0xffffffff);
    EXPECT_NE(openError(zip64).find("ZIP64"), std::string::npos);

    const QByteArray twice = archiveOf({{QStringLiteral("a.xml"), "1"}, {QStringLiteral("A.XML"), "2"}});
    EXPECT_NE(openError(twice).find("twice"), std::string::npos);
}

TEST(ZipArchive, CapsStopBombsBeforeInflating)
{
    ZipLimits small;
    small.maxEntryBytes = 100000;
    small.maxTotalBytes = 150000;
    small.maxEntries = 3;
    small.maxRatio = 50;
    small.ratioFloorBytes = 1000;
    const QByteArray zeros(90000, '\0'); // shrinks about a thousandfold
    EXPECT_NE(readError(archiveOf({{QStringLiteral("z"), zeros}}), QStringLiteral("z"), small).find("bomb"),
              std::string::npos);

    QByteArray noise(90000, '\0');
    quint32 seed = 1;
    for (char& c : noise)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    EXPECT_EQ(readError(archiveOf({{QStringLiteral("n"), noise}}), QStringLiteral("n"), small), "");
    EXPECT_NE(
        readError(archiveOf({{QStringLiteral("n"), noise + noise}}), QStringLiteral("n"), small).find("too large"),
        std::string::npos);

    ZipReader r(small);
    const QByteArray two = archiveOf({{QStringLiteral("a"), noise}, {QStringLiteral("b"), noise}});
    ASSERT_EQ(r.open(two).toStdString(), "");
    QString error;
    r.read(QStringLiteral("a"), &error);
    EXPECT_TRUE(error.isEmpty());
    r.read(QStringLiteral("b"), &error);
    EXPECT_NE(error.toStdString().find("more than"), std::string::npos) << "total cap";

    EXPECT_NE(openError(archiveOf({{QStringLiteral("1"), "a"},
                                   {QStringLiteral("2"), "b"},
                                   {QStringLiteral("3"), "c"},
                                   {QStringLiteral("4"), "d"}}),
                        small),
              "");
}

// A stream read in pieces of chunk bytes, and its error after the end.
std::pair<QByteArray, std::string> drain(ByteSource& source, qsizetype chunk)
{
    QByteArray out;
    std::vector<char> piece(static_cast<size_t>(chunk));
    while (const qsizetype got = source.read(piece.data(), chunk)) {
        EXPECT_LE(got, chunk);
        out.append(piece.data(), got);
    }
    EXPECT_EQ(source.read(piece.data(), chunk), 0) << "stays at its end";
    return {out, source.error().toStdString()};
}

std::pair<QByteArray, std::string> streamEntry(const QByteArray& archive, const QString& name, qsizetype chunk,
                                               ZipLimits limits = {})
{
    ZipReader r(limits);
    const QString opened = r.open(archive);
    if (!opened.isEmpty())
        return {{}, "open: " + opened.toStdString()};
    QString error;
    const std::unique_ptr<ByteSource> source = r.stream(name, &error);
    if (!source)
        return {{}, "refused: " + error.toStdString()};
    EXPECT_EQ(error.toStdString(), "");
    return drain(*source, chunk);
}

const qsizetype kChunks[] = {1, 7, 4096, 1 << 20};

TEST(ZipStream, GivesEveryEntryWholeInPiecesOfAnySize)
{
    QByteArray big;
    for (int i = 0; i < 6000; ++i)
        big += "<c r=\"A" + QByteArray::number(i) + "\"><v>" + QByteArray::number(i * 7 % 1000) + "</v></c>";
    const QByteArray archive = archiveOf(
        {{QStringLiteral("big.xml"), big}, {QStringLiteral("stored.xml"), "tiny"}, {QStringLiteral("empty.xml"), {}}});
    for (const qsizetype chunk : kChunks) {
        EXPECT_EQ(streamEntry(archive, QStringLiteral("big.xml"), chunk), std::make_pair(big, std::string()));
        EXPECT_EQ(streamEntry(archive, QStringLiteral("stored.xml"), chunk),
                  std::make_pair(QByteArray("tiny"), std::string()));
        EXPECT_EQ(streamEntry(archive, QStringLiteral("empty.xml"), chunk),
                  std::make_pair(QByteArray(), std::string()));
    }
    EXPECT_NE(streamEntry(archive, QStringLiteral("none.xml"), 10).second.find("missing"), std::string::npos);
}

TEST(ZipStream, DamageAndLiesShowAtTheEndAndNoMoreBytesThanDeclared)
{
    const QByteArray body = QByteArray("0123456789abcdef").repeated(4000);
    const QByteArray good = archiveOf({{QStringLiteral("a.xml"), body}});
    const qsizetype dir = centralDirectory(good);
    struct Case
    {
        const char* name;
        qsizetype at;
        quint32 value;
        const char* message;
        qsizetype bytesAtMost;
    };
    const quint32 packed = u32At(good, dir + 20);
    const Case cases[] = {
        {"bad checksum", dir + 16, 0x12345678, "is damaged (checksum)", body.size()},
        {"declares fewer bytes", dir + 24, quint32(body.size() / 2), "damaged or larger than it says", body.size() / 2},
        {"declares more bytes", dir + 24, quint32(body.size() + 100), "damaged or larger than it says",
         body.size() + 100},
        {"body cut short", dir + 20, packed / 2, "damaged or larger than it says", body.size()},
    };
    for (const Case& c : cases) {
        QByteArray archive = good;
        put32(archive, c.at, c.value);
        for (const qsizetype chunk : kChunks) {
            const auto [bytes, error] = streamEntry(archive, QStringLiteral("a.xml"), chunk);
            EXPECT_NE(error.find(c.message), std::string::npos) << c.name << " chunk " << chunk << ": " << error;
            EXPECT_NE(error.find("a.xml"), std::string::npos) << c.name;
            EXPECT_LE(bytes.size(), c.bytesAtMost) << c.name;
            QString whole;
            ZipReader r;
            ASSERT_EQ(r.open(archive).toStdString(), "");
            EXPECT_TRUE(r.read(QStringLiteral("a.xml"), &whole).isEmpty()) << c.name;
            EXPECT_EQ(whole.toStdString(), error) << "read and stream agree on " << c.name;
        }
    }
}

TEST(ZipStream, CapsRefuseTheStreamBeforeInflating)
{
    ZipLimits small;
    small.maxEntryBytes = 100000;
    small.maxTotalBytes = 150000;
    small.maxRatio = 50;
    small.ratioFloorBytes = 1000;
    const QByteArray zeros(90000, '\0');
    EXPECT_NE(streamEntry(archiveOf({{QStringLiteral("z"), zeros}}), QStringLiteral("z"), 64, small)
                  .second.find("refused: the part \"z\" is compressed suspiciously well"),
              std::string::npos);
    QByteArray noise(60000, '\0');
    quint32 seed = 1;
    for (char& c : noise)
        c = char((seed = seed * 1103515245u + 12345u) >> 24);
    EXPECT_NE(streamEntry(archiveOf({{QStringLiteral("n"), noise + noise}}), QStringLiteral("n"), 64, small)
                  .second.find("refused: the part \"n\" is too large"),
              std::string::npos);

    // The total counts what a stream declares as soon as it is opened.
    ZipReader r(small);
    const QByteArray three =
        archiveOf({{QStringLiteral("a"), noise}, {QStringLiteral("b"), noise}, {QStringLiteral("c"), noise}});
    ASSERT_EQ(r.open(three).toStdString(), "");
    QString error;
    const auto a = r.stream(QStringLiteral("a"), &error);
    const auto b = r.stream(QStringLiteral("b"), &error);
    ASSERT_TRUE(a && b) << error.toStdString();
    EXPECT_FALSE(r.stream(QStringLiteral("c"), &error));
    EXPECT_NE(error.toStdString().find("more than"), std::string::npos);
    EXPECT_EQ(drain(*b, 1000), std::make_pair(noise, std::string()));
}

} // namespace
} // namespace sheet::xlsx
