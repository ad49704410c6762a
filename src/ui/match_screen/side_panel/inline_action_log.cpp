/*
 * Shows a match's action log as a scrolling list with a count header, or a placeholder while it is
 * empty. The log's changed signal leads to onActionLogChanged, which copies the actions into the
 * model and, when there are more than before, starts an animated scroll to the newest. One set of
 * look and geometry functions serves measuring, painting and the thumbnail hit test, so the three
 * agree. The list and its scroll bar copy cached pictures until something they depend on changes.
 * Hovers and taps on thumbnails return to the widget through callbacks.
 */
#include "ui/match_screen/side_panel/inline_action_log.h"

#include <QAbstractListModel>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QListView>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionSlider>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolTip>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "controller/match_selection.h"
#include "model/match/player_state.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/picture_cache.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/kit/motion/tween.h"
#include "ui/views/art_image_cache.h"
#include "ui/kit/widgets/icon_box.h"

namespace veyra {

namespace {

constexpr std::uint32_t kPlayer1Bar = 0xFF42A5F5;
constexpr std::uint32_t kPlayer2Bar = 0xFFEF5350;
constexpr std::uint32_t kFrameFill = palette::atPercent(palette::black, 54);
constexpr std::uint32_t kFrameBorder = palette::darkGrey;
constexpr std::uint32_t kRowFill = palette::atPercent(palette::black, 30);
constexpr std::uint32_t kThumbnailBorder = palette::atPercent(palette::white, 38);
constexpr std::uint32_t kFallbackFill = palette::darkGrey;

// These sizes feed both actionLogEntryHeight and actionLogEntryGeometry; a new part of the row has
// to be counted in both, or rows overlap or leave holes.
constexpr double kRowGap = 2;       // between two rows
constexpr double kPadX = 6;         // inside a row, left and right
constexpr double kPadY = 4;         // inside a row, top and bottom
constexpr double kBarWidth = 2;
constexpr double kTileSide = 16;
constexpr double kIconSide = 10;
constexpr double kThumbWidth = 22;
constexpr double kThumbHeight = 30;

QFont entryTextFont() { return kitFont(KitFamily::sans, 9, fontWeight::medium); }
QFont entryDetailsFont() { return kitFont(KitFamily::sans, 8); }
// Rounded up to whole pixels, so that stacked lines do not cut into each other.
double textLineHeight() { return std::ceil(QFontMetricsF(entryTextFont()).height()); }
double detailsLineHeight() { return std::ceil(QFontMetricsF(entryDetailsFont()).height()); }

QString toQString(const std::string& text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

}  // namespace

// The table is indexed by the enum's numeric value, so its order has to follow the order of
// ActionCategory. A value past the end, or a negative one, which becomes huge as a size_t, gives
// the info icon.
IconId actionCategoryIcon(ActionCategory category) {
    static constexpr std::array<IconId, 12> kIcons{
        IconId::clock,      IconId::personAdd, IconId::fourArrows,   IconId::crosshair,
        IconId::flash,      IconId::close,     IconId::wand,         IconId::star,
        IconId::stackedCards, IconId::waterDrop, IconId::electricBolt, IconId::trophy,
    };
    const auto index = static_cast<std::size_t>(category);
    return index < kIcons.size() ? kIcons[index] : IconId::info;
}

// Collects what a row shows apart from its place. The tile takes the icon's colour at 20 percent,
// so the two match for any action colour.
ActionLogEntryLook actionLogEntryLook(const GameAction& action) {
    ActionLogEntryLook look;
    look.barColor = action.isPlayer1 ? kPlayer1Bar : kPlayer2Bar;
    look.iconColor = action.color();
    look.tileColor = palette::atPercent(look.iconColor, 20);
    look.icon = actionCategoryIcon(action.category);
    look.text = toQString(action.text);
    if (action.details) look.details = toQString(*action.details);
    look.hasThumbnail = action.card != nullptr;
    return look;
}

// Stands in for the art in paintThumbnail: "Dragon" gives "D", and an empty name gives a question
// mark.
QString thumbnailFallbackText(const CardModel& card) {
    const QString name = toQString(card.name);
    if (name.isEmpty()) return QStringLiteral("?");
    // A letter outside the basic plane is two UTF-16 units.
    return name.left(name.at(0).isHighSurrogate() && name.size() > 1 ? 2 : 1);
}

// The tallest of text block, tile and thumbnail decides the height. With a thumbnail of 30 and a
// lower text block, a row takes 30 + 8 for padding + 2 for the gap = 40. The text block is
// reckoned as in actionLogEntryGeometry and has to stay so.
double actionLogEntryHeight(const ActionLogEntryLook& look, int textLines) {
    const double textBlock =
        std::clamp(textLines, 1, 2) * textLineHeight() + (look.details ? detailsLineHeight() : 0.0);
    const double content = std::max({textBlock, kTileSide, look.hasThumbnail ? kThumbHeight : 0.0});
    return content + 2 * kPadY + kRowGap;
}

// Places the parts from both edges inwards, and the text gets what is left. In a row 200 wide
// starting at 0, the tile spans 8 to 24 and the text starts at 30; with a thumbnail at 172 the
// text ends at 166, so it is 136 wide.
ActionLogEntryGeometry actionLogEntryGeometry(const QRectF& row, const ActionLogEntryLook& look, int textLines) {
    ActionLogEntryGeometry g;
    // The gap is part of the row's own rectangle, at its bottom, so the list itself needs no
    // spacing.
    g.background = row.adjusted(0, 0, 0, -kRowGap);
    const QRectF& bg = g.background;
    g.bar = QRectF(bg.left(), bg.top(), kBarWidth, bg.height());
    g.tile = QRectF(bg.left() + kBarWidth + kPadX, bg.center().y() - kTileSide / 2, kTileSide, kTileSide);
    double textRight = bg.right() - kPadX;
    if (look.hasThumbnail) {
        g.thumbnail = QRectF(bg.right() - kPadX - kThumbWidth, bg.center().y() - kThumbHeight / 2, kThumbWidth,
                             kThumbHeight);
        textRight = g.thumbnail.left() - kPadX;
    }
    const double textLeft = g.tile.right() + kPadX;
    // A row too narrow for its fixed parts leaves an empty text box rather than one of negative
    // width.
    const double width = std::max(0.0, textRight - textLeft);
    const double textHeight = std::clamp(textLines, 1, 2) * textLineHeight();
    const double blockHeight = textHeight + (look.details ? detailsLineHeight() : 0.0);
    // Text and details are centred as one block, so a row without details has its text in the
    // middle.
    const double top = bg.center().y() - blockHeight / 2;
    g.text = QRectF(textLeft, top, width, textHeight);
    if (look.details) g.details = QRectF(textLeft, top + textHeight, width, detailsLineHeight());
    return g;
}

namespace detail {

// The copy of the log the list shows. The log only grows, so a longer copy
// of the same log arrives as rows added at the end and the view keeps its
// place; a shorter one (another log) replaces everything.
class ActionLogModel : public QAbstractListModel {
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override {
        // A flat list: a valid parent is a row, and rows have no children.
        return parent.isValid() ? 0 : static_cast<int>(actions_.size());
    }
    // Nothing is offered through roles; the delegate and the view read the action itself by its
    // row number.
    QVariant data(const QModelIndex&, int) const override { return {}; }

