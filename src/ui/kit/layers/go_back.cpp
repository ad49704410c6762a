#include "ui/kit/layers/go_back.h"

#include "ui/navigator.h"

namespace veyra {

bool goBack(QWidget* from) {
    Navigator* navigator = Navigator::of(from);
    if (!navigator) return false;
    if (navigator->routes().size() > 1) return navigator->pop();
    return navigator->replace(kBackFallbackRoute);
}

}  // namespace veyra
