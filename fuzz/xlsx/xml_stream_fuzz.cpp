// The XML parser over a stream against the same parser over the whole
// buffer: the first two bytes choose how the stream is cut (chunk size)
// and how small the window is; whatever a reader sees of the rest must be
// the same both ways, error message included.
#include "io/xlsx/byte_source.h"
#include "io/xlsx/xml_input.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using sheet::xlsx::XmlInput;

// Elements named t* give their text, s* are skipped, others are entered.
void walk(XmlInput& in, int depth, std::string& out)
{
    while (in.nextChild(depth)) {
        out += '<';
        out += in.name().toByteArray().toStdString();
        for (const char* a : {"a", "r", "t"})
            if (in.hasAttribute(a))
                out += ' ' + in.attribute(a).toStdString() + '|' + in.rawAttribute(a).toByteArray().toStdString();
        if (in.name().startsWith("t"))
            out += '[' + in.textBytes().toByteArray().toStdString() + ']';
        else if (in.name().startsWith("s"))
            in.skip();
        else
            walk(in, depth + 1, out);
        out += '>';
    }
}

std::string seen(XmlInput& in)
{
    std::string out;
    walk(in, 0, out);
    return out + '|' + in.error().toStdString();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    const qsizetype chunk = 1 + data[0] % 67;
    const qsizetype window = 1 + data[1] % 131;
    const QByteArray xml(reinterpret_cast<const char*>(data + 2), qsizetype(size - 2));
    XmlInput whole(xml, QStringLiteral("f.xml"));
    const std::string expected = seen(whole);
    sheet::xlsx::MemorySource source(xml, chunk);
    XmlInput streamed(source, QStringLiteral("f.xml"), window);
    if (const std::string got = seen(streamed); got != expected) {
        std::fprintf(stderr, "whole:  %s\nstream: %s\n", expected.c_str(), got.c_str());
        std::abort();
    }
    return 0;
}
