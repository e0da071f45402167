// The package around a workbook: its parts in the zip, and the relationships
// that say which part plays which role. Targets may be written relative to
// the part that names them ("worksheets/sheet1.xml", "../media/x.png") or
// absolute ("/xl/worksheets/sheet1.xml"); both resolve to a part name.
// External targets are never followed.
#pragma once

#include "io/xlsx/zip_archive.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <vector>

namespace sheet::xlsx {

struct Relationship
{
    QString id;
    QString type;   // the last segment of the type URI, "worksheet"
    QString target; // resolved part name without a leading "/"
    bool external = false;
};

// The folder part of a part name, "xl/" for "xl/workbook.xml".
QString partFolder(const QString& part);
// target as seen from the part in folder base, with "." and ".." resolved;
// empty when it climbs above the package root.
QString resolveTarget(const QString& base, const QString& target);
// "_rels/.rels" for "", "xl/_rels/workbook.xml.rels" for "xl/workbook.xml".
QString relationshipsPart(const QString& part);

class Package
{
public:
    // Empty on success, else what is wrong.
    QString open(QByteArrayView bytes);
    bool contains(const QString& part) const { return zip_.contains(part); }
    // The part's bytes; sets error when it cannot be read.
    QByteArray read(const QString& part, QString* error) { return zip_.read(part, error); }
    // The part as a stream, for parts that may be tens of megabytes; large
    // ones are inflated ahead on a thread. Null with error set when the
    // part cannot be read.
    std::unique_ptr<ByteSource> stream(const QString& part, QString* error);
    // The relationships of a part ("" for the package); none when it has
    // none. Sets error when they exist but cannot be read.
    std::vector<Relationship> relationships(const QString& part, QString* error);

private:
    ZipReader zip_;
};

} // namespace sheet::xlsx
