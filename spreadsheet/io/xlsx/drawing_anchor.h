// Where an object sits, in the terms of an xlsx drawing: the cell its
// corners lie in with an offset in EMU (914,400 to the inch, 635 to the
// twip), and the object's position on the whole sheet for its transform.
// Hidden rows and columns take no room, as on screen.
#pragma once

#include "model/objects.h"

#include <QtGlobal>

namespace sheet {
class Sheet;
}

namespace sheet::xlsx {

inline constexpr qint64 kEmuPerTwip = 635;

struct CellPoint
{
    int col = 0;
    qint64 colOffset = 0; // EMU
    int row = 0;
    qint64 rowOffset = 0;
};

// The total width (height) in twips of columns (rows) first..last.
qint64 columnsTwips(const Sheet& sheet, int first, int last);
qint64 rowsTwips(const Sheet& sheet, int first, int last);

// The cells the object's top-left and bottom-right corners lie in.
CellPoint topLeft(const SheetObject& object);
CellPoint bottomRight(const Sheet& sheet, const SheetObject& object);
// The top-left corner from the sheet's origin, in EMU.
qint64 leftEmu(const Sheet& sheet, const SheetObject& object);
qint64 topEmu(const Sheet& sheet, const SheetObject& object);

// The anchor for a corner read from a file, and the size between two
// corners; sizes are held to the object layer's limits by the layer.
ObjectAnchor anchorAt(const CellPoint& point);
int widthBetween(const Sheet& sheet, const CellPoint& from, const CellPoint& to);
int heightBetween(const Sheet& sheet, const CellPoint& from, const CellPoint& to);
// The cell and offset of a point given from the sheet's origin in EMU.
CellPoint pointAt(const Sheet& sheet, qint64 x, qint64 y);

// EMU to twips, rounded and held to what an object may measure.
int emuToTwips(qint64 emu);

} // namespace sheet::xlsx
