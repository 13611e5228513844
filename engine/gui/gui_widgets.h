// Checked access to a Gui object's widgets by number, and the value setters that Render shares with the
// public members.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/gui_state.h"

namespace pyl {

// Widget `index` (1 to the count) of a list, or null for a number outside it.
template <typename T>
T* WidgetAt(std::vector<T>& list, std::int32_t index) {
    if (index < 1 || index > static_cast<std::int32_t>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index) - 1];
}

template <typename T>
const T* WidgetAt(const std::vector<T>& list, std::int32_t index) {
    if (index < 1 || index > static_cast<std::int32_t>(list.size())) return nullptr;
    return &list[static_cast<std::size_t>(index) - 1];
}

// Sets an option button and its image; true switches the others of its group off.
void SetOptionButton(GuiWidgets& w, std::int32_t index, bool value);
// Sets a check box limited to 0 to 1, and its image.
void SetCheckBox(GuiWidgets& w, std::int32_t index, std::int32_t value);

}  // namespace pyl
