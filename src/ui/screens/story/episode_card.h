#pragma once

#include <QAbstractButton>
#include <QString>
#include <cstdint>

#include "async/pacer.h"
#include "story/story_script.h"
#include "story/story_state.h"
#include "ui/kit/paint/icons.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/text/fitted_text.h"
#include "ui/kit/widgets/plain_label.h"

namespace veyra {

class IconBox;
class PaintedButton;

// The colours of the episode list that have no palette name of their own.
namespace storyListTone {
inline constexpr std::uint32_t gradientTop = 0xFFE65100;  // dark orange
inline constexpr std::uint32_t bar = 0xFFBF360C;
inline constexpr std::uint32_t cardFill = palette::darkGrey;
inline constexpr std::uint32_t orangeDark = 0xFFF57C00;
inline constexpr std::uint32_t greenDark = 0xFF388E3C;
inline constexpr std::uint32_t chapterLine = 0x3DFFFFFF;  // white at 24 %
}  // namespace storyListTone

// A disc in the status colour with the status icon in white.
class StatusBadge : public QWidget {
    Q_OBJECT
public:
    static constexpr int kSize = 48;

    explicit StatusBadge(QWidget* parent = nullptr);
    void setStatus(std::uint32_t color, IconId icon);
    std::uint32_t color() const { return color_; }
    IconId icon() const { return icon_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::uint32_t color_ = 0;
    IconId icon_ = IconId::lock;
};

// One episode's row on the list: its status badge, title, description and
// play count, and at its end the options and play buttons, or a padlock
// while the episode is locked. A locked card is disabled and answers
// neither a tap nor a long press; otherwise a tap asks to play and a long
// press (the kit's LongPress) asks for the options.
class EpisodeCard : public QAbstractButton {
    Q_OBJECT
public:
    static constexpr int kPadding = 16;
    static constexpr double kRadius = 12;
    static constexpr int kButtonSize = 40;
    static constexpr const char* kMoreOptions = "More options";

    EpisodeCard(StoryEpisodePtr episode, const Pacer& pacer, QWidget* parent = nullptr);

    // Shows the episode's progress: the badge, the texts' colours, the play
    // count line and the buttons at the end.
    void setProgress(const EpisodeProgress& progress);

    const StoryEpisode& episode() const { return *episode_; }
    const StoryEpisodePtr& episodePtr() const { return episode_; }
    EpisodeStatus status() const { return status_; }
    bool isLocked() const { return status_ == EpisodeStatus::locked; }
    // The background as painted: dark grey, at half opacity while locked.
    std::uint32_t background() const;

    StatusBadge* badge() const { return badge_; }
    PlainLabel* titleLabel() const { return title_; }
    FittedText* descriptionLabel() const { return description_; }
    // "Completed n time(s)"; hidden unless completed with plays.
    PlainLabel* playCountLabel() const { return playCount_; }
    PaintedButton* optionsButton() const { return options_; }
    PaintedButton* playButton() const { return play_; }
    IconBox* padlock() const { return padlock_; }

Q_SIGNALS:
    void playRequested();
    void optionsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    StoryEpisodePtr episode_;
    EpisodeStatus status_ = EpisodeStatus::locked;
    StatusBadge* badge_;
    PlainLabel* title_;
    FittedText* description_;
    PlainLabel* playCount_;
    PaintedButton* options_;
    PaintedButton* play_;
    IconBox* padlock_;
};

// The episode's status colour (the dark shades of grey, orange, blue and
// green) and icon (closed padlock, open padlock, play arrow, check mark).
std::uint32_t getStatusColor(EpisodeStatus status);
IconId statusIcon(EpisodeStatus status);
// "Completed 1 time", "Completed 3 times"; empty unless completed with plays.
QString playCountText(EpisodeStatus status, std::int64_t playCount);

}  // namespace veyra