    // Gives null for a row out of range, so callers may pass a stale number. The pointer holds
    // until the next show(), which replaces the vector.
    const GameAction* action(int row) const {
        return row >= 0 && row < rowCount() ? &actions_[static_cast<std::size_t>(row)] : nullptr;
    }

    void show(std::vector<GameAction> actions) {
        const auto old = actions_.size();
        if (actions.size() > old) {
            // The last row is inclusive: going from 3 to 5 actions announces rows 3 and 4. The
            // vector has to change between begin and end, since views expect the old count before
            // and the new one after.
            beginInsertRows({}, static_cast<int>(old), static_cast<int>(actions.size()) - 1);
            actions_ = std::move(actions);
            endInsertRows();
        } else {
            // An equal count also lands here, because the lines may differ although their number
            // does not.
            beginResetModel();
            actions_ = std::move(actions);
            endResetModel();
        }
    }

private:
    std::vector<GameAction> actions_;
};

// Paints one line from its look; the view measures the text once per width.
class ActionLogDelegate : public QStyledItemDelegate {
public:
    // The view becomes the delegate's parent and so deletes it.
    ActionLogDelegate(const ActionLogModel& model, QListView& view) : QStyledItemDelegate(&view), model_(model), view_(view) {}

    int textLines(const ActionLogEntryLook& look, double rowWidth) const {
        // Just the width of the text box is used, and that depends neither on the row's height nor
        // on the line count, so 100 and 1 serve as fillers.
        const auto g = actionLogEntryGeometry(QRectF(0, 0, rowWidth, 100), look, 1);
        return elidedLines(look.text, entryTextFont(), g.text.width(), 2).size() > 1 ? 2 : 1;
    }

