// What a host includes to create the spreadsheet control: its identifiers
// and the registration that lets the class registry create it by class id.
// The host then drives it through invoke alone.
#pragma once

#include "dispatch/class_registry.h"

#include <memory>

class QWidget;

namespace sheet {

inline constexpr char kSheetBookClassId[] = "{7A3F0C52-9D41-4E8B-B6A2-5C1E0F93D7A4}";
inline constexpr char kSheetBookDispatchIid[] = "{7A3F0C53-9D41-4E8B-B6A2-5C1E0F93D7A4}"; // _DSheetBook
inline constexpr char kSheetBookEventsIid[] = "{7A3F0C54-9D41-4E8B-B6A2-5C1E0F93D7A4}";

// Puts the control's class into the registry; calling it again does nothing.
void registerSheetBookClass(dispatch::ClassRegistry& registry = dispatch::ClassRegistry::instance());

// Registers the class when needed and creates the control by its class id as
// a child of parent (which owns it when given).
std::unique_ptr<dispatch::Component> createSheetBookControl(QWidget* parent = nullptr);

} // namespace sheet
