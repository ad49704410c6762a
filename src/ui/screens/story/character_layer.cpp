/*
 * Draws the story's characters as cards along the bottom of the stage and keeps one child widget
 * per character. New characters, a new speaker or a resize all end in refresh(): groupBySlot()
 * sorts the characters into slot order, stageRects() turns the slots into boxes that shrink and
 * shift to fit, and buildCharacterStack() hands the boxes out in that same order, reusing sprites
 * by name. Reuse is what lets a speaking change fade, since setConfig() on a living sprite starts
 * the animation while a new sprite starts at its final look.
 */
#include "ui/screens/story/character_layer.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "base/numeric.h"
#include "ui/kit/paint/box_painter.h"
#include "ui/kit/paint/fonts.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/paint/text_painter.h"
#include "ui/screens/story/character_look.h"
#include "ui/screens/story/kept_picture.h"

namespace veyra {

namespace {

// Drawing order follows this list, and groupBySlot() looks at no other slots: a position left out
// here would take its characters off the stage.
constexpr CharacterPosition kSlotOrder[] = {CharacterPosition::farLeft, CharacterPosition::left,
                                            CharacterPosition::center, CharacterPosition::right,
                                            CharacterPosition::farRight};

}  // namespace

// ---- CharacterSprite ----

CharacterSprite::CharacterSprite(CharacterDisplayConfig config, const Clock& clock, const Pacer& pacer,
                                 QWidget* parent)
    : QWidget(parent),
      config_(std::move(config)),
      speaking_(clock, pacer, kSpeakingFade, config_.isSpeaking ? 1 : kQuietOpacity),
      controller_(clock, pacer, kEntryDuration),
      fadeAnimation_({TweenSegment{1, 0, 1, curves::easeOut}}),
      slideAnimation_({TweenSegment{1, 1, 0, curves::easeOut}}),
      ticker_([this] { update(); }, this) {
    setObjectName(QString::fromStdString("characterSprite_" + config_.name));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The entry is made and stands at its end at once: a character appears
    // in its place without sliding in.
    controller_.hold(1);
    // The ticker is needed only while the fade runs; the last update() paints the end value after
    // it has stopped.
    speaking_.setOnEnd([this] {
        ticker_.setLive(false);
        update();
    });
}

// The old and new isSpeaking are compared before config_ is overwritten. Only a change there
// starts the fade; a new expression is simply repainted.
void CharacterSprite::setConfig(CharacterDisplayConfig config) {
    const bool speakingChanged = config.isSpeaking != config_.isSpeaking;
    config_ = std::move(config);
    if (speakingChanged) {
        speaking_.animateTo(config_.isSpeaking ? 1 : kQuietOpacity);
        ticker_.setLive(true);
    }
    update();
}

QPointF CharacterSprite::getEntryOffset(CharacterPosition position) {
    switch (position) {
    case CharacterPosition::farLeft:
    case CharacterPosition::left: return {-120, 0};
    case CharacterPosition::center: return {0, 80};
    case CharacterPosition::right:
    case CharacterPosition::farRight: return {120, 0};
    }
    return {};
}

double CharacterSprite::entryProgress() const { return controller_.value(); }

double CharacterSprite::speakingStrength() const { return (speaking_.value() - kQuietOpacity) / (1 - kQuietOpacity); }

double CharacterSprite::opacity() const { return speaking_.value() * fadeAnimation_.valueAt(entryProgress()); }

// The slide's factor falls from 1 to 0, so the starting offset shrinks away as the entry advances.
QPointF CharacterSprite::entryOffset() const {
    return getEntryOffset(config_.position) * slideAnimation_.valueAt(entryProgress());
}

void CharacterSprite::paintEvent(QPaintEvent*) {
    // The card looks the same while its speaking strength, entry and place
    // hold: one picture.
    const QPointF offset = entryOffset();
    // Whatever changes the drawing has to be part of this key, or a stale picture would be reused.
    // The position counts only through the offset, and isSpeaking only through the fade's value.
    // Seventeen digits tell any two doubles apart, so each step of the fade gets its own picture.
    PictureCanvas canvas(this, picture_,
                         QByteArray::fromStdString(config_.name + '|' + config_.expression) + '|' +
                             QByteArray::number(speaking_.value(), 'g', 17) + '|' +
                             QByteArray::number(fadeAnimation_.valueAt(entryProgress()), 'g', 17) + '|' +
                             QByteArray::number(offset.x(), 'g', 17) + ',' + QByteArray::number(offset.y(), 'g', 17));
    if (canvas.reused()) return;
    QPainter& painter = canvas.painter();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(fadeAnimation_.valueAt(entryProgress()));
    painter.translate(entryOffset());
    const QRectF box = QRectF(rect()).adjusted(kCardInset, kCardInset, -kCardInset, -kCardInset);
    buildPlaceholder(painter, box);
    // A quiet character is darkened rather than see-through: the board or a
    // battle's announcement never shows through a card.
    const double veil = 1 - speaking_.value();
    // A quiet card at 0.6 gets a veil of 0.4, which is alpha 102 of 255; a fully lit one gets
    // none. The corner radius must match the card's in buildPlaceholder(), or the veil would stick
    // out at the corners.
    if (veil > 0) {
        QPainterPath card;
        card.addRoundedRect(box, 20 * box.width() / (kSize.width() - 2 * kCardInset),
                            20 * box.width() / (kSize.width() - 2 * kCardInset));
        painter.fillPath(card, QColor(0, 0, 0, static_cast<int>(std::lround(255 * veil))));
    }
}

void CharacterSprite::buildPlaceholder(QPainter& painter, const QRectF& box) const {
    const CharacterLook look = characterLook(config_.name);
    const QColor color = argbColor(look.spriteColor);
    // The sizes below are for a full-size card; a crowded stage shrinks it.
    const double k = box.width() / (kSize.width() - 2 * kCardInset);
    // A dark card under the tint: the board or the backdrop behind it never
    // shows through the name.
    BoxStyle card;
    card.fill = argbColor(palette::black);
    card.radii = CornerRadii::all(20 * k);
    const double speaking = speakingStrength();
    // The border grows from 2 to 3 and its colour from 50 to 100 percent as the speaker's look
    // comes in. Neither follows k, so a shrunken card keeps a border of the same width.
    card.borderWidth = 2 + speaking;
    card.borderColor = palette::atPercent(look.spriteColor, static_cast<int>(std::lround(50 + 50 * speaking)));
    if (speaking > 0) card.shadows.push_back(BoxShadow{argbAtOpacity(look.spriteColor, 0.6 * speaking).rgba(), 12, 1, {}});
    paintBox(painter, box, card);
    // The tint is translucent and has to be painted after the black card, which keeps the whole
    // opaque.
    BoxStyle tint;
    tint.fill = linearFill({0, 0}, {0, 1},
                           {{0, argbColor(palette::atPercent(look.spriteColor, 30))},
                            {1, argbColor(palette::atPercent(look.spriteColor, 12))}});
    tint.radii = CornerRadii::all(20 * k);
    paintBox(painter, box, tint);

    // Icon, name and expression near the top: the dialogue lies over the
    // card's foot.
    const double icon = 120 * k;
    // At full size (k = 1), measured from the box's top, the icon takes 36 to 156, the name 168 to
    // 204 and the expression 206 to 234. All of it scales with k, so the order and the gaps hold
    // on a smaller card.
    const double top = box.top() + 36 * k;
    paintIcon(painter, look.icon, QRectF(box.center().x() - icon / 2, top, icon, icon), color);
    TextStyle name;
    name.font = kitFont(KitFamily::sans, 26 * k, fontWeight::bold);
    name.color = look.spriteColor;
    name.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(box.left() + 12 * k, top + icon + 12 * k, box.width() - 24 * k, 36 * k),
              spriteName(config_.name), name);
    TextStyle expression;
    expression.font = kitFont(KitFamily::sans, 18 * k, fontWeight::regular, true);
    expression.color = look.spriteColor;
    expression.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(box.left() + 12 * k, top + icon + 50 * k, box.width() - 24 * k, 28 * k),
              QString::fromStdString(config_.expression), expression);
}