    // The height depends on the width through the wrapping of the text, so a size is good for one
    // viewport width; the list's resizeEvent asks for a new layout when that changes.
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
        const GameAction* action = model_.action(index.row());
        if (!action) return {};
        const auto look = actionLogEntryLook(*action);
        const double width = view_.viewport()->width();
        return QSize(int(width), int(std::ceil(actionLogEntryHeight(look, textLines(look, width)))));
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        const GameAction* action = model_.action(index.row());
        if (!action) return;
        const auto look = actionLogEntryLook(*action);
        const QRectF row(option.rect);
        // The lines are counted again at the painted width, so the text box fits what sizeHint
        // reserved as long as the row is as wide as the viewport.
        const auto g = actionLogEntryGeometry(row, look, textLines(look, row.width()));
        // One painter serves all the visible rows in makePicture, so what is set here must not
        // leak into the next row.
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        BoxStyle background;
        background.fill = argbColor(kRowFill);
        background.radii = CornerRadii::all(4);
        paintBox(*painter, g.background, background);
        painter->fillRect(g.bar, argbColor(look.barColor));
        BoxStyle tile;
        tile.fill = argbColor(look.tileColor);
        tile.radii = CornerRadii::all(3);
        paintBox(*painter, g.tile, tile);
        // The icon is 10 wide in a tile of 16, which leaves 3 on each side.
        const QRectF icon(g.tile.center() - QPointF(kIconSide / 2, kIconSide / 2), QSizeF(kIconSide, kIconSide));
        paintIcon(*painter, look.icon, icon, argbColor(look.iconColor));
        TextStyle text;
        text.font = entryTextFont();
        text.color = palette::white;
        text.maxLines = 2;
        text.alignment = Qt::AlignLeft | Qt::AlignTop;
        paintText(*painter, g.text, look.text, text);
        if (look.details) {
            TextStyle details;
            details.font = entryDetailsFont();
            details.color = palette::lightGreyText;
            details.alignment = Qt::AlignLeft | Qt::AlignTop;
            paintText(*painter, g.details, *look.details, details);
        }
        if (look.hasThumbnail) paintThumbnail(*painter, g.thumbnail, *action->card);
        painter->restore();
    }

private:
    static void paintThumbnail(QPainter& painter, const QRectF& rect, const CardModel& card) {
        const auto clip = roundedBoxPath(rect, CornerRadii::all(3));
        QImage art;
        if (card.art && !card.art->imagePath.empty()) {
            // The art is requested in device pixels to stay sharp: at a ratio of 2 the 22 by 30
            // box asks for 44 by 60. drawImage then fits it to the box in logical units.
            const qreal dpr = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
            art = ArtImageCache::game().cover(card.art->imagePath,
                                              (rect.size() * dpr).toSize().expandedTo(QSize(1, 1)));
        }
        painter.save();
        painter.setClipPath(clip);
        // A card without an image path and a cover that came back null both end in the letter on a
        // plain ground.
        if (!art.isNull()) {
            painter.drawImage(rect, art);
        } else {
            painter.fillRect(rect, argbColor(kFallbackFill));
            TextStyle letter;
            letter.font = kitFont(KitFamily::sans, 9, fontWeight::bold);
            letter.color = palette::lightGreyText;
            letter.alignment = Qt::AlignCenter;
            paintText(painter, rect, thumbnailFallbackText(card), letter);
        }
        // The clip ends before the border is drawn; otherwise it would trim the border's smoothed
        // outer edge.
        painter.restore();
        BoxStyle border;
        border.borderWidth = 1;
        border.borderColor = kThumbnailBorder;
        border.radii = CornerRadii::all(3);
        paintBox(painter, rect, border);
    }

