#include "ui/screens/story/character_layer.h"

#include <QPainter>
#include <algorithm>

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
    speaking_.setOnEnd([this] {
        ticker_.setLive(false);
        update();
    });
}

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

double CharacterSprite::opacity() const { return speaking_.value() * fadeAnimation_.valueAt(entryProgress()); }

QPointF CharacterSprite::entryOffset() const {
    return getEntryOffset(config_.position) * slideAnimation_.valueAt(entryProgress());
}

void CharacterSprite::paintEvent(QPaintEvent*) {
    // The card looks the same while its opacity and place hold: one picture.
    const QPointF offset = entryOffset();
    PictureCanvas canvas(this, picture_,
                         QByteArray::fromStdString(config_.name + '|' + config_.expression) + '|' +
                             QByteArray::number(opacity(), 'g', 17) + '|' + QByteArray::number(offset.x(), 'g', 17) +
                             ',' + QByteArray::number(offset.y(), 'g', 17));
    if (canvas.reused()) return;
    QPainter& painter = canvas.painter();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity());
    painter.translate(entryOffset());
    buildPlaceholder(painter, QRectF(rect()).adjusted(6, 6, -6, -6));
}

void CharacterSprite::buildPlaceholder(QPainter& painter, const QRectF& box) const {
    const CharacterLook look = characterLook(config_.name);
    const QColor color = argbColor(look.spriteColor);
    BoxStyle card;
    card.fill = linearFill({0, 0}, {0, 1},
                           {{0, argbColor(palette::atPercent(look.spriteColor, 30))},
                            {1, argbColor(palette::atPercent(look.spriteColor, 12))}});
    card.borderWidth = 2;
    card.borderColor = palette::atPercent(look.spriteColor, 70);
    card.radii = CornerRadii::all(20);
    paintBox(painter, box, card);

    const double icon = 120;
    const double top = box.center().y() - 110;
    paintIcon(painter, look.icon, QRectF(box.center().x() - icon / 2, top, icon, icon), color);
    TextStyle name;
    name.font = kitFont(KitFamily::sans, 26, fontWeight::bold);
    name.color = look.spriteColor;
    name.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(box.left() + 12, top + icon + 16, box.width() - 24, 36), spriteName(config_.name), name);
    TextStyle expression;
    expression.font = kitFont(KitFamily::sans, 18);
    expression.color = look.spriteColor;
    expression.alignment = Qt::AlignCenter;
    paintText(painter, QRectF(box.left() + 12, top + icon + 56, box.width() - 24, 28),
              "[" + QString::fromStdString(config_.expression) + "]", expression);
}

// ---- CharacterLayer ----

CharacterLayer::CharacterLayer(OrderedMap<std::string, CharacterDisplayConfig> characters,
                               std::optional<std::string> speaker, const Clock& clock, const Pacer& pacer,
                               QWidget* parent)
    : QWidget(parent), clock_(clock), pacer_(pacer) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setCharacters(std::move(characters), std::move(speaker));
}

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

void CharacterLayer::buildCharacterStack(const std::vector<CharacterDisplayConfig>& group,
                                         std::vector<CharacterSprite*>& out) {
    for (const CharacterDisplayConfig& config : group) {
        CharacterSprite* sprite = nullptr;
        auto found = std::find_if(sprites_.begin(), sprites_.end(),
                                  [&](CharacterSprite* s) { return s && s->config().name == config.name; });
        if (found != sprites_.end()) {
            sprite = *found;
            *found = nullptr;
            sprite->setConfig(config);
        } else {
            sprite = new CharacterSprite(config, clock_, pacer_, this);
            sprite->show();
        }
        QRectF box = slotRect(config.position, size());
        if (config.scale != 1) {
            const QPointF centre = box.center();
            box.setSize(box.size() * config.scale);
            box.moveCenter(centre);
        }
        sprite->setGeometry(box.translated(config.offset).toRect());
        // Later ones over earlier ones.
        sprite->raise();
        out.push_back(sprite);
    }
}

void CharacterLayer::refresh() {
    std::vector<CharacterSprite*> next;
    for (const auto& group : groupBySlot(characters_, speaker_)) buildCharacterStack(group, next);
    // A character that left goes now: there is no exit animation.
    for (CharacterSprite* gone : sprites_) delete gone;
    sprites_ = std::move(next);
}

void CharacterLayer::resizeEvent(QResizeEvent*) { refresh(); }

}  // namespace veyra
