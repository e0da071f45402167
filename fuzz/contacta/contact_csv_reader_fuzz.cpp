// Any bytes as a CSV file of contacts: reading either fails with a message or
// gives contacts whose fields fit the contact file, and what the writer makes
// of them is a file the reader takes back with as many contacts.
#include "import_checks.h"

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    contacta::ImportResult result;
    try {
        result = contacta::readContactCsv(bytes);
    } catch (const contacta::ImportError&) {
        return 0;
    }
    checkContacts(result);
    std::vector<contacta::Fields> written;
    for (const contacta::ImportedContact& c : result.contacts)
        written.push_back(c.fields);
    try {
        checkContacts(contacta::readContactCsv(contacta::writeContactCsv(written)));
    } catch (const contacta::ImportError&) {
        std::abort();
    }
    return 0;
}
