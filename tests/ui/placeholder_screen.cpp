/*
 * Builds the page in its constructor: a back button at the top left and a label below it, with
 * clicks passed on to goBack(), which starts from this page.
 */
#include "ui/placeholder_screen.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/kit/layers/go_back.h"

namespace veyra {

PlaceholderScreen::PlaceholderScreen(const ScreenServices& services, const QString& title, const QString& route,
                                     QWidget* parent)
    : QWidget(parent), services_(services), title_(title), route_(route) {
    setObjectName(title);
    auto* label = new QLabel(title + "\n" + route, this);
    // Keeps a title or route that looks like markup from being rendered as rich text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    auto* back = new QPushButton(QStringLiteral("Back"), this);
    back->setObjectName(kBackButtonName);
    connect(back, &QPushButton::clicked, this, [this] { goBack(this); });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(back, 0, Qt::AlignLeft);
    layout->addWidget(label);
}

}  // namespace veyra
