#pragma once
// Tweens of UI properties that the engine's tween module does not make itself: a rectangle's
// anchored position and a canvas group's alpha. Each is tied to the component it animates.

#include "engine/core/math.h"
#include "engine/tween/tween.h"
#include "engine/ui/fwd.h"

namespace Oskerra::Quorrin::FrameworkUI::LegacyTweens {

/// Anchored position to `to` over `seconds`; a null rectangle throws ArgumentNullError.
Engine::Tween AnchorPos(Engine::RectTransform* rect, Engine::Vec2 to, float seconds);
/// Canvas-group alpha to `to` over `seconds`; a null group throws ArgumentNullError.
Engine::Tween Fade(Engine::CanvasGroup* group, float to, float seconds);
/// The canvas group on the rectangle's object, added when missing; null for a null rectangle.
Engine::CanvasGroup* GroupOn(Engine::RectTransform* rect);

}  // namespace Oskerra::Quorrin::FrameworkUI::LegacyTweens