// ---- CharacterLayer ----

CharacterLayer::CharacterLayer(OrderedMap<std::string, CharacterDisplayConfig> characters,
                               std::optional<std::string> speaker, const Clock& clock, const Pacer& pacer,
                               QWidget* parent)
    : QWidget(parent), clock_(clock), pacer_(pacer) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // This first layout uses whatever size the widget has so far; resizeEvent() lays the sprites
    // out again once the real size is known.
    setCharacters(std::move(characters), std::move(speaker));
}

// Walks the whole map once per slot, which keeps map order within a group, and drops empty slots.
// The speaker is compared with the map key, not with config.name, and an incoming isSpeaking is
// overwritten; without a speaker everyone is quiet.
std::vector<std::vector<CharacterDisplayConfig>> CharacterLayer::groupBySlot(
    const OrderedMap<std::string, CharacterDisplayConfig>& characters, const std::optional<std::string>& speaker) {
    std::vector<std::vector<CharacterDisplayConfig>> groups;
    for (const CharacterPosition slot : kSlotOrder) {
        std::vector<CharacterDisplayConfig> group;
        for (const auto& [name, config] : characters)
            if (config.position == slot) group.push_back(config.withSpeaking(speaker && *speaker == name));
        if (!group.empty()) groups.push_back(std::move(group));
    }
    return groups;
}

