#pragma once

#include <QScrollArea>
#include <QScrollBar>

namespace veyra {

// A thin pale scroll bar for lists on the dark pages and dialogs.
void styleDialogScrollBar(QScrollBar* bar);

// A frameless vertical scroll area over `content` that lets the page's
// background show through, with the thin pale scroll bar.
QScrollArea* transparentScrollArea(QWidget* content, QWidget* parent);

}  // namespace veyra
