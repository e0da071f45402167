// Saving a workbook's bytes through the platform's atomic writer, with a
// failure worded for the control's messages: "Could not save "PATH": the
// disk is full." What the writer does with links, devices, read-only files
// and leftover temporaries is told in platform/safe_file.h.
#pragma once

#include "io/byte_sink.h"

#include <QByteArrayView>
#include <QString>
#include <functional>

namespace sheet::io {

// Empty on success, otherwise a message for the user that names the path
// and what went wrong.
QString replaceFile(const QString& path, QByteArrayView bytes);
// The same for content that write puts into the sink as it makes it; write
// returns an empty text on success or its own message, and then (as on any
// failure) the old file stays as it was.
QString replaceFile(const QString& path, const std::function<QString(ByteSink&)>& write);

} // namespace sheet::io
