// The arrow keys as steps of one row or column, shared by navigation and
// editing.
#pragma once

#include <QtCore/qnamespace.h>

namespace sheet::view {

struct KeyStep
{
    int dRow = 0;
    int dCol = 0;
};

inline bool arrowStep(int key, KeyStep& s)
{
    switch (key) {
    case Qt::Key_Up: s = {-1, 0}; return true;
    case Qt::Key_Down: s = {1, 0}; return true;
    case Qt::Key_Left: s = {0, -1}; return true;
    case Qt::Key_Right: s = {0, 1}; return true;
    default: return false;
    }
}

} // namespace sheet::view