    const ActionLogModel& model_;
    QListView& view_;
};

// Copies a picture made for the painter's device, in bands of rows when it
// is tall: the raster engine hands a tall blend to its worker threads, whose
// waking costs more than the copy of a narrow picture.
void drawPicture(QPainter& painter, const QImage& picture) {
    // At other ratios a row of the picture is not a row of logical units, so the whole picture
    // goes through drawImage, which takes the ratio into account.
    if (picture.devicePixelRatio() == 1.0)
        drawImageInBands(painter, QPointF(0, 0), picture);
    else
        painter.drawImage(QPointF(0, 0), picture);
}

// The list's scroll bar. The style draws a bar with gradients along its whole
// length on every paint; it is drawn once into a picture per position, range
// and size and copied after that. While the pointer is on the bar or drags
// it, the style shows its hover and press looks, so the bar paints as usual.
class ActionLogScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

protected:
    void paintEvent(QPaintEvent* event) override {
        if (underMouse() || isSliderDown()) {
            QScrollBar::paintEvent(event);
            return;
        }
        QStyleOptionSlider option;
        initStyleOption(&option);
        // The whole bar is drawn with no part active, which is its look at rest; the hover and
        // press looks were dealt with above.
        option.subControls = QStyle::SC_All;
        option.activeSubControls = QStyle::SC_None;
        // Holds what the cached drawing depends on. Anything further that alters the bar's look
        // has to join the key, or an old picture stays on screen.
        const PictureKey key{option.rect.size(),
                             devicePixelRatioF(),
                             option.minimum,
                             option.maximum,
                             option.sliderPosition,
                             option.pageStep,
                             int(option.state),
                             option.palette.cacheKey(),
                             style()};
        if (picture_.isNull() || !(key == key_)) {
            // At least one pixel each way, since a QPainter cannot open an empty image.
            const QSize pixels = (QSizeF(option.rect.size()) * key.dpr).toSize().expandedTo(QSize(1, 1));
            // The image is allocated anew just when its size changes; a move of the slider redraws
            // into the same memory.
            if (picture_.size() != pixels) picture_ = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            picture_.setDevicePixelRatio(key.dpr);
            picture_.fill(Qt::transparent);
            QPainter painter(&picture_);
            // A painter on an image does not start with the widget's font, pen and background as
            // one on the widget does, so they are set by hand for the style.
            painter.setFont(font());
            painter.setPen(QPen(palette().brush(foregroundRole()), 1));
            painter.setBackground(palette().brush(backgroundRole()));
            style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
            key_ = key;
        }
        QPainter painter(this);
        drawPicture(painter, picture_);
    }

private:
    struct PictureKey {
        QSize size;
        qreal dpr = 0;
        int minimum = 0;
        int maximum = 0;
        int position = 0;
        int pageStep = 0;
        int state = 0;
        qint64 palette = 0;
        const QStyle* style = nullptr;
        // The defaulted comparison covers every field, so a field added to the key is compared
        // without further work.
        bool operator==(const PictureKey&) const = default;
    };

    QImage picture_;
    PictureKey key_;
};

// The list: tells its owner when the pointer rests on or taps a thumbnail,
// and measures its rows anew when its width changes (the text wraps).
class ActionLogListView : public QListView {
public:
    ActionLogListView(const ActionLogModel& model, QWidget* parent) : QListView(parent), model_(model) {
        // Without tracking, move events arrive just while a button is held, and resting on a
        // thumbnail would go unnoticed.
        setMouseTracking(true);
        setSelectionMode(QAbstractItemView::NoSelection);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        // Makes the bar's value a pixel offset, which the owner's scroll animation needs to move
        // smoothly instead of row by row.
        setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setAutoFillBackground(false);
        viewport()->setAutoFillBackground(false);
        // Lets the rounded frame that the owning widget paints show through between the rows.
        setStyleSheet(QStringLiteral("QListView { background: transparent; }"));
        // The view deletes its former bar here, so this has to come before anyone keeps or
        // connects to the pointer from verticalScrollBar().
        setVerticalScrollBar(new ActionLogScrollBar(Qt::Vertical, this));
    }

    // Gets the row whose thumbnail is under the pointer, or -1 when there is none.
    std::function<void(int)> onThumbnailHover;
    std::function<void(int)> onThumbnailTap;

    // In viewport coordinates, found from the same look and geometry as the painting. Empty for a
    // row out of range or an action without a card.
    QRect thumbnailRect(int row) const {
        const GameAction* action = model_.action(row);
        if (!action || !action->card) return {};
        const QRect rowRect = visualRect(model()->index(row, 0));
        const auto look = actionLogEntryLook(*action);
        // The cast is unchecked: this list works with an ActionLogDelegate alone, which the owning
        // widget installs.
        const auto* delegate = static_cast<const ActionLogDelegate*>(itemDelegate());
        const auto g = actionLogEntryGeometry(QRectF(rowRect), look, delegate->textLines(look, rowRect.width()));
        return g.thumbnail.toAlignedRect();
    }

