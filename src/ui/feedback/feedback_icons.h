#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>

#include "model/card/card_model.h"

namespace veyra {

// Small vector icons of the socket notification popup.
enum class FeedbackIcon { person, wand, shield, house, question, bolt, stackedCards };

// The icon of a card's type: "unit" a person, "spell" a wand with sparkles,
// "item" a shield, "building" a house, anything else a question mark in a
// circle; no card counts as a spell.
FeedbackIcon typeIconFor(const CardModel* card);

// Paints `icon` filling the square `box` in `color`.
void paintIcon(QPainter& painter, FeedbackIcon icon, const QRectF& box, const QColor& color);

}  // namespace veyra
