#pragma once

#include <QScrollArea>
#include <QString>
#include <QScrollBar>

namespace veyra {

// A thin pale scroll bar for lists on the dark pages and dialogs.
void styleDialogScrollBar(QScrollBar* bar);

// The style sheet of a slim grey vertical scroll bar with a rounded handle
// and no arrows, for the lists of the deck builder and the AI set-up page.
QString slimScrollBarStyle();

// A frameless vertical scroll area over `content` that lets the page's
// background show through, with the thin pale scroll bar.
QScrollArea* transparentScrollArea(QWidget* content, QWidget* parent);

}  // namespace veyra
