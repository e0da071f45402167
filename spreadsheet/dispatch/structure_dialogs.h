// The control's row height, column width and protection dialogs as the
// window-free core sees them: each takes the active cell's setting and
// gives back the chosen one, or nothing when the user cancels. Heights are
// in points and widths in characters of the default font, as users know
// them; the core turns them into twips.
#pragma once

#include <optional>

namespace sheet::dispatch {

struct ProtectionChoice
{
    bool locked = true;
    bool hidden = false;
};

class StructureDialogs
{
public:
    virtual ~StructureDialogs() = default;
    virtual std::optional<double> chooseRowHeight(double points) = 0;
    virtual std::optional<double> chooseColumnWidth(double characters) = 0;
    virtual std::optional<ProtectionChoice> chooseProtection(const ProtectionChoice& current) = 0;
};

} // namespace sheet::dispatch
