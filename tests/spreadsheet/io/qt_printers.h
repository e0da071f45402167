// Readable failure messages for Qt texts and cell values in the io tests.
#pragma once

#include "model/value.h"

#include <QString>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace sheet {
inline void PrintTo(const Value& v, std::ostream* os)
{
    switch (v.type()) {
    case Value::Type::Empty: *os << "(empty)"; break;
    case Value::Type::Number: *os << v.asNumber(); break;
    case Value::Type::Text: *os << '"' << v.asText().toStdString() << '"'; break;
    case Value::Type::Boolean: *os << (v.asBoolean() ? "TRUE" : "FALSE"); break;
    case Value::Type::Error: *os << errorText(v.asError()).toStdString(); break;
    }
}
} // namespace sheet
