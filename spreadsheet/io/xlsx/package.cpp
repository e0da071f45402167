// Relationship parts and the resolution of their targets.
#include "io/xlsx/package.h"

#include "io/xlsx/prefetch_source.h"
#include "io/xlsx/xml_input.h"

#include <QStringList>
#include <QUrl>

namespace sheet::xlsx {

QString partFolder(const QString& part)
{
    const qsizetype slash = part.lastIndexOf(u'/');
    return slash < 0 ? QString() : part.left(slash + 1);
}

QString resolveTarget(const QString& base, const QString& target)
{
    // Targets are URIs: "%20" and the like stand for their characters.
    const QString decoded = QUrl::fromPercentEncoding(target.toUtf8());
    const QString joined = decoded.startsWith(u'/') ? decoded.mid(1) : base + decoded;
    QStringList out;
    for (const QString& segment : joined.split(u'/')) {
        if (segment.isEmpty() || segment == u".")
            continue;
        if (segment == u"..") {
            if (out.isEmpty())
                return {};
            out.removeLast();
            continue;
        }
        out << segment;
    }
    return out.join(u'/');
}

QString relationshipsPart(const QString& part)
{
    const QString folder = partFolder(part);
    return folder + QStringLiteral("_rels/") + part.mid(folder.size()) + QStringLiteral(".rels");
}

QString Package::open(QByteArrayView bytes) { return zip_.open(bytes); }

std::unique_ptr<ByteSource> Package::stream(const QString& part, QString* error)
{
    std::unique_ptr<ByteSource> source = zip_.stream(part, error);
    // Below a few chunks a thread costs more than it hides.
    constexpr qint64 kPrefetchFrom = qint64(1) << 20;
    if (source && source->size() >= kPrefetchFrom)
        return std::make_unique<PrefetchSource>(std::move(source));
    return source;
}

std::vector<Relationship> Package::relationships(const QString& part, QString* error)
{
    const QString relsPart = relationshipsPart(part);
    std::vector<Relationship> out;
    if (!zip_.contains(relsPart))
        return out;
    const QByteArray xml = zip_.read(relsPart, error);
    if (!error->isEmpty())
        return out;
    XmlInput in(xml, relsPart);
    const QString base = partFolder(part);
    if (in.nextChild(0)) {
        while (in.nextChild(1)) {
            if (in.name() != "Relationship")
                continue;
            Relationship r;
            r.id = in.attribute("Id");
            const QString type = in.attribute("Type");
            r.type = type.mid(type.lastIndexOf(u'/') + 1);
            r.external = in.rawAttribute("TargetMode") == "External";
            const QString target = in.attribute("Target");
            r.target = r.external ? target : resolveTarget(base, target);
            out.push_back(std::move(r));
        }
    }
    *error = in.error();
    return out;
}

} // namespace sheet::xlsx