    // Lays out pending rows now, so the scroll range is up to date.
    void layoutNow() { executeDelayedItemsLayout(); }

    // Pictures of the visible rows made so far (tests count them).
    int picturesMade() const { return picturesMade_; }

    void reset() override {
        QListView::reset();
        forgetPicture();
    }
    // A layout can change the rows while viewport size and offsets stay equal, which the picture's
    // key would not notice.
    void doItemsLayout() override {
        QListView::doItemsLayout();
        forgetPicture();
    }

protected:
    // The view asks each row's delegate for its size and paints every row
    // on every paint, which costs more than the rest of the side panel. The
    // visible rows are drawn once into a picture, and a paint copies it; the
    // picture is made again when the rows, their layout, the scroll position
    // or the size change.
    void paintEvent(QPaintEvent*) override {
        // Rows laid out now rather than while the picture is made.
        executeDelayedItemsLayout();
        // Read after the layout above, since a layout may shift the scroll offsets that go into
        // the key.
        const PictureKey key{viewport()->size(), viewport()->devicePixelRatioF(), horizontalOffset(),
                             verticalOffset()};
        if (pictureStale_ || !(key == pictureKey_)) {
            makePicture(key);
            pictureKey_ = key;
            pictureStale_ = false;
        }
        QPainter painter(viewport());
        drawPicture(painter, picture_);
    }
    void rowsInserted(const QModelIndex& parent, int start, int end) override {
        QListView::rowsInserted(parent, start, end);
        forgetPicture();
    }
    void rowsAboutToBeRemoved(const QModelIndex& parent, int start, int end) override {
        QListView::rowsAboutToBeRemoved(parent, start, end);
        forgetPicture();
    }
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight, const QList<int>& roles) override {
        QListView::dataChanged(topLeft, bottomRight, roles);
        forgetPicture();
    }
    // Changes of font, palette, style or enabled state arrive here; the key holds none of them.
    void changeEvent(QEvent* event) override {
        QListView::changeEvent(event);
        forgetPicture();
    }
    void mouseMoveEvent(QMouseEvent* event) override {
        // Reported on every move, even within one thumbnail; thumbnailHovered drops the repeats.
        if (onThumbnailHover) onThumbnailHover(thumbnailRowAt(event->position().toPoint()));
        QListView::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent* event) override {
        // No move event follows once the pointer has left, so the hover is ended here.
        if (onThumbnailHover) onThumbnailHover(-1);
        QListView::leaveEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        // Other buttons count as no row. The row is looked up before the base class handles the
        // event, and the callback comes last because it runs the owner's code.
        const int row = event->button() == Qt::LeftButton ? thumbnailRowAt(event->position().toPoint()) : -1;
        QListView::mouseReleaseEvent(event);
        if (row >= 0 && onThumbnailTap) onThumbnailTap(row);
    }
    void resizeEvent(QResizeEvent* event) override {
        // A new height leaves the wrapping alone and needs no new measuring; the picture still
        // follows, as its key holds the size.
        const bool widthChanged = event->size().width() != event->oldSize().width();
        QListView::resizeEvent(event);
        if (widthChanged) scheduleDelayedItemsLayout();
    }

private:
    struct PictureKey {
        QSize size;
        qreal dpr = 0;
        int x = 0;
        int y = 0;
        bool operator==(const PictureKey&) const = default;
    };

    // The view repaints the rows it changes on its own.
    void forgetPicture() { pictureStale_ = true; }

