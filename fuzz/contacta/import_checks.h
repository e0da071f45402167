// What every contact a reader returns must be: fields that fit one line of
// the contact file and stay within the length limit.
#pragma once

#include "contacta/contact_import.h"

#include <cstdlib>

inline void checkContacts(const contacta::ImportResult& result)
{
    if (result.contacts.size() > size_t(contacta::kMaxImportContacts))
        std::abort();
    for (const contacta::ImportedContact& c : result.contacts) {
        bool any = false;
        for (const QString& f : c.fields) {
            if (f.size() > contacta::kMaxFieldLength || f != f.trimmed())
                std::abort();
            for (const QChar ch : f)
                if (ch.unicode() < 0x20 || ch.unicode() == 0x7F)
                    std::abort();
            any = any || !f.isEmpty();
        }
        if (!any)
            std::abort();
    }
}
