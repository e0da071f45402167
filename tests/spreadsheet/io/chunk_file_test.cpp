// The container of the native format: sections come back as written, and
// every kind of damage is refused with a message that says which.
#include "io/byte_stream.h"
#include "io/chunk_file.h"
#include "io/crc32.h"
#include "qt_printers.h"

#include <gtest/gtest.h>

namespace sheet::io {
namespace {

QByteArray sampleFile()
{
    ChunkFileWriter w;
    w.begin(chunkTag("BOOK")).text(QStringLiteral("Budget"));
    w.end();
    w.begin(chunkTag("XTRA")).u32(42);
    w.end();
    return w.finish();
}

// A header with the given version and a correct checksum.
QByteArray withVersion(QByteArray file, std::uint16_t major, std::uint16_t minor)
{
    ByteWriter v;
    v.u16(major);
    v.u16(minor);
    file.replace(8, 4, v.data());
    ByteWriter crc;
    crc.u32(crc32(QByteArrayView(file).first(12)));
    file.replace(12, 4, crc.data());
    return file;
}

bool startsWith(const QString& s, const char* prefix) { return s.startsWith(QLatin1String(prefix)); }

TEST(Crc32, MatchesTheStandardCheckValueAndContinues)
{
    EXPECT_EQ(crc32("123456789"), 0xCBF43926u);
    EXPECT_EQ(crc32("56789", crc32("1234")), 0xCBF43926u);
    const QByteArray big(1000, 'a');
    EXPECT_EQ(crc32(big), crc32(QByteArrayView(big).sliced(3), crc32(QByteArrayView(big).first(3))));
    // An empty piece, even one without storage, leaves the running value alone.
    EXPECT_EQ(crc32(QByteArrayView(), crc32("1234")), crc32("1234"));
}

TEST(ByteStream, ReadsBackWhatWasWrittenAndFailsPastTheEnd)
{
    ByteWriter w;
    w.varint(0);
    w.varint(300);
    w.varint(UINT64_MAX);
    w.f64(-2.5);
    w.text(QStringLiteral("Gr\u00fc\u00dfe"));
    ByteReader r(w.data());
    EXPECT_EQ(r.varint(), 0u);
    EXPECT_EQ(r.varint(), 300u);
    EXPECT_EQ(r.varint(), UINT64_MAX);
    EXPECT_EQ(r.f64(), -2.5);
    EXPECT_EQ(r.text(), QStringLiteral("Gr\u00fc\u00dfe"));
    EXPECT_TRUE(r.ok() && r.atEnd());
    EXPECT_EQ(r.u32(), 0u);
    EXPECT_FALSE(r.ok());
}

TEST(ByteStream, LengthsAndCountsAreCheckedBeforeUse)
{
    ByteWriter w;
    w.varint(1u << 30); // a text "of a gigabyte" in a five-byte section
    ByteReader text(w.data());
    EXPECT_EQ(text.text(), QString());
    EXPECT_FALSE(text.ok());

    ByteReader count(w.data());
    EXPECT_EQ(count.count(1000), 0u);
    EXPECT_FALSE(count.ok());

    const QByteArray allContinuations(12, '\xFF');
    ByteReader endless(allContinuations);
    endless.varint();
    EXPECT_FALSE(endless.ok());
}

TEST(ChunkFile, SectionsComeBackInOrder)
{
    const QByteArray file = sampleFile(); // the chunks point into it
    const ChunkFile f = parseChunkFile(file);
    ASSERT_EQ(f.error, QString());
    EXPECT_EQ(f.major, kNativeMajorVersion);
    ASSERT_EQ(f.chunks.size(), 2u);
    EXPECT_EQ(f.chunks[0].tag, chunkTag("BOOK"));
    EXPECT_EQ(ByteReader(f.chunks[0].payload).text(), QStringLiteral("Budget"));
    EXPECT_EQ(f.chunks[1].tag, chunkTag("XTRA"));
    EXPECT_TRUE(hasNativeSignature(sampleFile()));
}

TEST(ChunkFile, EveryShorterPrefixEndsTooEarly)
{
    const QByteArray file = sampleFile();
    for (qsizetype n = 1; n < file.size(); ++n)
        EXPECT_TRUE(startsWith(parseChunkFile(file.first(n)).error, "The file ends too early")) << n;
}

TEST(ChunkFile, EveryFlippedByteIsRefused)
{
    const QByteArray file = sampleFile();
    for (qsizetype i = 0; i < file.size(); ++i) {
        QByteArray bad = file;
        bad[i] = char(bad[i] ^ 0x04);
        EXPECT_FALSE(parseChunkFile(bad).error.isEmpty()) << i;
    }
}

TEST(ChunkFile, MessagesSayWhatIsWrong)
{
    const QByteArray file = sampleFile();
    QByteArray badPayload = file;
    badPayload[16 + 8 + 2] = 'X'; // inside the text of BOOK
    QByteArray badHeader = file;
    badHeader[10] = 7; // the minor version, without fixing the checksum
    QByteArray textMode = file;
    textMode.replace("\r\n", "\n");
    const struct
    {
        const char* what;
        QByteArray bytes;
        QString error;
    } cases[] = {
        {"empty", {}, QStringLiteral("This is not a Calcora workbook: the file is empty.")},
        {"zip", QByteArray("PK\x03\x04\x14\x00\x00\x00\x08\x00", 10) + QByteArray(40, 'z'),
         QStringLiteral("This is not a Calcora workbook.")},
        {"text", "Name,Amount\r\nRent,1200\r\n", QStringLiteral("This is not a Calcora workbook.")},
        {"text-mode copy", textMode,
         QStringLiteral("The file is damaged: its line ends were changed, as a copy in text mode does.")},
        {"payload", badPayload, QStringLiteral("The file is damaged: section \"BOOK\" does not match its checksum.")},
        {"header", badHeader, QStringLiteral("The file is damaged: its header does not match its checksum.")},
        {"version 0", withVersion(file, 0, 1), QStringLiteral("The file is damaged: its format version is 0.")},
        {"newer major", withVersion(file, 2, 3),
         QStringLiteral("This workbook was saved by a newer version of Calcora One (file format 2.3); "
                        "this version reads format 1 and older.")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(parseChunkFile(c.bytes).error, c.error) << c.what;
}

TEST(ChunkFile, NewerMinorVersionIsRead)
{
    const ChunkFile f = parseChunkFile(withVersion(sampleFile(), kNativeMajorVersion, 9));
    EXPECT_EQ(f.error, QString());
    EXPECT_EQ(f.minor, 9);
}

} // namespace
} // namespace sheet::io
