#pragma once

#include <QCoroTask>
#include <QWidget>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "async/match_lifetime.h"
#include "async/one_shot.h"
#include "controller/game_mode_selection.h"
#include "model/card/card_catalogue.h"
#include "ui/screens/mode_dialog/game_mode_dialog_look.h"
#include "ui/match_screen/host/match_host.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"

class QScrollArea;
class QVBoxLayout;

namespace veyra {

class Combo;
class FittedText;
class IconBox;
class PaintedButton;
class PlainLabel;
class ProgressRing;
class RadioTile;
class Chip;
class UISettings;

// The set-up step in front of a match against the AI: a deck, an opponent and
// a side, answered as a GameModeSelection. It reads the saved decks, the
// stored cards and the enabled personalities of the host services and writes
// nothing. A picked deck that breaks the deck rules keeps START GAME
// disabled, its reasons shown under the deck.
//
// It is the box of a kit ModalLayer over the opener's window: no nested event
// loop. A click outside leaves it open; Escape and "Cancel" answer none,
// START GAME the selection. The layer deletes it once it has answered.
class GameModeDialog : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    using Answer = std::optional<GameModeSelection>;

    // Opens the dialog over `parent`'s window and completes, through the event
    // loop, with its answer. The UI settings it follows are the process-wide
    // ones, or `settings`.
    static QCoro::Task<Answer> show(QWidget* parent, bool isDemo);
    static QCoro::Task<Answer> show(QWidget* parent, bool isDemo, UISettings& settings);
    using QWidget::show;
    // The screens' opener of the dialog (ScreenServices): show() following
    // `settings`, which must outlive the opener.
    static ScreenServices::GameModeOpener opener(UISettings& settings);

    // A dialog not yet on a layer (show() makes and places one). Its loading
    // starts on the next event-loop turn.
    GameModeDialog(bool isDemo, UISettings& settings, MatchHostServices services = MatchHostServices::current(),
                   QWidget* parent = nullptr);
    ~GameModeDialog() override;

    bool isDemo() const { return isDemo_; }
    const GameModeTheme& theme() const { return theme_; }
    const GameModeDialogSizing& sizing() const { return sizing_; }
    // Where the dialog goes in a window of `window`'s size.
    QRect placementIn(QSize window) const;

    // Recomputes the sizing from the window and every look value.
    void refresh();
    // Refreshes when the window's size is not the one last followed.
    void followWindow(QSize window);

    bool isLoadingDecks() const { return isLoadingDecks_; }
    bool isLoadingPersonalities() const { return isLoadingPersonalities_; }
    const std::vector<DeckChoice>& decks() const { return decks_; }
    const std::vector<AIPersonalityPtr>& personalities() const { return personalities_; }
    // The selection START GAME would answer now.
    GameModeSelection selection() const;
    // Why the picked saved deck cannot be played (the deck rules' errors);
    // empty for a playable deck or none picked.
    const std::vector<std::string>& deckProblems() const { return deckProblems_; }
    // START GAME's state: the random deck, or a picked deck without problems.
    bool canStart() const;

Q_SIGNALS:
    void started(const veyra::GameModeSelection& selection);
    void cancelled();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QCoro::Task<> loadData(LifetimeToken token);
    void onStartGame();
    RadioTile* buildCompactRadioTile(const QString& title, const char* name, QWidget* parent);
    QWidget* buildAIPreviewCompact(QWidget* parent);
    QVBoxLayout* buildSection(const QString& title);
    void chooseDeck(int index);
    void choosePersonality(int index);
    void fillDeckCombo();
    std::vector<std::string> problemsOfDeck(std::int64_t deckId);
    void fillOpponentCombo();
    void refreshPreview();
    void applySizing();
    QSize windowSize() const;
    int naturalHeight(int width) const;

    const bool isDemo_;
    const GameModeTheme theme_;
    MatchHostServices services_;
    MatchLifetime lifetime_;
    GameModeDialogSizing sizing_{};
    QSize followedWindow_;

    // The dialog's state.
    bool useRandomDeck_ = true;
    std::vector<DeckChoice> decks_;
    // Why the saved decks could not be listed, in the game's words; none when
    // they were read (and maybe there are none).
    std::optional<QString> decksUnreadable_;
    std::optional<std::int64_t> selectedDeckId_;
    std::optional<std::string> selectedDeckName_;
    std::vector<std::string> deckProblems_;
    // The cards a picked deck is checked against, read on the first pick.
    std::shared_ptr<const CardCatalogue> catalogue_;
    bool isLoadingDecks_ = true;
    bool useRandomAI_ = true;
    std::vector<AIPersonalityPtr> personalities_;
    std::optional<std::string> selectedPersonalityId_;
    AIPersonalityPtr selectedPersonality_;
    bool isLoadingPersonalities_ = true;
    PlayerSide selectedSide_ = PlayerSide::random;

    IconBox* headerIcon_ = nullptr;
    PlainLabel* headerTitle_ = nullptr;
    QVBoxLayout* column_ = nullptr;
    QWidget* header_ = nullptr;
    QWidget* footer_ = nullptr;
    QWidget* opponentTrailing_ = nullptr;
    QWidget* sideRow_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QWidget* body_ = nullptr;
    QVBoxLayout* bodyColumn_ = nullptr;
    std::vector<PlainLabel*> sectionTitles_;
    RadioTile* randomDeckTile_ = nullptr;
    RadioTile* customDeckTile_ = nullptr;
    Combo* deckCombo_ = nullptr;
    PlainLabel* deckProblem_ = nullptr;
    RadioTile* randomOpponentTile_ = nullptr;
    RadioTile* chooseOpponentTile_ = nullptr;
    Combo* opponentCombo_ = nullptr;
    ProgressRing* opponentSpinner_ = nullptr;
    QWidget* aiPreview_ = nullptr;
    FittedText* previewName_ = nullptr;
    PlainLabel* previewStars_ = nullptr;
    std::vector<PlainLabel*> previewTags_;
    FittedText* previewBio_ = nullptr;
    Chip* sideChips_[3] = {};
    PaintedButton* cancelButton_ = nullptr;
    PaintedButton* startButton_ = nullptr;
};

}  // namespace veyra
