/*
 * Registers the UI's components, assets and enums with reflection in a single call.
 */
#include "engine/ui/ui_types.h"

#include "engine/core/reflection.h"
#include "engine/core/scene_object.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/font.h"
#include "engine/ui/graphic.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text_label.h"
#include "engine/ui/focus_default.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"

namespace Engine {

void RegisterUiTypes() {
    // The list is explicit: a type left out is not registered by this call, even if it has its own
    // reflection block. Enums are listed beside the classes because reflected fields, such as a
    // label's alignment, use them.
    RegisterReflected<Button, Canvas, CanvasRenderMode, CanvasGroup, CanvasScaler, CanvasScaleMode, Dropdown,
                      DropdownItem, DropdownBlocker, Font, Graphic, Image, ImageType, FillMethod, InputField,
                      InputContentType, PointerEvents, RectTransform, Selectable, SelectableState, TextLabel,
                      TextAlignment, Toggle, FocusDefault, Slider>();
}

}  // namespace Engine
