// The file chooser of the import and export commands, with a seam that lets
// tests answer it instead of a window.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace contacta {

struct FileRequest
{
    bool save = false;
    QString caption;
    QString filters;   // as QFileDialog takes them
    QString suggested; // the path offered
};

// The chosen path, or an empty text when the user cancelled.
QString chooseFile(const FileRequest& request, QWidget* parent);

using FileChooser = std::function<QString(const FileRequest&)>;
void setFileChooser(FileChooser chooser);

} // namespace contacta
