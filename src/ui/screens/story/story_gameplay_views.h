#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "story/story_state.h"
#include "ui/kit/paint/icons.h"
#include "ui/match_screen/side_panel/host_panel_look.h"

// The pieces the story gameplay page is built from: the debug panel, the
// battle's side panel, the page's small painted widgets and its dialogs.
namespace veyra {

class ModalLayer;
class PaintedButton;
class PlainLabel;

// One right-aligned line of the debug panel.
struct DebugLine {
    QString text;
    std::uint32_t color;
    bool operator==(const DebugLine&) const = default;
};

// The debug panel's lines: the episode's title (or "No episode"), the scene
// with its type, the beat of the queue, "IN BATTLE" in red, the background
// outside battles, and the number of characters on stage.
std::vector<DebugLine> buildDebugInfo(const std::optional<StoryPlaybackState>& playback, bool inBattle,
                                      const std::optional<std::string>& background, std::size_t characterCount);

// A small translucent box of right-aligned lines, as tall and wide as they need.
class StoryDebugPanel : public QWidget {
    Q_OBJECT
public:
    static constexpr double kFontPixelSize = 11;
    static constexpr int kPadding = 8;

    explicit StoryDebugPanel(QWidget* parent = nullptr);
    void setLines(std::vector<DebugLine> lines);
    const std::vector<DebugLine>& lines() const { return lines_; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<DebugLine> lines_;
};

// The battle's side panel, top to bottom: "STORY MODE" under a book icon,
// whose turn it is and the phase, "END TURN", a flexible gap, "Debug
// Controls" with WIN and LOSE, and "Exit Story". The page decides what is
// enabled and shown.
class StoryBattlePanel : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* kHeader = "STORY MODE";
    static constexpr const char* kEndTurn = "END TURN";
    static constexpr const char* kDebugCaption = "Debug Controls";
    static constexpr const char* kWin = "WIN";
    static constexpr const char* kLose = "LOSE";
    static constexpr const char* kExitStory = "Exit Story";

    explicit StoryBattlePanel(QWidget* parent = nullptr);

    // Whose move it is ("YOUR TURN" or the AI's) and the match's phase;
    // none hides both (no match runs).
    void setTurn(std::optional<std::pair<BadgeLook, BadgeLook>> turnAndPhase);
    // END TURN stands only while it can end the person's main phase.
    void setEndTurnShown(bool shown);
    void setDebugControlsShown(bool shown);

    PanelBadge* turnBadge() const { return turnBadge_; }
    PanelBadge* phaseBadge() const { return phaseBadge_; }
    PaintedButton* endTurnButton() const { return endTurn_; }
    PaintedButton* winButton() const { return win_; }
    PaintedButton* loseButton() const { return lose_; }
    PaintedButton* exitButton() const { return exit_; }
    QWidget* debugControls() const { return debugControls_; }

Q_SIGNALS:
    void endTurnClicked();
    void winClicked();
    void loseClicked();
    void exitClicked();

private:
    PanelBadge* turnBadge_;
    PanelBadge* phaseBadge_;
    PaintedButton* endTurn_;
    QWidget* debugControls_;
    PaintedButton* win_;
    PaintedButton* lose_;
    PaintedButton* exit_;
};

// A plain label in the kit's sans family at a size, weight and colour.
PlainLabel* storyLabel(const QString& text, double pixelSize, int weight, std::uint32_t color, QWidget* parent);

// Gives a text-only button a little more than its text's width (at least a
// dialog button's), so its text is never cut.
void keepRoomForText(PaintedButton* button);

// One button of a story dialog.
struct StoryDialogButton {
    QString objectName;
    QString text;
    std::uint32_t fill;
};

// A dialog of the page over its window: the title in its colour, the text,
// and a row of buttons at the right. A button answers its index; with
// `closeOnOutsideTap` a tap outside (or Escape) dismisses it, else only its
// buttons close it. The layer is named `objectName`.
ModalLayer* openStoryDialog(QWidget* opener, const QString& objectName, const QString& title,
                            std::uint32_t titleColor, const QString& text, const std::vector<StoryDialogButton>& buttons,
                            bool closeOnOutsideTap, std::function<void(std::optional<int>)> answer);

}  // namespace veyra
