#pragma once

#include <QMetaObject>
#include <QPointer>
#include <QWidget>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QCoroTask>

#include "async/pacer.h"
#include "base/ordered.h"
#include "model/card/card_catalogue.h"
#include "story/story_script.h"
#include "story/story_state.h"
#include "ui/kit/layers/fullscreen_aware.h"
#include "ui/screen_services.h"
#include "ui/screens/story/character_display.h"
#include "ui/screens/story/story_services.h"

class QStackedWidget;

namespace veyra {

class BackgroundLayer;
class CharacterLayer;
class DialogueOverlay;
class MatchHost;
class ModalLayer;
class PaintedButton;
class PlainLabel;
class ScreenLifetime;
class StoryBattlePanel;
class StoryBattle;
class StoryController;
class StoryDebugPanel;
class StoryGameBridge;
class StoryProgressService;
class TributeSelectionPanel;
class UnifiedGameController;
class UnifiedGameScreenBody;

// The stage slot a character's position names: "left", "right",
// "farleft"/"far_left", "farright"/"far_right" in any case; anything else is
// the centre.
CharacterPosition parsePosition(const std::string& text);
// A character on stage as the character layer draws it: speaking when its
// name is the speaker's, at scale 1 and without offset.
CharacterDisplayConfig stateToConfig(const CharacterState& state, const std::optional<std::string>& speaker);
// The personality that plays a story opponent (lower-cased); an opponent of
// no personality of its own meets the first arcana.
std::string mapOpponentToPersonalityId(const std::string& opponent);

// Plays one story episode: the scene's backdrop, the characters on stage and
// the dialogue while the story talks; a match on the shared gameplay body
// while one of its battles runs, joined to the story through a bridge; the
// completion dialog at its end.
//
// The page owns its story controller, and the match controller and bridge of
// the running battle. Its lifetime is the kit's ScreenLifetime: once the
// page is closed (taken off the navigator, or destroyed) the story
// controller's callbacks only print their lines, and every waiting step of
// the page stops at its next check without touching anything.
class StoryGameplayScreen : public QWidget, private FullscreenAwareMixin {
    Q_OBJECT
public:
    static constexpr const char* kTag = "StoryGameplay";
    // A finished battle stays on screen this long before the story returns.
    static constexpr std::chrono::milliseconds kBattleWindDown{500};
    static constexpr std::chrono::milliseconds kBackgroundFade{500};
    // In battle, before the side panel stands, the debug panel keeps this far
    // from the right edge; once it stands it goes into its free middle.
    static constexpr int kBattleDebugRightInset = 208;
    static constexpr int kDebugMargin = 16;

    static constexpr const char* kLoadingText = "Loading episode...";
    static constexpr const char* kErrorBarTitle = "Story Mode";
    static constexpr const char* kEpisodeNotFound = "Episode not found: ";
    static constexpr const char* kErrorLoading = "Error loading episode: ";
    static constexpr const char* kBattleCouldNotStart = "Battle could not start: ";
    static constexpr const char* kNoBattleConfig = "Battle scene has no battleConfig";

    // The page starts loading once the event loop runs again, so what it
    // shows first is the loading view.
    StoryGameplayScreen(std::string episodeId, bool skipDialogue, const ScreenServices& services,
                        const StoryServices& story = {}, QWidget* parent = nullptr);
    ~StoryGameplayScreen() override;

    // ---- what it holds, for the episode list and for tests ----
    const std::string& episodeId() const { return episodeId_; }
    bool skipDialogue() const { return skipDialogue_; }
    StoryController& storyController() const { return *storyController_; }
    // The running battle's match controller, whatever its state.
    UnifiedGameController* gameController() const;
    StoryGameBridge* bridge() const;
    bool isLoading() const { return isLoading_; }
    const std::optional<std::string>& error() const { return error_; }
    const std::optional<std::string>& currentBackground() const { return currentBackground_; }
    const OrderedMap<std::string, CharacterState>& visibleCharacters() const { return visibleCharacters_; }
    bool inBattle() const { return inBattle_; }
    bool battleCompleted() const { return battleCompleted_; }
    bool episodeCompleted() const { return episodeCompleted_; }
    // Why the running battle could not start; none while it runs.
    const std::optional<std::string>& battleError() const { return battleError_; }
    bool isClosed() const { return closed_; }
    // Owns the running battle's match controller; it refreshes on its changes.
    MatchHost& matchHost() const { return *host_; }

