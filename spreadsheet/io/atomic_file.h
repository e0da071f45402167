// Saving a workbook's bytes through the platform's atomic writer, with a
// failure worded for the control's messages: "Could not save "PATH": the
// disk is full." What the writer does with links, devices, read-only files
// and leftover temporaries is told in platform/safe_file.h.
#pragma once

#include <QByteArrayView>
#include <QString>

namespace sheet::io {

// Empty on success, otherwise a message for the user that names the path
// and what went wrong.
QString replaceFile(const QString& path, QByteArrayView bytes);

} // namespace sheet::io
