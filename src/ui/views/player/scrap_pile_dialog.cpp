/*
 * Opens a modal list of the cards in one player's scrap pile and paints its rows by hand.
 * ScrapPileDialog::show copies the pile, builds a header, a count and either an empty notice or a
 * QListView, then opens the layer. The view takes its rows from ScrapPileModel; the delegate
 * fetches the card behind each painted row straight from that model and hands it to ScrapCardTile,
 * which turns it into look values and draws them. The row height is worked out from the same fonts
 * and paddings as the drawing, so the two have to change together.
 */
#include "ui/views/player/scrap_pile_dialog.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QListView>
#include <QScrollBar>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/views/game_card_preview.h"
#include "ui/kit/paint/styles.h"
#include "ui/kit/widgets/scroll_area.h"

namespace veyra {
namespace {

constexpr std::uint32_t kBlue700 = 0xFF1976D2;
constexpr std::uint32_t kOrange400 = 0xFFFFA726;
constexpr double kCircle = 28;
constexpr double kTypeIcon = 20;
constexpr double kPadding = 8;
// The gap under a tile is part of its row: rowHeight adds it and paint takes it off the rect
// again, which keeps tiles apart without any list spacing.
constexpr double kBelow = 8;

QFont costFont() { return kitFont(KitFamily::sans, 12, fontWeight::bold); }
QFont nameFont() { return kitFont(KitFamily::sans, 12, fontWeight::bold); }
QFont subtitleFont() { return kitFont(KitFamily::sans, 9); }
QFont statsFont() { return kitFont(KitFamily::sans, 10); }

// A missing value becomes a dash so the others keep their places: no atk, def 3 and hp 5 read as
// "-/3/5". A stored zero still prints as 0.
QString valueOrDash(const std::optional<std::int64_t>& value) {
    return value ? QString::number(*value) : QStringLiteral("-");
}

// The waste bin in orange 400 beside the title.
class BinIcon : public QWidget {
public:
    explicit BinIcon(QWidget* parent = nullptr) : QWidget(parent) { setFixedSize(24, 24); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        paintIcon(painter, IconId::binOutline, rect(), QColor::fromRgba(kOrange400));
    }
};

class Divider : public QWidget {
public:
    explicit Divider(QWidget* parent = nullptr) : QWidget(parent) { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), QColor::fromRgba(palette::atPercent(palette::white, 24)));
    }
};

}  // namespace

ScrapCardTileLook ScrapCardTile::look(const CardModel& card) {
    ScrapCardTileLook look;
    look.karmaColor = cardFaceKarmaColor(card.karma);
    look.cost = QString::number(card.cost);
    // Units are tested first, then spells; a card of any other type gets the question mark.
    look.icon = card.isUnit() ? IconId::person : (card.type == kCardTypeSpell ? IconId::wand : IconId::helpOutline);
    look.name = QString::fromStdString(card.name);
    look.subtitle = QString::fromStdString(card.type).toUpper() + kScrapRowSeparator +
                    QString::fromStdString(card.karma).toUpper();
    // Without stats the optional stays unset, and paint then gives the name the whole remaining
    // width.
    if (card.stats)
        look.stats = valueOrDash(card.stats->atk) + "/" + valueOrDash(card.stats->def) + "/" +
                     QString::number(card.stats->hp);
    return look;
}

// The circle sets the height while the two text lines together are no taller than it: 2 * 8 + 28 +
// 8 = 52 px. Taller fonts make the row grow, and rounding up keeps a fraction of a pixel from
// being cut.
int ScrapCardTile::rowHeight() {
    const double column = QFontMetricsF(nameFont()).height() + QFontMetricsF(subtitleFont()).height();
    return static_cast<int>(std::ceil(2 * kPadding + std::max(kCircle, column) + kBelow));
}