    // The view on show: "storyLoadingView", "storyErrorView", "storyView",
    // "battleView" or "battleErrorView".
    QWidget* currentView() const;
    UnifiedGameScreenBody* battleBody() const { return body_; }
    StoryBattlePanel* battlePanel() const { return battlePanel_; }
    // Takes the battle panel's place while a tribute summon waits for its units.
    TributeSelectionPanel* tributePanel() const { return tributePanel_; }
    // The debug panel of the view on show (the story or the battle view); it
    // shows in debug builds only.
    StoryDebugPanel* debugPanel() const;
    BackgroundLayer* backgroundLayer() const { return background_; }
    CharacterLayer* characterLayer() const { return characters_; }
    DialogueOverlay* dialogueOverlay() const { return storyOverlay_; }
    DialogueOverlay* battleDialogueOverlay() const { return battleOverlay_; }
    CharacterLayer* battleCharacterLayer() const { return battleCharacters_; }

    // ---- what the player can do ----
    // Hands the running battle's result to the story, once per battle.
    void completeBattle(bool victory);
    void showExitConfirmation();

    void refresh();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void buildViews();
    void setupCallbacks();
    QCoro::Task<> loadEpisode();
    void launchBattle(const StoryScene& scene);
    QCoro::Task<> startBattle(StoryScene scene);
    void checkGameOver();
    void windDown();
    void failBattle(const std::string& reason);
    void retryBattle();
    // Lets go of the battle's body, bridge and match controller; they are
    // deleted once the event loop runs again.
    void releaseBattle();
    void handleEpisodeComplete(const StoryEpisode& episode, bool victory);
    void showCompletionDialog(const StoryEpisode& episode, bool victory);
    void leave();
    QWidget* buildBattleActionPanel(QWidget* parent);
    void refreshBattlePanel();
    void refreshTributePanel();
    void refreshStage();
    void ensureBattleView();
    void placeLayers();
    std::optional<std::string> currentSpeaker() const;
    OrderedMap<std::string, CharacterDisplayConfig> stageConfigs() const;
    void close();
    static void print(const std::string& message);

    const std::string episodeId_;
    const bool skipDialogue_;
    ScreenServices services_;
    StoryServices story_;
    ScreenLifetime* lifetime_ = nullptr;
    bool closed_ = false;
    std::uint64_t lifetimeSubscription_ = 0;

    std::unique_ptr<StoryController> storyController_;
    StoryProgressService* progressService_;
    // Owns the running battle's match controller and the page's lifetime.
    std::unique_ptr<MatchHost> host_;
    // The running battle's bridge and flow settings.
    std::unique_ptr<StoryBattle> battle_;

    bool isLoading_ = true;
    std::optional<std::string> error_;
    std::optional<std::string> currentBackground_;
    OrderedMap<std::string, CharacterState> visibleCharacters_;
    // Shared with each battle's set-up, which reads it across its waits;
    // read again when Retry follows a failed set-up.
    std::shared_ptr<const CardCatalogue> cards_;
    bool inBattle_ = false;
    bool battleCompleted_ = false;
    bool episodeCompleted_ = false;

    // The scene of the running (or failed) battle, for Retry.
    std::optional<StoryScene> battleScene_;
    std::optional<std::string> battleError_;
    // A battle scene reached while the last battle winds down.
    std::optional<StoryScene> pendingBattle_;
    PacerTimer windDownTimer_;

    // ---- views ----
    QWidget* loadingView_ = nullptr;
    QWidget* errorView_ = nullptr;
    PlainLabel* errorText_ = nullptr;
    QWidget* storyView_ = nullptr;
    BackgroundLayer* background_ = nullptr;
    CharacterLayer* characters_ = nullptr;
    DialogueOverlay* storyOverlay_ = nullptr;
    StoryDebugPanel* storyDebug_ = nullptr;
    PaintedButton* backArrow_ = nullptr;
    QWidget* battleView_ = nullptr;
    StoryDebugPanel* battleDebug_ = nullptr;
    UnifiedGameScreenBody* body_ = nullptr;
    CharacterLayer* battleCharacters_ = nullptr;
    DialogueOverlay* battleOverlay_ = nullptr;
    StoryBattlePanel* battlePanel_ = nullptr;
    QStackedWidget* battleSide_ = nullptr;
    TributeSelectionPanel* tributePanel_ = nullptr;
    QWidget* battleErrorView_ = nullptr;
    PlainLabel* battleErrorText_ = nullptr;
};

}  // namespace veyra
