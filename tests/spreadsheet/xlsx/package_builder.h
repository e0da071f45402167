// Small xlsx packages written part by part, for tests that need a file as
// another program would write it (or as nobody should).
#pragma once

#include "io/xlsx/zip_archive.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <map>

namespace sheet::xlsx::test {

inline const char* kMain = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                           "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\"";

inline QByteArray relationships(const std::vector<std::tuple<QByteArray, QByteArray, QByteArray>>& rels)
{
    QByteArray out = "<?xml version=\"1.0\"?><Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (const auto& [id, type, target] : rels)
        out += "<Relationship Id=\"" + id
               + "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                 "relationships/"
               + type + "\" Target=\"" + target + "\"/>";
    return out + "</Relationships>";
}

inline QByteArray worksheet(const QByteArray& body)
{
    return QByteArray("<?xml version=\"1.0\"?><worksheet ") + kMain + ">" + body + "</worksheet>";
}

// A one-sheet package in the common layout; parts can be replaced or added.
class PackageBuilder
{
public:
    PackageBuilder()
    {
        parts_["[Content_Types].xml"] = "<?xml version=\"1.0\"?><Types "
                                        "xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\"/>";
        parts_["_rels/.rels"] = relationships({{"rId1", "officeDocument", "xl/workbook.xml"}});
        parts_["xl/workbook.xml"] =
            QByteArray("<?xml version=\"1.0\"?><workbook ") + kMain
            + "><sheets><sheet name=\"Sheet1\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>";
        parts_["xl/_rels/workbook.xml.rels"] = relationships({{"rId1", "worksheet", "worksheets/sheet1.xml"}});
        parts_["xl/worksheets/sheet1.xml"] = worksheet("<sheetData/>");
    }
    PackageBuilder& set(const QString& name, const QByteArray& content)
    {
        parts_[name] = content;
        return *this;
    }
    PackageBuilder& remove(const QString& name)
    {
        parts_.erase(name);
        return *this;
    }
    QByteArray bytes() const
    {
        ZipWriter w;
        // The content types come first, as in files other programs write.
        w.add(QStringLiteral("[Content_Types].xml"), parts_.at(QStringLiteral("[Content_Types].xml")));
        for (const auto& [name, content] : parts_)
            if (name != u"[Content_Types].xml")
                w.add(name, content);
        return w.finish();
    }

private:
    std::map<QString, QByteArray> parts_;
};

inline QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace sheet::xlsx::test
