/*
 * Builds see-through scroll areas and the style sheets for two slim vertical scroll bars. Both
 * sheets give the arrow buttons no height, leaving only the handle to show.
 */
#include "ui/kit/widgets/scroll_area.h"

#include "ui/kit/paint/css_color.h"
#include "ui/kit/paint/palette.h"

namespace veyra {

void styleDialogScrollBar(QScrollBar* bar) {
    bar->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 6px; margin: 0; }"
        "QScrollBar::handle:vertical { background: rgba(255, 255, 255, 90); border-radius: 3px; min-height: 24px; }"
        "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
        "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }"));
}

QScrollArea* transparentScrollArea(QWidget* content, QWidget* parent) {
    auto* scroll = new QScrollArea(parent);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // With the widget resizable, the content is fitted to the viewport's width; content whose
    // minimum is wider is cut off, with no bar to reach it.
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    styleDialogScrollBar(scroll->verticalScrollBar());
    // The scroll area takes ownership of the content here.
    scroll->setWidget(content);
    // setWidget turns the content's fill on.
    scroll->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
    return scroll;
}

QString slimScrollBarStyle() {
    // The handle's side margins of 2px leave it 6px wide inside the 10px bar.
    return QStringLiteral("QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
                          "QScrollBar::handle:vertical { background: %1; border-radius: 4px; min-height: 32px;"
                          " margin: 0 2px; }"
                          "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                          "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: none; }")
        .arg(cssColor(0xFF5A5A5A));
}

}  // namespace veyra
