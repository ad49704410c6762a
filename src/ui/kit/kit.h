#pragma once

// The paint and widget kit: the pieces every screen and view is built from,
// made once so that every screen looks and behaves alike.
//
// Conventions every view follows:
//
// - Persistent widgets. A view is made once, with references to what outlives
//   it (controller, selection state, services), and has refresh(). A refresh
//   recomputes the view's look values and calls update(); it never deletes and
//   re-creates children. The exceptions are overlays, which come and go by
//   identity, and panels whose content key changed, which keep their scroll
//   position.
// - Look values. Every decision is a plain value worked out by a pure
//   function: texts, ARGB colours (palette.h), IconIds, rects, enabled flags,
//   tooltips. The painter draws them, and tests read them. A member the design
//   makes private loses its leading underscore; a private helper function
//   keeps its name, without the underscore, in a `detail` namespace.
// - Empty views. A view with nothing to show has zero size.
// - Plain text. Text from players or data is drawn as plain text: drawText,
//   PlainLabel, or tooltips through setPlainToolTip; never rich text. Strings
//   convert at the view boundary (UTF-8).
// - Tests find things. Interactive elements are real child widgets with the
//   objectNames their views list, and buttons keep their text findable.
// - Coordinates. Rectangles passed to the match controller ("screen
//   coordinates") are in the gameplay body's own coordinates
//   (mapTo(body, ...)), never global ones.
// - Dialogs are the kit's ModalLayer: never exec(), never a nested event loop.
// - Fire and forget. Calls into coroutine handlers go through
//   detach(task, tag, token) with the match's token
//   (the controller's matchLifetime()) or the screen's own.
// - Time. Animated values are read from the clock while painting (Timeline),
//   never stored on frame ticks, so a grab() taken after advancing the manual
//   pacer shows that moment. A hidden or covered page does not repaint.
// - Clamps. Every clamp whose limits can cross uses clampSafe of src/base
//   (the lower limit wins); never std::clamp or qBound there.
// - Colours. A colour at N % has alpha roundHalfAway(N / 100 x 255), at an
//   opacity o roundHalfAway(o x 255). Sides: player 1 blue, player 2 red, by
//   seat. Cycle: sun amber, moon blue. Tones without a name of their own live
//   in the palette's one table, never inline.
// - Sizes are logical pixels (QFont::setPixelSize); bold is weight 700,
//   medium 500. Easings are the cubic Bezier curves of tween.h.
// - Two speeds: AnimationConfig's multiplier is a duration factor (smaller is
//   faster) that scales announcements; the game mode's speed is a rate by
//   which the match controller divides its own fallback waits.

#include "ui/kit/motion/animated_value.h"        // IWYU pragma: export
#include "ui/kit/layers/announcement_overlay.h"  // IWYU pragma: export
#include "ui/kit/paint/box_painter.h"           // IWYU pragma: export
#include "ui/kit/paint/fonts.h"                 // IWYU pragma: export
#include "ui/kit/motion/frame_ticker.h"          // IWYU pragma: export
#include "ui/kit/widgets/icon_box.h"              // IWYU pragma: export
#include "ui/kit/paint/icons.h"                 // IWYU pragma: export
#include "ui/kit/paint/palette.h"               // IWYU pragma: export
#include "ui/kit/widgets/plain_label.h"           // IWYU pragma: export
#include "ui/kit/paint/text_painter.h"          // IWYU pragma: export
#include "ui/kit/motion/timeline.h"              // IWYU pragma: export
#include "ui/kit/motion/tween.h"                 // IWYU pragma: export

#include "ui/kit/layers/app_bar.h"           // IWYU pragma: export
#include "ui/kit/layers/bottom_sheet.h"      // IWYU pragma: export
#include "ui/kit/widgets/flow_layout.h"       // IWYU pragma: export
#include "ui/kit/layers/fullscreen_aware.h"  // IWYU pragma: export
#include "ui/kit/widgets/long_press.h"        // IWYU pragma: export
#include "ui/kit/layers/modal_layer.h"       // IWYU pragma: export
#include "ui/kit/widgets/painted_box.h"       // IWYU pragma: export
#include "ui/kit/widgets/painted_button.h"    // IWYU pragma: export
#include "ui/kit/widgets/progress_ring.h"     // IWYU pragma: export
#include "ui/kit/widgets/toggle_switch.h"     // IWYU pragma: export
#include "ui/kit/layers/transient_notice.h"  // IWYU pragma: export