    // The rows that meet the viewport, each painted by the delegate where
    // the view would paint it.
    void makePicture(const PictureKey& key) {
        ++picturesMade_;
        const QSize pixels = (QSizeF(key.size) * key.dpr).toSize();
        if (picture_.size() != pixels.expandedTo(QSize(1, 1)))
            picture_ = QImage(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
        // With the ratio set on the image, the painter below works in the same logical units as
        // the viewport.
        picture_.setDevicePixelRatio(key.dpr);
        // Clears the rows of the previous picture. It comes before the early return, so a list
        // with nothing to draw yields a transparent picture.
        picture_.fill(Qt::transparent);
        QAbstractItemDelegate* delegate = itemDelegate();
        if (!model() || !delegate || key.size.isEmpty()) return;
        QPainter painter(&picture_);
        painter.setFont(viewport()->font());
        painter.setPen(QPen(viewport()->palette().brush(viewport()->foregroundRole()), 1));
        QStyleOptionViewItem option;
        // Fills in the view's font, palette and state once; below, just the rectangle differs from
        // row to row.
        initViewItemOption(&option);
        const int rows = model()->rowCount(rootIndex());
        // Starts at the row on the top edge, so a long log does not cost a walk through all its
        // rows. If no row lies at that point, the loop starts at 0.
        const QModelIndex first = indexAt(QPoint(0, 0));
        for (int row = first.isValid() ? first.row() : 0; row < rows; ++row) {
            const QModelIndex index = model()->index(row, 0, rootIndex());
            const QRect rect = visualRect(index);
            // Rows follow each other downwards, so the first one below the viewport ends the work.
            if (rect.top() >= key.size.height()) break;
            if (rect.bottom() < 0) continue;
            option.rect = rect;
            delegate->paint(&painter, option, index);
        }
    }

    QImage picture_;
    PictureKey pictureKey_;
    bool pictureStale_ = true;
    int picturesMade_ = 0;

    // A hit on the row is not enough: the point has to lie inside its thumbnail, else the result
    // is -1.
    int thumbnailRowAt(QPoint point) const {
        const QModelIndex index = indexAt(point);
        if (!index.isValid()) return -1;
        return thumbnailRect(index.row()).contains(point) ? index.row() : -1;
    }

    const ActionLogModel& model_;
};

}  // namespace detail

InlineActionLogWidget::InlineActionLogWidget(const GameActionLog& actionLog, const MatchSelection& state,
                                             ViewCard onViewCard, const Clock& clock, const Pacer& pacer,
                                             QWidget* parent)
    : QWidget(parent),
      onViewCard_(std::move(onViewCard)),
      clock_(clock),
      pacer_(pacer),
      scroll_(clock, pacer, kScrollDuration) {
    model_ = new detail::ActionLogModel(this);
    list_ = new detail::ActionLogListView(*model_, this);
    list_->setObjectName(kListName);
    // The model and the delegate are in place before setSources at the end, which fills the model
    // for the first time.
    list_->setModel(model_);
    list_->setItemDelegate(new detail::ActionLogDelegate(*model_, *list_));
    list_->onThumbnailHover = [this](int row) { thumbnailHovered(row); };
    list_->onThumbnailTap = [this](int row) { thumbnailTapped(row); };

    emptyView_ = new QWidget(this);
    auto* emptyLayout = new QVBoxLayout(emptyView_);
    emptyLayout->setAlignment(Qt::AlignCenter);
    emptyLayout->setSpacing(4);
    auto* emptyIcon = new IconBox(IconId::history, palette::grey, 24, emptyView_);
    auto* emptyText = new PlainLabel(QString::fromUtf8(kEmptyText), emptyView_);
    emptyText->setFont(kitFont(KitFamily::sans, 10));
    emptyText->setTextColor(palette::grey);
    emptyLayout->addWidget(emptyIcon, 0, Qt::AlignHCenter);
    emptyLayout->addWidget(emptyText, 0, Qt::AlignHCenter);

    header_ = new QWidget(this);
    auto* headerLayout = new QHBoxLayout(header_);
    headerLayout->setContentsMargins(8, 6, 8, 4);
    headerLayout->setSpacing(4);
    auto* headerText = new PlainLabel(QString::fromUtf8(kHeaderText), header_);
    headerText->setFont(kitFont(KitFamily::sans, 9, fontWeight::bold));
    headerText->setTextColor(palette::grey);
    countLabel_ = new PlainLabel(QString(), header_);
    countLabel_->setFont(kitFont(KitFamily::sans, 8));
    countLabel_->setTextColor(palette::grey);
    headerLayout->addWidget(new IconBox(IconId::history, palette::grey, 12, header_));
    headerLayout->addWidget(headerText);
    headerLayout->addStretch(1);
    headerLayout->addWidget(countLabel_);

    // The last frame may have fallen short of the end, so the pending one is dropped and the
    // offset is set exactly to the maximum.
    scroll_.setOnEnd([this] {
        scrollFrame_.cancel();
        setOffset(list_->verticalScrollBar()->maximum());
    });
    // The newest line stays in view when the list's room or its rows' heights
    // change (a shorter panel, rows measured as they come into view), unless
    // the person scrolled up to read.
    QScrollBar* bar = list_->verticalScrollBar();
    connect(bar, &QScrollBar::rangeChanged, this, [this] { keepNewestInView(); });
    // Tells the person's scrolling from the widget's own: setOffset raises movingOffset_ and an
    // animation is running during its moves. Scrolling up stops the following, and scrolling back
    // to the end resumes it.
    connect(bar, &QScrollBar::valueChanged, this, [this, bar](int value) {
        if (!movingOffset_ && !scroll_.isRunning()) followEnd_ = value >= bar->maximum();
    });
    // Comes last because it calls onActionLogChanged, which uses the list, the labels and the
    // header made above.
    setSources(actionLog, state);
}