void ScrapCardTile::paint(QPainter& painter, const QRectF& rect, const CardModel& card) {
    const ScrapCardTileLook look = ScrapCardTile::look(card);
    // The view draws its rows with one shared painter, so the pen, brush and render hint set here
    // must not reach the next row.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = rect.adjusted(0, 0, 0, -kBelow);
    paintBox(painter, box,
             styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 38)), 1,
                             palette::atPercent(look.karmaColor, 50), CornerRadii::all(6)));
    const QRectF inner = box.adjusted(kPadding, kPadding, -kPadding, -kPadding);
    const double middle = inner.center().y();
    // x moves right past each fixed part. From the tile's left edge the circle spans 8 to 36, the
    // type icon 48 to 68, and the text starts at 80.
    double x = inner.left();

    const QRectF circle(x, middle - kCircle / 2, kCircle, kCircle);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor::fromRgba(kBlue700));
    painter.drawEllipse(circle);
    paintText(painter, circle, look.cost, styles::textStyle(costFont(), palette::white, Qt::AlignCenter));
    x += kCircle + 12;

    paintIcon(painter, look.icon, QRectF(x, middle - kTypeIcon / 2, kTypeIcon, kTypeIcon),
              QColor::fromRgba(look.karmaColor));
    x += kTypeIcon + 12;

    double right = inner.right();
    if (look.stats) {
        const QFontMetricsF metrics(statsFont());
        // The box is measured from its own text, with 6 px of room on each side and 2 px above and
        // below, and is set flush right.
        const QSizeF size(metrics.horizontalAdvance(*look.stats) + 12, metrics.height() + 4);
        const QRectF statsBox(right - size.width(), middle - size.height() / 2, size.width(), size.height());
        paintBox(painter, statsBox,
                 styles::boxStyle(QColor::fromRgba(palette::atPercent(palette::black, 26)), 0, 0, CornerRadii::all(4)));
        paintText(painter, statsBox, *look.stats,
                  styles::textStyle(statsFont(), palette::atPercent(palette::white, 70), Qt::AlignCenter));
        right = statsBox.left() - 8;
    }
    const double nameHeight = QFontMetricsF(nameFont()).height();
    const double subtitleHeight = QFontMetricsF(subtitleFont()).height();
    const double top = middle - (nameHeight + subtitleHeight) / 2;
    // A wide stats box in a narrow row can push right past x; the text then gets no width instead
    // of a negative one.
    const double width = std::max(0.0, right - x);
    paintText(painter, QRectF(x, top, width, nameHeight), look.name,
              styles::textStyle(nameFont(), palette::white, Qt::AlignLeft | Qt::AlignVCenter));
    paintText(painter, QRectF(x, top + nameHeight, width, subtitleHeight), look.subtitle,
              styles::textStyle(subtitleFont(), look.karmaColor, Qt::AlignLeft | Qt::AlignVCenter));
    painter.restore();
}

// ---------------------------------------------------------------------------

void ScrapCardTileDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    // The card is read through the model's own accessor, not through data(), so an index from
    // another kind of model, a proxy included, draws nothing.
    const auto* model = dynamic_cast<const ScrapPileModel*>(index.model());
    const CardModel* card = model ? model->card(index.row()) : nullptr;
    if (!card) return;
    // Counted only once a card is found, so paintCount gives rows really drawn. The counter is
    // mutable because paint is const.
    ++paints_;
    ScrapCardTile::paint(*painter, option.rect, *card);
}

QSize ScrapCardTileDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), ScrapCardTile::rowHeight());
}

ScrapPileModel::ScrapPileModel(std::vector<CardPtr> cards, QObject* parent)
    : QAbstractListModel(parent), cards_(std::move(cards)) {}

// A flat list: rows exist only under the invalid root index, and a valid parent has no children.
int ScrapPileModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(cards_.size());
}

// Serves the name as text and for accessibility; the visible row is painted from card() instead.
QVariant ScrapPileModel::data(const QModelIndex& index, int role) const {
    const CardModel* found = card(index.row());
    if (!found) return {};
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return QString::fromStdString(found->name);
    return {};
}

