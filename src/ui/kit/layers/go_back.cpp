#include "ui/kit/layers/go_back.h"

#include <QWidget>

namespace veyra {

bool goBack(QWidget* from) {
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* stack = dynamic_cast<BackStack*>(w)) return stack->goBackFromTop();
    }
    return false;
}

}  // namespace veyra
