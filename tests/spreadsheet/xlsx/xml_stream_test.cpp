// The XML parser over a stream: wherever the bytes are cut and however
// small the window, a reader sees exactly what it sees of the whole buffer
// (elements, attributes, text, position and the first problem with its
// line), and the window grows only for a token larger than itself.
#include "io/xlsx/byte_source.h"
#include "io/xlsx/xml_input.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace sheet::xlsx {
namespace {

// What a reader of the parts sees of a document: elements named t* give
// their text, s* are skipped, others are walked into; roots are looped
// over, so that what follows the first one is read too.
class Walker
{
public:
    explicit Walker(XmlInput& in) : in_(in) {}
    std::string run()
    {
        children(0);
        return out_ + "|" + in_.error().toStdString();
    }

private:
    void children(int depth)
    {
        while (in_.nextChild(depth)) {
            out_ += "<" + in_.name().toByteArray().toStdString();
            for (const char* a : {"a", "b", "r", "x:y"})
                if (in_.hasAttribute(a))
                    out_ += std::string(" ") + a + "=" + in_.attribute(a).toStdString();
            const double at = in_.position();
            EXPECT_GE(at, lastPosition_);
            lastPosition_ = at;
            if (in_.name().startsWith("t"))
                out_ += "[" + in_.textBytes().toByteArray().toStdString() + "]";
            else if (in_.name().startsWith("s"))
                in_.skip();
            else
                children(depth + 1);
            out_ += ">";
        }
    }

