// Character and entity references in XML text and attribute values: the
// five predefined entities and numeric character references, decoded into
// UTF-8. Any other entity is reported, never looked up.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace sheet::xlsx {

enum class Decoding
{
    Ok,
    BadReference,
    Entity
};

// Appends raw with its references decoded.
Decoding appendDecoded(QByteArrayView raw, QByteArray& out);

} // namespace sheet::xlsx
