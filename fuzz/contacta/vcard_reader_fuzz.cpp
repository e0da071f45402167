// Any bytes as a vCard file: reading either fails with a message or gives
// contacts whose fields fit the contact file, and those contacts written as
// vCard 4.0 and read again come back unchanged.
#include "import_checks.h"

#include <cstdint>

namespace {

// A field that holds its placeholder text is written as a missing one.
contacta::Fields asStored(contacta::Fields f)
{
    for (int i = 1; i < contacta::kFieldCount; ++i)
        if (contacta::isPlaceholder(i, f[i]))
            f[i].clear();
    return f;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    contacta::ImportResult result;
    try {
        result = contacta::readVCards(bytes);
    } catch (const contacta::ImportError&) {
        return 0;
    }
    checkContacts(result);
    std::vector<contacta::Fields> written, expected;
    for (const contacta::ImportedContact& c : result.contacts) {
        written.push_back(c.fields);
        const contacta::Fields stored = asStored(c.fields);
        bool any = false;
        for (const QString& f : stored)
            any = any || !f.isEmpty();
        if (any)
            expected.push_back(stored);
    }
    if (written.empty())
        return 0;
    contacta::ImportResult again;
    try {
        again = contacta::readVCards(contacta::writeVCards(written));
    } catch (const contacta::ImportError&) {
        std::abort();
    }
    if (again.contacts.size() != expected.size())
        std::abort();
    for (size_t i = 0; i < expected.size(); ++i)
        if (again.contacts[i].fields != expected[i])
            std::abort();
    return 0;
}