// Null stands for a row out of range, the -1 of an invalid index included, so both callers test
// the result before using it.
const CardModel* ScrapPileModel::card(int row) const {
    if (row < 0 || row >= static_cast<int>(cards_.size())) return nullptr;
    return cards_[static_cast<std::size_t>(row)].get();
}

// ---------------------------------------------------------------------------

ModalLayer* ScrapPileDialog::show(QWidget* context, const PlayerState& playerState) {
    if (!context) return nullptr;
    auto* layer = new ModalLayer(context);
    auto* box = new ModalBox(nullptr, kBackground);
    box->setObjectName(QStringLiteral("scrapPileDialog"));
    box->setFixedSize(kWidth, kHeight);
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    auto* header = new QHBoxLayout;
    header->setSpacing(0);
    header->addWidget(new BinIcon);
    header->addSpacing(8);
    auto* close = new PaintedButton(QString(), closeButtonLook(24));
    close->setObjectName(QStringLiteral("scrapPileClose"));
    // A long name is cut to the room between the bin and the cross.
    const QFont titleFont = kitFont(KitFamily::sans, 18, fontWeight::bold);
    // The room left after both margins, the bin, its gap and the button: 400 - 32 - 24 - 8 = 336
    // px, less the button's width.
    const double titleRoom = kWidth - 2 * 16 - 24 - 8 - close->sizeHint().width();
    auto* title = new PlainLabel(
        elidedLine(QString::fromUtf8(kScrapPileTitle).arg(QString::fromStdString(playerState.name)), titleFont,
                   titleRoom));
    title->setObjectName(QStringLiteral("scrapPileTitle"));
    title->setFont(titleFont);
    title->setTextColor(palette::white);
    title->setMinimumWidth(0);
    // Ignoring the label's own text width lets the layout alone decide its size, so a long title
    // can't push the close button out.
    title->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    header->addWidget(title, 1);
    header->addWidget(close);
    column->addLayout(header);

    column->addSpacing(8);
    const std::vector<CardPtr> pile = playerState.graveyard;  // as it is now
    auto* count = new PlainLabel(QString::fromUtf8(kScrapPileCount).arg(pile.size()));
    count->setObjectName(QStringLiteral("scrapPileCount"));
    count->setFont(kitFont(KitFamily::sans, 12));
    count->setTextColor(palette::atPercent(palette::white, 60));
    column->addWidget(count);
    column->addSpacing(12);
    column->addWidget(new Divider);
    column->addSpacing(8);

    if (pile.empty()) {
        auto* empty = new PlainLabel(kScrapPileEmpty);
        empty->setObjectName(QStringLiteral("scrapPileEmpty"));
        empty->setFont(kitFont(KitFamily::sans, 14));
        empty->setTextColor(palette::atPercent(palette::white, 38));
        empty->setAlignment(Qt::AlignCenter);
        column->addWidget(empty, 1);
    } else {
        auto* list = new QListView;
        list->setObjectName(QStringLiteral("scrapPileList"));
        list->setFrameShape(QFrame::NoFrame);
        list->setSelectionMode(QAbstractItemView::NoSelection);
        list->setFocusPolicy(Qt::NoFocus);
        // Holds because rowHeight doesn't depend on the card; the view may then measure one row
        // and use it for the whole pile.
        list->setUniformItemSizes(true);
        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        list->viewport()->setAutoFillBackground(false);
        list->setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        styleDialogScrollBar(list->verticalScrollBar());
        // A view doesn't take ownership of its model or delegate, so both are given the list as
        // parent and go away with it.
        auto* model = new ScrapPileModel(pile, list);
        list->setModel(model);
        list->setItemDelegate(new ScrapCardTileDelegate(list));
        column->addWidget(list, 1);
    }

    // With the layer as context object, the connection ends when the layer is destroyed.
    QObject::connect(close, &PaintedButton::clicked, layer, [layer] { layer->dismiss(); });
    layer->setBox(box);
    layer->open();
    return layer;
}

}  // namespace veyra