// QObject cuts its connections in its own destructor, after the members of this class are gone.
// Cutting them here keeps a late signal from reaching those members.
InlineActionLogWidget::~InlineActionLogWidget() {
    if (actionLog_) disconnect(actionLog_, nullptr, this, nullptr);
}

void InlineActionLogWidget::setSources(const GameActionLog& actionLog, const MatchSelection& state) {
    // Set before the early return, so a new state that comes with the same log is still taken
    // over.
    state_ = &state;
    // Connecting to the same log twice would run the handler twice for each change.
    if (actionLog_ == &actionLog) return;
    if (actionLog_) disconnect(actionLog_, nullptr, this, nullptr);
    actionLog_ = &actionLog;
    connect(&actionLog, &GameActionLog::changed, this, &InlineActionLogWidget::onActionLogChanged);
    // The state owns its log: when the log goes, the state goes with it.
    connect(&actionLog, &QObject::destroyed, this, [this] {
        // With the state null, taps are ignored from here on; emptying the model brings back the
        // placeholder.
        state_ = nullptr;
        model_->show({});
        onActionLogChanged();
    });
    onActionLogChanged();
}

std::size_t InlineActionLogWidget::shownCount() const { return static_cast<std::size_t>(model_->rowCount()); }

QListView* InlineActionLogWidget::list() const { return list_; }

QRect InlineActionLogWidget::thumbnailRect(int row) const { return list_->thumbnailRect(row); }

void InlineActionLogWidget::onActionLogChanged() {
    if (actionLog_) model_->show(actionLog_->actions());
    const std::size_t n = shownCount();
    countLabel_->setText(QString::number(n));
    // The scroll is merely queued here. layoutChildren below makes the list visible for the first
    // line, so runScroll finds it shown if the widget itself is.
    if (n > lastActionCount_) {
        lastActionCount_ = n;
        scrollToBottom();
    }
    layoutChildren();
    update();
}

void InlineActionLogWidget::scrollToBottom() {
    // Lines logged together (one engine step logs several) scroll once, after
    // the list has laid them out.
    if (scrollPending_) return;
    scrollPending_ = true;
    // With this widget as context, the call is dropped if the widget is deleted before the event
    // loop gets to it.
    QTimer::singleShot(0, this, [this] {
        runScroll();
        // Cleared after runScroll: the layout in there can change the bar's range, and
        // keepNewestInView would then jump to the end before the animation starts.
        scrollPending_ = false;
    });
}

void InlineActionLogWidget::runScroll() {
    // Without a shown list there is no scroll position to move; the next new
    // line asks again.
    if (!list_->isVisible()) return;
    // The maximum read below has to include the new rows, which the view would otherwise lay out
    // later.
    list_->layoutNow();
    QScrollBar* bar = list_->verticalScrollBar();
    // Starts from wherever the list stands, so a scroll that begins during another goes on without
    // a jump.
    scrollFrom_ = bar->value();
    scrollTo_ = bar->maximum();
    // A new line brings the view back to the end, even for someone who had scrolled up.
    followEnd_ = true;
    ++scrollRuns_;
    scroll_.forward();
    scrollFrame();
}

void InlineActionLogWidget::scrollFrame() {
    // The list's offset is widget state, not a painted value, so it is moved
    // on frames of the pacer: virtual time moves it as real time does.
    if (!scroll_.isRunning()) return;
    const double t = curves::easeOut(scroll_.value());
    // The end may have moved on since the scroll began.
    scrollTo_ = list_->verticalScrollBar()->maximum();
    // From 100 to 300, an eased value of 0.5 sets the offset to 200.
    setOffset(int(std::lround(scrollFrom_ + (scrollTo_ - scrollFrom_) * t)));
    // Each frame books the next, and the chain ends at the check above once the scroll has
    // stopped. The handle is kept so that the end handler can cancel a frame still waiting.
    scrollFrame_ = pacer_.startTimer(Pacer::Duration(16), [this] { scrollFrame(); });
}