    XmlInput& in_;
    std::string out_;
    double lastPosition_ = 0;
};

std::string walkWhole(const QByteArray& xml)
{
    XmlInput in(xml, QStringLiteral("p.xml"));
    return Walker(in).run();
}

std::string walkStream(const QByteArray& xml, qsizetype chunk, qsizetype window)
{
    MemorySource source(xml, chunk);
    XmlInput in(source, QStringLiteral("p.xml"), window);
    const std::string seen = Walker(in).run();
    if (in.error().isEmpty()) {
        EXPECT_DOUBLE_EQ(in.position(), 1.0);
    }
    return seen;
}

struct Fixture
{
    const char* name;
    QByteArray xml;
    const char* expected; // what the whole-buffer walk gives
};

const QByteArray kLong(5000, 'x');

const std::vector<Fixture> kFixtures = {
    {"quoted_gt", "<root a=\"x>y\" b='1>2'><t a=\"&lt;&gt;\">v</t></root>", "<root a=x>y b=1>2<t a=<>[v]>>|"},
    {"cdata", "<r><t><![CDATA[a<b>]]]]><![CDATA[>c]]></t><t><![CDATA[]]></t></r>", "<r<t[a<b>]]>c]><t[]>>|"},
    {"comments_and_pis",
     "\xEF\xBB\xBF<?xml version=\"1.0\"?>\n<!-- <t>not</t> --><r><?pi x?><t>x<!--c-->y</t></r>\n"
     "<!-- after -->\n",
     "<r<t[xy]>>|"},
    {"references", "<r><t>&amp;&#x41;&#66;&lt;&quot;&apos;&#x20AC;</t><t a=\"&amp;&#233;\"/></r>",
     "<r<t[&AB<\"'\xE2\x82\xAC]><t a=&\xC3\xA9[]>>|"},
    {"nested_text_and_skip", "<r><s><t>deep</t><s><u/></s></s><t>a<x>no</x>b</t><u r=\"B2\"><t>z</t></u></r>",
     "<r<s><t[ab]><u r=B2<t[z]>>>|"},
    {"long_tokens", "<r><t a=\"" + kLong + "\">" + kLong + "</t><" + QByteArray(300, 'n') + "/></r>", nullptr},
    {"namespaces", "<x:r xmlns:x=\"u\"><x:t x:y=\"1\">v</x:t></x:r>", "<r<t x:y=1[v]>>|"},
    {"whitespace_text", "<r>\n  <t>  </t>\n  <u>\n</u></r>", "<r<t[  ]><u>>|"},
    {"self_closing_root", "<root a=\"1\" b=\"2\"/>" + QByteArray(200, ' ') + "<!-- end -->", "<root a=1 b=2>|"},
    {"second_root", "<r/><r/>", nullptr},
    {"text_after_root", "<r/>x", nullptr},
    {"truncated_tag", "<r><t a=\"1", "<r>|the part \"p.xml\" ends too early"},
    {"truncated_text", "<r><t>abc", nullptr},
    {"truncated_comment", "<r><!-- abc", nullptr},
    {"mismatch_on_line_3", "<r>\n<t>\n</x></r>",
     "<r<t[]>>|the part \"p.xml\" is not well-formed XML (line 3: it "
     "has an end tag that does not match)"},
    {"doctype", "<!DOCTYPE r><r/>", "|the part \"p.xml\" declares a document type, which is not allowed"},
    {"entity", "<r><t>&foo;</t></r>", nullptr},
    {"bad_reference", "<r><t>&#0;</t></r>", nullptr},
    {"control_reference", "<r><t>&#x1;</t></r>", nullptr},
    {"bad_reference_in_attribute", "<r a=\"&#xFFFE;\"/>", nullptr},
    {"entity_in_attribute", "<r a=\"&foo;\"/>", nullptr},
    {"unquoted", "<r a=1/>", nullptr},
    {"slash_alone", "<r/ >", nullptr},
    {"lt_in_attribute", "<r a=\"<\"/>", nullptr},
    {"no_name", "<r></ ></r>", nullptr},
    {"utf8", "<r><t a=\"\xC3\xA9\">\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD\t\n</t><!-- \xC3\xA9 --></r>",
     "<r<t a=\xC3\xA9[\xE2\x82\xAC\xF0\x9F\x98\x80\xF4\x8F\xBF\xBD\t\n]>>|"},
    {"prefixed_twins", "<r x:y=\"1\" z:y=\"2\" a='3'/>", "<r a=3 x:y=1>|"},
    {"duplicate_attribute", "<r><u a=\"1\" b=\"2\" a=\"1\"/></r>", nullptr},
    // Bytes that are not UTF-8, or characters XML does not allow.
    {"bad_char_continuation", "<r><t>a\x80</t></r>", nullptr},
    {"bad_char_overlong", "<r><t>\xC0\x80</t></r>", nullptr},
    {"bad_char_overlong3", "<r><t>\xE0\x80\xAF</t></r>", nullptr},
    {"bad_char_surrogate", "<r><t>\xED\xA0\x80</t></r>", nullptr},
    {"bad_char_past_10ffff", "<r><t>\xF4\x90\x80\x80</t></r>", nullptr},
    {"bad_char_f5", "<r><t>\xF5\x80\x80\x80</t></r>", nullptr},
    {"bad_char_fffe", "<r><t>\xEF\xBF\xBE</t></r>", nullptr},
    {"bad_char_cut_short", "<r><t>\xE2\x82</t></r>", nullptr},
    {"bad_char_control", "<r><t>a\x01b</t></r>", nullptr},
    {"bad_char_in_attribute", "<r><t a=\"\xFF\"/></r>", nullptr},
    {"bad_char_in_name", "<r><t\xC3>x</t\xC3></r>", nullptr},
    {"bad_char_in_comment", "<r><!-- \xC3( --></r>", nullptr},
    {"utf16", QByteArray("\xFF\xFE<\0r\0>\0<\0t\0>\0\xE9\0<\0/\0t\0>\0<\0/\0r\0>\0", 32), "<r<t[\xC3\xA9]>>|"},
};

TEST(XmlStream, EveryCutAndWindowGivesWhatTheWholeBufferGives)
{
    for (const Fixture& f : kFixtures) {
        const std::string whole = walkWhole(f.xml);
        if (f.expected) {
            EXPECT_EQ(whole, f.expected) << f.name;
        }
        for (const qsizetype chunk : {1, 2, 3, 7, 64, 4096})
            for (const qsizetype window : {1, 2, 7, 64, 1 << 18})
                EXPECT_EQ(walkStream(f.xml, chunk, window), whole)
                    << f.name << " chunk " << chunk << " window " << window;
    }
}

TEST(XmlStream, ErrorsAndLongTokensAreWhatTheyShouldBe)
{
    const auto errorOf = [](const char* name) {
        for (const Fixture& f : kFixtures)
            if (std::string_view(f.name) == name)
                return walkWhole(f.xml);
        return std::string("no fixture");
    };
    EXPECT_NE(errorOf("second_root").find("more than one root"), std::string::npos);
    EXPECT_NE(errorOf("text_after_root").find("text outside its root"), std::string::npos);
    EXPECT_NE(errorOf("truncated_comment").find("ends too early"), std::string::npos);
    EXPECT_NE(errorOf("entity").find("refers to an entity"), std::string::npos);
    for (const char* name : {"bad_reference", "control_reference", "bad_reference_in_attribute"})
        EXPECT_NE(errorOf(name).find("bad character reference"), std::string::npos) << name;
    EXPECT_NE(errorOf("entity_in_attribute").find("refers to an entity"), std::string::npos);
    EXPECT_NE(errorOf("unquoted").find("without quotes"), std::string::npos);
    EXPECT_NE(errorOf("lt_in_attribute").find("\"<\" inside"), std::string::npos);
    EXPECT_NE(errorOf("no_name").find("without a name"), std::string::npos);
    EXPECT_NE(errorOf("duplicate_attribute").find("same attribute twice"), std::string::npos);
    for (const Fixture& f : kFixtures)
        if (std::string_view(f.name).starts_with("bad_char")) {
            EXPECT_NE(walkWhole(f.xml).find("not UTF-8 or a character XML does not allow"), std::string::npos)
                << f.name;
        }
    EXPECT_EQ(errorOf("long_tokens"),
              "<r<t a=" + kLong.toStdString() + "[" + kLong.toStdString() + "]><" + std::string(300, 'n') + ">>|");
}

TEST(XmlStream, ATemporaryBufferLivesAsLongAsTheParser)
{
    XmlInput in(QByteArray("<r a=\"1\"><t>value</t></r>"), QStringLiteral("p.xml"));
    const QByteArray reuse(64, 'z'); // would take the freed buffer's place
    EXPECT_EQ(Walker(in).run(), "<r a=1<t[value]>>|");
}

// Records the most any read asked for: the room left in the window.
class RecordingSource : public ByteSource
{
public:
    explicit RecordingSource(QByteArrayView bytes) : inner_(bytes, 1000) {}
    qsizetype read(char* buffer, qsizetype capacity) override
    {
        largest = std::max(largest, capacity);
        return inner_.read(buffer, capacity);
    }
    QString error() const override { return {}; }
    qint64 size() const override { return inner_.size(); }
    qsizetype largest = 0;

private:
    MemorySource inner_;
};

TEST(XmlStream, TheWindowGrowsOnlyForATokenLargerThanItself)
{
    QByteArray rows = "<sheetData>";
    for (int r = 1; r <= 20000; ++r)
        rows += "<row r=\"" + QByteArray::number(r) + "\"><c><v>" + QByteArray::number(r * 3) + "</v></c></row>";
    const QByteArray small = rows + "</sheetData>";
    RecordingSource plain(small);
    XmlInput in(plain, QStringLiteral("s.xml"), 4096);
    qint64 sum = 0;
    ASSERT_TRUE(in.nextChild(0));
    while (in.nextChild(1))
        while (in.nextChild(2))
            while (in.nextChild(3))
                sum += in.textBytes().toLongLong();
    EXPECT_EQ(in.error().toStdString(), "");
    EXPECT_EQ(sum, qint64(3) * 20000 * 20001 / 2);
    EXPECT_GT(small.size(), 100 * 4096);
    EXPECT_LE(plain.largest, 4096);

    const QByteArray huge = "<r><t>" + QByteArray(100000, 'y') + "</t></r>";
    RecordingSource grown(huge);
    XmlInput big(grown, QStringLiteral("h.xml"), 4096);
    ASSERT_TRUE(big.nextChild(0));
    ASSERT_TRUE(big.nextChild(1));
    EXPECT_EQ(big.textBytes().size(), 100000);
    EXPECT_GT(grown.largest, 4096);
    EXPECT_LE(grown.largest, 2 * 131072);
}

// A source that is damaged at its end, as a zip entry with a bad checksum.
class DamagedSource : public ByteSource
{
public:
    explicit DamagedSource(QByteArrayView bytes) : inner_(bytes, 5) {}
    qsizetype read(char* buffer, qsizetype capacity) override
    {
        const qsizetype got = inner_.read(buffer, capacity);
        ended_ = got == 0;
        return got;
    }
    QString error() const override { return ended_ ? QStringLiteral("the part \"d.xml\" is damaged") : QString(); }
    qint64 size() const override { return inner_.size(); }

private:
    MemorySource inner_;
    bool ended_ = false;
};

TEST(XmlStream, DamageFoundAtTheEndOfTheSourceIsTheError)
{
    // Whole, well-formed, and its root closes before the source's end: the
    // parser still reads on to the end, where the damage shows, though the
    // reader asks for nothing after the root.
    for (const QByteArray& xml :
         {QByteArray("<r><t>1</t></r>\n\n"), QByteArray("<r><t>1</t></r>"), QByteArray("<r/>\n"),
          QByteArray("<r/>" + QByteArray(20, ' ')), QByteArray("<r><t>1</t></x>   ")}) {
        DamagedSource source(xml);
        XmlInput in(source, QStringLiteral("d.xml"), 8);
        if (in.nextChild(0)) {
            while (in.nextChild(1)) {
            }
        }
        EXPECT_EQ(in.error().toStdString(), "the part \"d.xml\" is damaged") << xml.toStdString();
    }
}

} // namespace
} // namespace sheet::xlsx
