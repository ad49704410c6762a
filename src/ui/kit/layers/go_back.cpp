#include "ui/kit/layers/go_back.h"

#include <QAbstractButton>
#include <QKeySequence>
#include <QShortcut>
#include <QWidget>

namespace veyra {

bool goBack(QWidget* from) {
    for (QWidget* w = from; w; w = w->parentWidget()) {
        if (auto* stack = dynamic_cast<BackStack*>(w)) return stack->goBackFromTop();
    }
    return false;
}

void addBackKeys(QAbstractButton* backControl) {
    if (!backControl) return;
    for (const QKeySequence& keys : {QKeySequence(Qt::Key_Escape), QKeySequence(Qt::ALT | Qt::Key_Left),
                                     QKeySequence(Qt::Key_Back)}) {
        // Parented to the control: live only while the control is visible,
        // so only the page on top answers.
        auto* shortcut = new QShortcut(keys, backControl);
        shortcut->setContext(Qt::WindowShortcut);
        QObject::connect(shortcut, &QShortcut::activated, backControl, [backControl] {
            if (backControl->isEnabled()) backControl->click();
        });
    }
}

}  // namespace veyra
