/*
 * Builds a page whose single centred label shows the title above the route, as plain text so that
 * markup characters in either appear literally.
 */
#include "ui/placeholder_screen.h"

#include <QLabel>
#include <QVBoxLayout>

namespace veyra {

PlaceholderScreen::PlaceholderScreen(const QString& title, const QString& route, QWidget* parent)
    : QWidget(parent), title_(title), route_(route) {
    setObjectName(title);
    auto* label = new QLabel(title + "\n" + route, this);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
}

}  // namespace veyra