// In an area of 1000 by 600 the top is 100 and the lefts are 0, 50, 350, 650 and 700. The box
// keeps its full size here; shrinking and sharing a slot are handled by stageRects().
QRect CharacterLayer::slotRect(CharacterPosition position, QSize size) {
    const QSize sprite = CharacterSprite::kSize;
    const int top = size.height() - sprite.height();
    int left = 0;
    switch (position) {
    case CharacterPosition::farLeft: left = 0; break;
    case CharacterPosition::left: left = kSlotInset; break;
    case CharacterPosition::center: left = (size.width() - sprite.width()) / 2; break;
    case CharacterPosition::right: left = size.width() - kSlotInset - sprite.width(); break;
    case CharacterPosition::farRight: left = size.width() - sprite.width(); break;
    }
    return QRect(QPoint(left, top), sprite);
}

// Null when no sprite has that name. The layer owns the sprite and deletes it as soon as its
// character leaves, so the pointer should not be kept across setCharacters().
CharacterSprite* CharacterLayer::sprite(const std::string& name) const {
    for (CharacterSprite* s : sprites_)
        if (s->config().name == name) return s;
    return nullptr;
}

void CharacterLayer::setCharacters(OrderedMap<std::string, CharacterDisplayConfig> characters,
                                   std::optional<std::string> speaker) {
    characters_ = std::move(characters);
    speaker_ = std::move(speaker);
    refresh();
}

// Equal slots must be adjacent and in stage order, as groupBySlot() delivers them, because groups
// are found as runs. The steps are: one common scale, each group placed around its slot, then
// neighbours pushed apart.
std::vector<QRect> CharacterLayer::stageRects(const std::vector<CharacterPosition>& slots, QSize size) {
    const int count = static_cast<int>(slots.size());
    if (count == 0) return {};
    const int areaWidth = std::max(0, size.width());
    // Everyone shrinks alike when the row would not fit side by side.
    double scale = 1;
    // Only the sprites shrink, the gaps stay whole. Three characters in a width of 800 need 948,
    // so the scale is (800 - 48) / 900, about 0.836, and each sprite becomes 250 wide. The lower
    // bound of 0 covers an area narrower than the gaps alone.
    const int fullRow = count * CharacterSprite::kSize.width() + (count - 1) * kSpriteGap;
    if (fullRow > areaWidth) {
        scale = std::max(0.0, static_cast<double>(areaWidth - (count - 1) * kSpriteGap) /
                                  (count * CharacterSprite::kSize.width()));
    }
    if (size.height() < CharacterSprite::kSize.height())
        scale = std::min(scale, static_cast<double>(std::max(0, size.height())) / CharacterSprite::kSize.height());
    // Rounded down so that the row cannot outgrow the area; the pushing below relies on it
    // fitting.
    const int width = static_cast<int>(std::floor(CharacterSprite::kSize.width() * scale));
    const int height = static_cast<int>(std::floor(CharacterSprite::kSize.height() * scale));
    const int step = width + kSpriteGap;

    // Each slot's group centred on where its single sprite would stand.
    std::vector<int> lefts(slots.size());
    for (std::size_t first = 0; first < slots.size();) {
        std::size_t end = first;
        while (end < slots.size() && slots[end] == slots[first]) ++end;
        // The last sprite has no gap after it: two at full width span 2 * 324 - 24 = 624.
        const int span = static_cast<int>(end - first) * step - kSpriteGap;
        int left = 0;
        switch (slots[first]) {
        case CharacterPosition::farLeft: left = 0; break;
        case CharacterPosition::left: left = kSlotInset + (width - span) / 2; break;
        case CharacterPosition::center: left = (areaWidth - span) / 2; break;
        case CharacterPosition::right: left = areaWidth - kSlotInset - width - (span - width) / 2; break;
        case CharacterPosition::farRight: left = areaWidth - span; break;
        }
        // Two full-width sprites in the left slot would start at 50 + (300 - 624) / 2 = -112 and
        // are moved to 0. The inner max keeps the upper bound from falling below the lower one,
        // which std::clamp requires.
        left = std::clamp(left, 0, std::max(0, areaWidth - span));
        for (std::size_t i = first; i < end; ++i) lefts[i] = left + static_cast<int>(i - first) * step;
        first = end;
    }
    // Neighbouring groups push each other apart, rightwards first, then back
    // from the right edge; the row fits, so the first stays within the left.
    for (std::size_t i = 1; i < lefts.size(); ++i) lefts[i] = std::max(lefts[i], lefts[i - 1] + step);
    // With full-size centre and right sprites in a width of 700, the lefts start at 200 and 350.
    // The pass above moves the second to 524, the edge brings it back to 400, and the loop below
    // moves the first to 76.
    lefts.back() = std::min(lefts.back(), areaWidth - width);
    for (std::size_t i = lefts.size() - 1; i-- > 0;) lefts[i] = std::min(lefts[i], lefts[i + 1] - step);

    std::vector<QRect> rects;
    rects.reserve(slots.size());
    for (const int left : lefts) rects.emplace_back(left, size.height() - height, width, height);
    return rects;
}

