#pragma once

#include <QPointF>
#include <QRect>
#include <QWidget>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "async/pacer.h"
#include "base/clock.h"
#include "base/ordered.h"
#include "ui/kit/motion/animated_value.h"
#include "ui/kit/motion/frame_ticker.h"
#include "ui/kit/motion/timeline.h"
#include "ui/kit/motion/tween.h"
#include "ui/screens/story/character_display.h"
#include "ui/screens/story/kept_picture.h"

namespace veyra {

// One character on stage: a placeholder card in its sprite colour with its
// icon, name and expression near its top (the dialogue covers its foot);
// while speaking bordered, glowing and at full strength, else darkened to
// 0.6. The card is opaque either way: nothing behind shows through it.
class CharacterSprite : public QWidget {
    Q_OBJECT
public:
    static constexpr QSize kSize{300, 500};
    static constexpr std::chrono::milliseconds kSpeakingFade{200};
    static constexpr std::chrono::milliseconds kEntryDuration{300};
    static constexpr double kQuietOpacity = 0.6;
    // Room around the card for the speaker's glow.
    static constexpr int kCardInset = 10;

    // The clock and the pacer must outlive the sprite.
    CharacterSprite(CharacterDisplayConfig config, const Clock& clock = Clock::system(),
                    const Pacer& pacer = Pacer::global(), QWidget* parent = nullptr);

    void setConfig(CharacterDisplayConfig config);
    const CharacterDisplayConfig& config() const { return config_; }
    // How lit the card is now (1 speaking, 0.6 quiet), times the entry fade.
    double opacity() const;
    // How far the speaker's look has come: 0 quiet, 1 speaking (its border
    // and glow follow it).
    double speakingStrength() const;
    // Where the entry slide starts, relative to the sprite's place.
    static QPointF getEntryOffset(CharacterPosition position);
    // The entry slide's offset now (zero: the entry stands at its end).
    QPointF entryOffset() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void buildPlaceholder(QPainter& painter, const QRectF& box) const;
    // The entry's progress (held at its end).
    double entryProgress() const;

    CharacterDisplayConfig config_;
    AnimatedValue speaking_;
    Timeline controller_;
    TweenSequence fadeAnimation_;
    TweenSequence slideAnimation_;
    FrameTicker ticker_;
    KeptPicture picture_;
};

// The characters on stage, grouped by slot along the bottom edge. Several in
// one slot stand side by side around it, in map order, and a crowded stage
// pushes its neighbours apart and, if need be, shrinks every sprite alike: no
// two characters ever cover each other. Pointer input passes through.
class CharacterLayer : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSlotInset = 50;
    // The least room between two sprites side by side.
    static constexpr int kSpriteGap = 24;

    CharacterLayer(OrderedMap<std::string, CharacterDisplayConfig> characters = {},
                   std::optional<std::string> speaker = std::nullopt, const Clock& clock = Clock::system(),
                   const Pacer& pacer = Pacer::global(), QWidget* parent = nullptr);

    void setCharacters(OrderedMap<std::string, CharacterDisplayConfig> characters,
                       std::optional<std::string> speaker);
    const OrderedMap<std::string, CharacterDisplayConfig>& characters() const { return characters_; }
    const std::optional<std::string>& speaker() const { return speaker_; }

    // The sprites in drawing order (slot by slot, map order within a slot).
    const std::vector<CharacterSprite*>& sprites() const { return sprites_; }
    CharacterSprite* sprite(const std::string& name) const;

    // The characters by slot, in slot order, each remade with isSpeaking =
    // (its name equals `speaker`).
    static std::vector<std::vector<CharacterDisplayConfig>> groupBySlot(
        const OrderedMap<std::string, CharacterDisplayConfig>& characters, const std::optional<std::string>& speaker);
    // The sprite box of a slot at the bottom edge of an area of `size`.
    static QRect slotRect(CharacterPosition position, QSize size);
    // The sprite boxes of characters in these slots (given in slot order),
    // in the same order: each group around its slot, pushed apart where
    // groups meet and kept within the area; none intersects another.
    static std::vector<QRect> stageRects(const std::vector<CharacterPosition>& slots, QSize size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();
    void buildCharacterStack(const std::vector<CharacterDisplayConfig>& group, std::vector<CharacterSprite*>& out,
                             std::vector<QRect>::const_iterator& box);

    OrderedMap<std::string, CharacterDisplayConfig> characters_;
    std::optional<std::string> speaker_;
    const Clock& clock_;
    const Pacer& pacer_;
    std::vector<CharacterSprite*> sprites_;
};

}  // namespace veyra
