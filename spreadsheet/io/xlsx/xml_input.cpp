// The safe XML walk over one part.
#include "io/xlsx/xml_input.h"

namespace sheet::xlsx {

XmlInput::XmlInput(const QByteArray& bytes, QString part) : reader_(bytes), part_(std::move(part)), size_(bytes.size())
{
    reader_.setNamespaceProcessing(false);
    reader_.setEntityExpansionLimit(0);
}

bool XmlInput::nextChild(int depth)
{
    while (!reader_.atEnd()) {
        switch (reader_.readNext()) {
        case QXmlStreamReader::DTD:
            refusal_ = QStringLiteral("declares a document type, which is not allowed");
            reader_.raiseError(refusal_);
            return false;
        case QXmlStreamReader::EntityReference:
            refusal_ = QStringLiteral("refers to an entity, which is not allowed");
            reader_.raiseError(refusal_);
            return false;
        case QXmlStreamReader::StartElement:
            ++depth_;
            if (depth_ == depth + 1)
                return true;
            // Deeper than asked: the caller skips what it does not know.
            reader_.skipCurrentElement();
            --depth_;
            break;
        case QXmlStreamReader::EndElement:
            --depth_;
            if (depth_ < depth)
                return false;
            break;
        default: break;
        }
    }
    return false;
}

QString XmlInput::text()
{
    const QString t = reader_.readElementText(QXmlStreamReader::SkipChildElements);
    --depth_;
    return t;
}

QStringView XmlInput::attribute(QLatin1StringView name) const
{
    return reader_.attributes().value(name);
}

bool XmlInput::hasAttribute(QLatin1StringView name) const
{
    return reader_.attributes().hasAttribute(name);
}

bool XmlInput::flag(QLatin1StringView name, bool fallback) const
{
    const QStringView v = attribute(name);
    if (v.isEmpty())
        return fallback;
    return v == u"1" || v == u"true";
}

std::optional<double> XmlInput::number(QLatin1StringView name) const
{
    bool ok = false;
    const double d = attribute(name).toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

std::optional<qint64> XmlInput::integer(QLatin1StringView name) const
{
    bool ok = false;
    const qint64 v = attribute(name).toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

QString XmlInput::error() const
{
    if (!refusal_.isEmpty())
        return QStringLiteral("the part \"%1\" %2").arg(part_, refusal_);
    if (reader_.hasError() && reader_.error() != QXmlStreamReader::PrematureEndOfDocumentError)
        return QStringLiteral("the part \"%1\" is not well-formed XML (line %2: %3)")
            .arg(part_)
            .arg(reader_.lineNumber())
            .arg(reader_.errorString());
    if (reader_.hasError())
        return QStringLiteral("the part \"%1\" ends too early").arg(part_);
    return {};
}

} // namespace sheet::xlsx