void InlineActionLogWidget::setOffset(int value) {
    // setValue emits valueChanged before it returns, so the flag covers exactly this move and the
    // handler does not take it for the person's own.
    movingOffset_ = true;
    list_->verticalScrollBar()->setValue(value);
    movingOffset_ = false;
}

// Runs when the bar's range changes and when the widget is shown. It leaves the list alone for
// someone who scrolled up, and while a queued or running scroll is on its way to the end.
void InlineActionLogWidget::keepNewestInView() {
    // A new line's own scroll runs as its animation.
    if (!followEnd_ || scrollPending_ || scroll_.isRunning()) return;
    setOffset(list_->verticalScrollBar()->maximum());
}

void InlineActionLogWidget::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Lines logged while the list was out of sight: it opens on the newest.
    if (!list_->isVisible()) return;
    // The layout comes first, so that the maximum counts the lines added while the widget was
    // hidden.
    list_->layoutNow();
    keepNewestInView();
}

// Shows either the placeholder or the header with the list, depending on the row count, and places
// all three inside the frame.
void InlineActionLogWidget::layoutChildren() {
    const bool empty = shownCount() == 0;
    emptyView_->setVisible(empty);
    header_->setVisible(!empty);
    list_->setVisible(!empty);
    // One pixel on each side stays free for the border that paintEvent draws.
    const QRect inner = rect().adjusted(1, 1, -1, -1);
    emptyView_->setGeometry(inner);
    // In a widget of 200 by 300 with a header 20 high, the inner area is 198 by 298, the header
    // starts at 1, and the list starts at 22 and is 277 high.
    const int headerHeight = header_->sizeHint().height();
    header_->setGeometry(inner.left(), inner.top(), inner.width(), headerHeight);
    // One pixel below the header is the divider.
    list_->setGeometry(inner.left(), inner.top() + headerHeight + 1, inner.width(),
                       std::max(0, inner.height() - headerHeight - 1));
}

void InlineActionLogWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutChildren();
}

void InlineActionLogWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    BoxStyle frame;
    frame.fill = argbColor(kFrameFill);
    frame.borderWidth = 1;
    frame.borderColor = kFrameBorder;
    frame.radii = CornerRadii::all(8);
    paintBox(painter, QRectF(rect()), frame);
    if (header_->isVisible()) {
        // QRect::bottom() is the header's last pixel row, so one more is the row that
        // layoutChildren left free: a header from 1 to 20 puts the line at 21, just above the
        // list.
        const double y = header_->geometry().bottom() + 1;
        painter.fillRect(QRectF(1, y, width() - 2, 1), argbColor(kFrameBorder));
    }
}

void InlineActionLogWidget::thumbnailHovered(int row) {
    // Moves within the same thumbnail stop here; otherwise each would restart the delay and the
    // tooltip would not appear until the pointer stood still.
    if (row == hoveredThumbnailRow_) return;
    hoveredThumbnailRow_ = row;
    // Whatever belonged to the previous thumbnail goes first, its waiting timer included, so a
    // late tooltip cannot show the wrong card.
    toolTipTimer_.cancel();
    shownToolTip_.clear();
    QToolTip::hideText();
    if (row < 0) return;
    toolTipTimer_ = pacer_.startTimer(kToolTipDelay, [this, row] {
        // The row is looked up again when the delay is over, because the log may have been
        // replaced meanwhile.
        const GameAction* action = model_->action(row);
        if (!action || !action->card) return;
        shownToolTip_ = toQString(action->card->name);
        // Found at the time of showing, since the list may have scrolled during the delay.
        const QRect at = list_->thumbnailRect(row);
        // The rectangle makes Qt hide the tooltip once the pointer moves out of the thumbnail.
        QToolTip::showText(list_->viewport()->mapToGlobal(at.bottomLeft()), shownToolTip_, list_->viewport(), at);
    });
}

void InlineActionLogWidget::thumbnailTapped(int row) {
    const GameAction* action = model_->action(row);
    // Ignored when the row is gone, has no card, or the state went away with its log.
    if (!action || !action->card || !state_) return;
    // The detail panel titles the card "<label>'s Card": the acting side.
    std::optional<std::string> label;
    // Both the gameState function and its result may be null; the label then stays unset and the
    // card is still shown.
    if (GameState* game = state_->gameState ? state_->gameState() : nullptr)
        label = game->playerState(action->isPlayer1 ? Player::player1 : Player::player2).name;
    if (onViewCard_) onViewCard_(action->card, std::move(label));
}

}  // namespace veyra
