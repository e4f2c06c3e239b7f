#pragma once

#include "frame/win32/SystemApi.h"

#include <cstdint>
#include <vector>

#include "frame/DialogTemplate.h"

namespace tessaron::frame::win32 {

// The window styles of a dialog of `dialogTemplate` and of one of its controls, as the
// window system knows them.
DWORD DialogStyleOf(const DialogTemplate& dialogTemplate);
DWORD DialogExStyleOf(const DialogTemplate& dialogTemplate);
DWORD ControlStyleOf(const ControlTemplate& control);

// The template as the dialog manager reads it: a DLGTEMPLATEEX with the caption, the size
// in dialog units, the font named by the template and one DLGITEMTEMPLATEEX per control,
// in template order. `visible` gives the window WS_VISIBLE, which shows it as soon as its
// initialisation ends. The words are suitably aligned for CreateDialogIndirectParamW.
std::vector<WORD> BuildDialogTemplate(const DialogTemplate& dialogTemplate, bool visible);

}  // namespace tessaron::frame::win32
