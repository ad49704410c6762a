/*
 * Translates an effect's blend mode into the painter's composition mode; a value outside the
 * listed cases also ends in plain source-over, after the switch.
 */
#include "ui/match_screen/feedback/paint_support.h"

namespace veyra {

QPainter::CompositionMode compositionFor(VfxBlend blend) {
    switch (blend) {
    case VfxBlend::additive: return QPainter::CompositionMode_Plus;
    case VfxBlend::multiply: return QPainter::CompositionMode_Multiply;
    case VfxBlend::screen: return QPainter::CompositionMode_Screen;
    case VfxBlend::normal:
    case VfxBlend::overlay: break;
    }
    return QPainter::CompositionMode_SourceOver;
}

}  // namespace veyra