// `box` is shared by all calls of one refresh() and moves on by one per character, so the groups
// must come in the order in which their slots were given to stageRects().
void CharacterLayer::buildCharacterStack(const std::vector<CharacterDisplayConfig>& group,
                                         std::vector<CharacterSprite*>& out, std::vector<QRect>::const_iterator& box) {
    for (const CharacterDisplayConfig& config : group) {
        CharacterSprite* sprite = nullptr;
        auto found = std::find_if(sprites_.begin(), sprites_.end(),
                                  [&](CharacterSprite* s) { return s && s->config().name == config.name; });
        if (found != sprites_.end()) {
            // The old entry is nulled once taken: refresh() deletes what is left in sprites_, and
            // a second character of the same name cannot take the same widget.
            sprite = *found;
            *found = nullptr;
            sprite->setConfig(config);
        } else {
            // The layer is the parent and so the owner. Qt keeps a child added to a visible parent
            // hidden until it is shown explicitly.
            sprite = new CharacterSprite(config, clock_, pacer_, this);
            sprite->show();
        }
        QRectF place = *box++;
        if (config.scale != 1) {
            // Scaling keeps the centre: 300 by 500 at 1.2 becomes 360 by 600, 30 more on each side
            // and 50 more above and below.
            const QPointF centre = place.center();
            place.setSize(place.size() * config.scale);
            place.moveCenter(centre);
        }
        sprite->setGeometry(place.translated(config.offset).toRect());
        // Raising each sprite in turn makes the stacking follow the new order, also for sprites
        // kept from before.
        sprite->raise();
        out.push_back(sprite);
    }
}

// Builds the new list before touching the old one, so that characters who stay keep their widget
// and a running fade. By the last loop sprites_ holds null for each reused sprite, and deleting
// null does nothing.
void CharacterLayer::refresh() {
    const auto groups = groupBySlot(characters_, speaker_);
    std::vector<CharacterPosition> slots;
    for (const auto& group : groups)
        for (const CharacterDisplayConfig& config : group) slots.push_back(config.position);
    const std::vector<QRect> boxes = stageRects(slots, size());
    auto box = boxes.cbegin();
    std::vector<CharacterSprite*> next;
    for (const auto& group : groups) buildCharacterStack(group, next, box);
    // A character that left goes now: there is no exit animation.
    for (CharacterSprite* gone : sprites_) delete gone;
    sprites_ = std::move(next);
}

void CharacterLayer::resizeEvent(QResizeEvent*) { refresh(); }

}  // namespace veyra
