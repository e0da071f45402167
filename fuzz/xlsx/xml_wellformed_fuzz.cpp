// The XML parser against libxml2 on whether a part is well-formed. Where
// libxml2 takes a document, ours must too, unless ours refuses it on
// purpose (a document type, an entity, a cap); where libxml2's first
// complaint is one of the faults ours checks (characters, attributes, tags,
// references, the document's end), ours must reject it as well. Faults ours
// does not look for (a name's first character, a missing space between
// attributes) are left to libxml2's side alone. Both read the bytes as
// UTF-8 whatever the declaration says; UTF-16 parts are converted before
// parsing and left out, and so is a NUL byte, which libxml2 reads as the
// document's end.
#include "io/xlsx/xml_input.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using sheet::xlsx::XmlInput;

int firstError = 0;

void recordError(void*, xmlErrorPtr error)
{
    if (firstError == 0 && error && error->level >= XML_ERR_ERROR)
        firstError = error->code;
}

// The faults ours is meant to find as libxml2 does.
bool oursChecks(int code)
{
    switch (code) {
    case XML_ERR_INVALID_CHAR:
    case XML_ERR_INVALID_ENCODING:
    case XML_ERR_ATTRIBUTE_REDEFINED:
    case XML_ERR_TAG_NAME_MISMATCH:
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LT_IN_ATTRIBUTE:
    case XML_ERR_DOCUMENT_EMPTY:
    case XML_ERR_DOCUMENT_END:
    case XML_ERR_INVALID_CHARREF:
    case XML_ERR_INVALID_DEC_CHARREF:
    case XML_ERR_INVALID_HEX_CHARREF: return true;
    default: return false;
    }
}

// Whether libxml2 takes the document, firstError holding why not.
bool libxml2Takes(const std::uint8_t* data, std::size_t size)
{
    firstError = 0;
    xmlParserCtxtPtr context = xmlNewParserCtxt();
    const int options = XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_IGNORE_ENC;
    xmlDocPtr doc =
        xmlCtxtReadMemory(context, reinterpret_cast<const char*>(data), int(size), "f.xml", "UTF-8", options);
    const bool wellFormed = doc && context->wellFormed;
    xmlFreeDoc(doc);
    xmlFreeParserCtxt(context);
    return wellFormed;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    xmlInitParser();
    xmlSetStructuredErrorFunc(nullptr, recordError);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size > (1 << 16)
        || (size >= 2 && ((data[0] == 0xFF && data[1] == 0xFE) || (data[0] == 0xFE && data[1] == 0xFF))))
        return 0;
    const QByteArray xml(reinterpret_cast<const char*>(data), qsizetype(size));
    // libxml2 takes a NUL byte for the end of the document.
    if (xml.contains('\0'))
        return 0;
    XmlInput in(xml, QStringLiteral("f.xml"));
    while (in.nextChild(0))
        in.skip();
    const QString error = in.error();
    const bool oursTakes = error.isEmpty();
    const bool oursRefused = !oursTakes && !error.contains(u"not well-formed") && !error.contains(u"ends too early");
    const bool theirsTakes = libxml2Takes(data, size);
    if (theirsTakes && !oursTakes && !oursRefused) {
        std::fprintf(stderr, "libxml2 takes it, ours says: %s\n", qPrintable(error));
        std::abort();
    }
    if (!theirsTakes && oursTakes && oursChecks(firstError)) {
        std::fprintf(stderr, "ours takes it, libxml2 says error %d\n", firstError);
        std::abort();
    }
    return 0;
}
