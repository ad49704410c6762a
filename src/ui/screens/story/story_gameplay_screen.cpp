/*
 * Runs one episode as a page: it loads the script, plays the dialogue through the story
 * controller, stages battles as matches and hands each result back to the story. The controller's
 * callbacks update a few state fields, from which refresh() picks the one view to show and fills
 * its layers. A battle passes through startBattle, checkGameOver, completeBattle and windDown, or
 * stops at failBattle until retryBattle. The battle flags and error text guard these steps against
 * late or repeated signals. close() winds everything up once, whether the navigator or the
 * destructor leads to it.
 */
#include "ui/screens/story/story_gameplay_screen.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "ai/ai_personality_manager.h"
#include "async/detach.h"
#include "base/log.h"
#include "controller/unified_game_controller.h"
#include "model/card/effect_values.h"
#include "services/app_mode_config.h"
#include "story/story_battle.h"
#include "story/story_controller.h"
#include "story/story_loader_service.h"
#include "story/story_progress_service.h"
#include "ui/kit/layers/go_back.h"
#include "ui/kit/widgets/icon_box.h"
#include "ui/kit/layers/modal_layer.h"
#include "ui/kit/widgets/painted_box.h"
#include "ui/kit/widgets/painted_button.h"
#include "ui/kit/widgets/progress_ring.h"
#include "ui/kit/paint/palette.h"
#include "ui/kit/widgets/plain_label.h"
#include "ui/match_screen/body/body_look.h"
#include "ui/match_screen/body/unified_game_screen_body.h"
#include "ui/match_screen/host/match_host.h"
#include "ui/match_screen/side_panel/tribute_selection_panel.h"
#include "ui/screen_lifetime.h"
#include "ui/screens/story/background_layer.h"
#include "ui/screens/story/character_layer.h"
#include "ui/screens/story/dialogue_overlay.h"
#include "ui/screens/story/story_gameplay_views.h"

namespace veyra {
namespace {

constexpr int kErrorBarHeight = 56;
constexpr std::uint32_t kErrorBarFill = palette::darkGrey;
constexpr std::uint32_t kBackArrowFill = palette::atPercent(palette::black, 54);
constexpr std::uint32_t kLoadingTextColor = palette::lightGreyText;

// Taking each char as unsigned matters: std::tolower is undefined for most negative values, and a
// byte of non-ASCII text is negative where char is signed.
std::string lowered(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}


// The body is announcing something (the intro, a phase, a card's activation,
// a draw, a cycle shift): a dialogue beat waits until it is over rather than
// being drawn through it.
bool isAnnouncing(const UnifiedGameScreenBody& body) {
    if (body.isShowingIntro()) return true;
    for (const BodyLayer layer : {BodyLayer::shiftOverlay, BodyLayer::drawNotification, BodyLayer::phaseAnnouncement,
                                  BodyLayer::activationOverlay}) {
        if (body.layerIdentity(layer)) return true;
    }
    return false;
}

}  // namespace

// Case is ignored, so "farLeft", "FARLEFT" and "far_left" all give farLeft. Any other text, the
// empty one included, means the centre; nothing is reported.
CharacterPosition parsePosition(const std::string& text) {
    const std::string key = lowered(text);
    if (key == "left") return CharacterPosition::left;
    if (key == "right") return CharacterPosition::right;
    if (key == "farleft" || key == "far_left") return CharacterPosition::farLeft;
    if (key == "farright" || key == "far_right") return CharacterPosition::farRight;
    return CharacterPosition::center;
}

// The speaker is compared with the character's name exactly, case included, unlike the position
// text. Without a speaker nobody is marked as speaking.
CharacterDisplayConfig stateToConfig(const CharacterState& state, const std::optional<std::string>& speaker) {
    return CharacterDisplayConfig{.name = state.name,
                                  .expression = state.expression,
                                  .position = parsePosition(state.position),
                                  .isSpeaking = speaker && *speaker == state.name,
                                  .scale = 1,
                                  .offset = QPointF(0, 0)};
}

// Case is ignored and, for the arcana, so is a missing "the_": "Magician" and "THE_MAGICIAN" both
// give arcana_01_the_magician. Spaces are not turned into underscores, so "The Magician" matches
// no row and gets the fallback, the fool's id.
std::string mapOpponentToPersonalityId(const std::string& opponent) {
    static const std::pair<const char*, const char*> kTable[] = {
        {"the_fool", "arcana_00_the_fool"},
        {"fool", "arcana_00_the_fool"},
        {"the_magician", "arcana_01_the_magician"},
        {"magician", "arcana_01_the_magician"},
        {"the_high_priestess", "arcana_02_the_high_priestess"},
        {"high_priestess", "arcana_02_the_high_priestess"},
        {"the_empress", "arcana_03_the_empress"},
        {"empress", "arcana_03_the_empress"},
        {"the_emperor", "arcana_04_the_emperor"},
        {"emperor", "arcana_04_the_emperor"},
        {"eris", "arcana_eris"},
    };
    const std::string key = lowered(opponent);
    for (const auto& [name, id] : kTable) {
        if (key == name) return id;
    }
    return "arcana_00_the_fool";
}

// ---- life ----

StoryGameplayScreen::StoryGameplayScreen(std::string episodeId, bool skipDialogue, const ScreenServices& services,
                                         const StoryServices& story, QWidget* parent)
    : QWidget(parent),
      episodeId_(std::move(episodeId)),
      skipDialogue_(skipDialogue),
      services_(services),
      story_(story),
      progressService_(story.progress) {
    connectFullscreenAware(this, services_.settings, [this] { refresh(); });
    setObjectName("storyGameplayScreen");
    // A change of the battle's match checks for its end, once per change.
    host_ = std::make_unique<MatchHost>(this, [this] { checkGameOver(); }, story_.match);
    // Borrowed from host_, which holds the lifetime. close() sets the pointer to null, so code
    // that can run after closing has to test closed_ before using it.
    lifetime_ = &host_->screenLifetime();
    // The navigator ends the lifetime as it starts taking the page off: the
    // callbacks go quiet at once, and the page closes once the call that
    // removes it is over.
    lifetimeSubscription_ = lifetime_->token().subscribe([page = QPointer<StoryGameplayScreen>(this)] {
        if (!page) return;
        page->closed_ = true;
        // The QPointer is tested a second time inside the queued call, since the page may be
        // deleted between this moment and the event loop's next turn.
        QMetaObject::invokeMethod(
            page, [page] { if (page) page->close(); }, Qt::QueuedConnection);
    });

    storyController_ = std::make_unique<StoryController>(services_.clock);
    setupCallbacks();
    buildViews();
    // The speaker's highlight and the battle's character layer follow every
    // step of the dialogue, also those that change no state of the page.
    connect(storyController_.get(), &StoryController::changed, this, &StoryGameplayScreen::refreshStage);
    refresh();
    // Loading starts from the event loop, after the constructor has returned. The page may have
    // been closed by then, and the closed_ test also keeps the null lifetime_ from being
    // dereferenced.
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (!closed_) detach(loadEpisode(), kTag, lifetime_->token());
        },
        Qt::QueuedConnection);
}

StoryGameplayScreen::~StoryGameplayScreen() {
    // Runs first, while the controllers and views still exist. If the page was closed earlier,
    // this call does nothing.
    close();
    // The views hold the story controller and the match: they go first.
    delete battleView_;
    battleView_ = nullptr;
    delete storyView_;
    storyView_ = nullptr;
}

void StoryGameplayScreen::close() {
    // lifetime_ is what makes closing happen once. closed_ could not serve for that: the
    // navigator's path sets it before this call is even queued, and the clean-up below would then
    // be skipped.
    if (!lifetime_) return;
    closed_ = true;
    windDownTimer_.cancel();
    storyController_->dispose();
    // The match is disposed of but stays with the host, so a pointer to it may still be found
    // after this; refreshBattlePanel therefore asks isDisposed() too.
    if (UnifiedGameController* match = host_->ownedController()) match->dispose();
    if (battle_) battle_->detach();
    disconnectFullscreenAware();
    // Unsubscribed before the end, so that ending the lifetime here does not call the page's own
    // callback and queue another close().
    lifetime_->token().unsubscribe(lifetimeSubscription_);
    lifetime_->end();
    lifetime_ = nullptr;
    // Both ways out, the navigator's and the destructor's, pass through here, so progress is
    // flushed however the page goes.
    progressService_->flush();
}

void StoryGameplayScreen::print(const std::string& message) { Log::write(kTag, message); }

// ---- the story controller's callbacks ----

void StoryGameplayScreen::setupCallbacks() {
    // The lambdas can capture the bare page pointer because the page owns the controller that
    // keeps them. Those that change the page test closed_ first, as a closed page can live on for
    // a while before it is deleted.
    StoryController& story = *storyController_;
    story.onBackgroundChanged = [this](const std::string& background) {
        if (closed_) return;
        currentBackground_ = background;
        refresh();
    };
    story.onStateChanged = [this] {
        if (closed_) return;
        const auto& playback = storyController_->playbackState();
        // Replaces the whole cast with the playback's, and empties the stage when there is no
        // playback. onCharacterChanged, by contrast, edits a single entry.
        visibleCharacters_ = playback ? playback->visibleCharacters : OrderedMap<std::string, CharacterState>{};
        refresh();
    };
    story.onEpisodeComplete = [this](const StoryEpisode& episode, bool victory) {
        // Only the first completion counts: a repeated one would record the episode again and open
        // a second dialog.
        if (closed_ || episodeCompleted_) return;
        episodeCompleted_ = true;
        handleEpisodeComplete(episode, victory);
    };
    story.onSceneComplete = [this](const StoryScene& scene) {
        print("Scene complete: " + scene.id);
        if (closed_ || scene.type != SceneType::battle) return;
        // With no battle on, the scene starts now; with one finished but not yet cleared away, it
        // waits in pendingBattle_. A battle scene reported while another is still being fought is
        // taken by neither branch.
        if (!inBattle_) {
            launchBattle(scene);
        } else if (battleCompleted_) {
            // The last battle is still winding down: this one starts once
            // its match is gone.
            pendingBattle_ = scene;
        }
    };
    // Actions are logged and change nothing on the page. The arguments come by value because this
    // is a coroutine, whose references could outlive what they refer to.
    story.onAction = [](std::string action, std::optional<Json> params) -> QCoro::Task<> {
        print("Action: " + action + ", params: " + (params ? jsonTextForm(*params) : std::string("null")));
        co_return;
    };
    story.onCharacterChanged = [this](const std::string& name, const std::string& expression,
                                      const std::string& position, bool visible) {
        if (closed_) return;
        if (visible) {
            // Keyed by name, so a character already on stage gets the new expression and position
            // instead of a second entry.
            visibleCharacters_.insert_or_assign(name, CharacterState{name, expression, position, true});
        } else {
            visibleCharacters_.erase(name);
        }
        refresh();
    };
    story.onPauseGame = [](bool paused) { print(std::string("Game pause: ") + boolText(paused)); };
}

// ---- loading ----

QCoro::Task<> StoryGameplayScreen::loadEpisode() {
    // Copied before any wait. After one, the page may be closed and lifetime_ null, while this
    // token can still be asked whether the page is alive.
    const LifetimeToken token = lifetime_->token();
    try {
        const StoryEpisodePtr episode = story_.loader->loadEpisode(episodeId_);
        if (!episode) {
            isLoading_ = false;
            error_ = kEpisodeNotFound + episodeId_;
            refresh();
            co_return;
        }
        // Shared, so that a battle step and its match's card source keep their catalogue even
        // after retryBattle has let go of cards_.
        cards_ = std::make_shared<const CardCatalogue>(story_.cards());
        storyController_->loadEpisode(episode);
        isLoading_ = false;
        // Puts the first scene's background up before playback begins. The empty case needs its
        // own branch, because front() on an empty list is undefined.
        currentBackground_ = episode->scenes.empty() ? std::nullopt : episode->scenes.front().background;
        refresh();

        if (skipDialogue_) {
            const auto& scenes = episode->scenes;
            const auto battle = std::find_if(scenes.begin(), scenes.end(),
                                             [](const StoryScene& scene) { return scene.type == SceneType::battle; });
            if (battle != scenes.end()) {
                // The index counts from 0 over all scenes, not just battles: for dialogue,
                // dialogue, battle it is 2.
                const auto index = static_cast<std::int64_t>(battle - scenes.begin());
                print("Skipping to first battle scene at index " + std::to_string(index));
                // The controller stands at the battle, so its result goes on
                // to the victory or defeat beats and the rest of the episode.
                storyController_->skipToBattleScene(index);
                launchBattle(*battle);
                co_return;
            }
            print("No battle scene found, starting normal playback");
        }
        // Also reached with skipDialogue_ set, when the episode has no battle scene to skip to.
        co_await storyController_->startPlayback();
    } catch (const GameReset& reset) {
        // The failure may surface after the page has gone, so the token is asked before any member
        // is touched. The second handler does the same.
        if (!token.isAlive()) co_return;
        isLoading_ = false;
        error_ = std::string(kErrorLoading) + reset.what();
        refresh();
    } catch (const std::exception& failure) {
        if (!token.isAlive()) co_return;
        isLoading_ = false;
        error_ = std::string(kErrorLoading) + failure.what();
        refresh();
    }
}

// ---- battles ----

void StoryGameplayScreen::launchBattle(const StoryScene& scene) {
    if (closed_) return;
    detach(startBattle(scene), kTag, lifetime_->token());
}

// The scene is taken by value because the coroutine outlives its caller's reference: windDown, for
// one, passes a local that is gone once this step first waits.
QCoro::Task<> StoryGameplayScreen::startBattle(StoryScene scene) {
    if (inBattle_) {
        print("Battle already in progress, skipping");
        co_return;
    }
    // Stays true through play, failure and the wind-down; windDown and retryBattle are the places
    // that clear it. It is set before the check for a battleConfig because currentView shows the
    // battle error only while it is true.
    inBattle_ = true;
    battleCompleted_ = false;
    // Kept for retryBattle, which starts the same scene again.
    battleScene_ = scene;
    battleError_.reset();
    print("Starting battle for scene: " + scene.id);
    if (!scene.battleConfig) {
        print("ERROR: Battle scene has no battleConfig");
        failBattle(kNoBattleConfig);
        co_return;
    }
    const BattleConfig config = *scene.battleConfig;
    const LifetimeToken token = lifetime_->token();
    AIPersonalityManager& personalities = story_.match.personalities();
    const std::string personalityId = mapOpponentToPersonalityId(config.opponent);
    try {
        // Read again after a failed set-up (Retry): the pool may have been
        // what failed.
        if (!cards_) cards_ = std::make_shared<const CardCatalogue>(story_.cards());
        // Held by this step too: the match reads the cards across its waits.
        const std::shared_ptr<const CardCatalogue> cards = cards_;
        co_await personalities.loadAll();
        // The page may have been closed or even deleted during the wait, so the token is checked
        // before story_, storyController_ or host_ is used again.
        if (!token.isAlive()) co_return;
        const AIPersonalityPtr personality = personalities.getPersonality(personalityId);
        const auto& playback = storyController_->playbackState();
        const std::string label = playback && playback->episode ? playback->episode->title : std::string("Battle");
        // Its refusals show in the host's red notice at the foot of the page.
        GameModeConfig battle = GameModeConfig::storyMode(label, personality);
        MatchHost::CardSource battleCards = [cards] { return cards; };
        // The page shows the new match's loading at once.
        MatchHost::MadeController shown = [this](UnifiedGameController&) { refresh(); };
        UnifiedGameController* controller =
            co_await host_->startController(std::move(battle), std::move(battleCards), token, std::move(shown));
        if (!controller) co_return;
        // A set-up that failed inside the match is reported as a message on the controller. Thrown
        // here, it takes the same way to failBattle as a real exception.
        if (controller->errorMessage()) throw std::runtime_error(*controller->errorMessage());
        // Made after initialize: the bridge belongs to the match it finds.
        battle_ = std::make_unique<StoryBattle>(*controller, *storyController_, *cards, config, &print);
        // battle_ is set now, and refresh() builds the battle view only once it is; the refresh
        // made while the match was loading could not.
        refresh();
        // With skipSetup the page itself starts the turns, after the bridge and the view have had
        // their chance to attach.
        if (config.skipSetup) controller->startTurnProcessing();
    } catch (const GameReset& reset) {
        if (!token.isAlive()) co_return;
        print(std::string("Error initializing battle: ") + reset.what());
        failBattle(reset.what());
    } catch (const std::exception& failure) {
        if (!token.isAlive()) co_return;
        print(std::string("Error initializing battle: ") + failure.what());
        failBattle(failure.what());
    }
}

UnifiedGameController* StoryGameplayScreen::gameController() const { return host_->ownedController(); }

StoryGameBridge* StoryGameplayScreen::bridge() const { return battle_ ? &battle_->bridge() : nullptr; }

void StoryGameplayScreen::checkGameOver() {
    UnifiedGameController* match = gameController();
    // Only a battle whose set-up is done (its bridge made) can end.
    if (closed_ || !match || !battle_ || battleCompleted_ || battleError_) return;
    const GameState* state = match->view().game();
    if (!state || state->phase != GamePhase::gameOver) return;
    // A scripted win or loss is the result whatever the board says; else the
    // match's own winner. A double loss has no winner and counts as a defeat.
    const std::optional<bool> forced = battle_ ? battle_->forcedOutcome() : std::nullopt;
    // forced is tested for holding a value, not for being true: a scripted loss holds false and
    // must still override the board.
    completeBattle(forced ? *forced : state->getWinner() == Player::player1);
}

void StoryGameplayScreen::completeBattle(bool victory) {
    // The panel's win and lose buttons call this directly, without passing through checkGameOver,
    // so the guards are repeated here.
    if (closed_ || !inBattle_ || battleCompleted_ || battleError_) return;
    print(std::string("Battle complete: victory=") + boolText(victory));
    // Set before the story hears the result. onBattleComplete may report the next battle scene at
    // once, and onSceneComplete keeps that scene for later only if it finds this flag true;
    // otherwise the scene would be lost.
    battleCompleted_ = true;
    if (battle_) battle_->detach();
    storyController_->onBattleComplete(victory);
    // The story's callbacks may have closed the page during the call above, and lifetime_ would
    // then be null on the next line.
    if (closed_) return;
    const LifetimeToken token = lifetime_->token();
    // The finished board stays up for kBattleWindDown before windDown clears it away. The timer is
    // kept in a member so that close() can cancel it.
    windDownTimer_ = services_.pacer.startTimer(kBattleWindDown, [this, token] {
        if (token.isAlive()) windDown();
    });
    refresh();
}

void StoryGameplayScreen::windDown() {
    if (closed_) return;
    // Cleared before the pending battle is launched, as startBattle refuses to run while it is
    // true.
    inBattle_ = false;
    releaseBattle();
    battleScene_.reset();
    refresh();
    if (pendingBattle_) {
        // The scene is moved out and the member emptied before the launch, so a scene that the new
        // battle parks there is not wiped afterwards.
        const StoryScene next = std::move(*pendingBattle_);
        pendingBattle_.reset();
        launchBattle(next);
    }
}

// inBattle_ is deliberately left true: currentView needs it to show the error, and startBattle
// refuses another scene until retryBattle clears it.
void StoryGameplayScreen::failBattle(const std::string& reason) {
    // No result reaches the story: it waits at this battle until Retry
    // starts it again or the player leaves.
    battleError_ = reason;
    if (battle_) battle_->detach();
    releaseBattle();
    refresh();
}

void StoryGameplayScreen::retryBattle() {
    // Once a retry is under way battleError_ is empty, so a second click on the button does
    // nothing.
    if (closed_ || !battleError_ || !battleScene_) return;
    const StoryScene scene = *battleScene_;
    inBattle_ = false;
    battleError_.reset();
    cards_.reset();
    launchBattle(scene);
}

void StoryGameplayScreen::releaseBattle() {
    // Never deleted inside the click or signal that led here: each goes once
    // the event loop runs again, the views before the match they show.
    for (QWidget* view : std::initializer_list<QWidget*>{battleCharacters_, battleOverlay_}) {
        if (!view) continue;
        // deleteLater leaves the widget in place until the event loop runs, so it is hidden now.
        view->hide();
        view->deleteLater();
    }
    if (battle_) {
        // The empty lambda exists to hold the last reference: the battle is destroyed when the
        // queued call is discarded. It is posted to the application and not to the page, so the
        // delay does not depend on the page still being there.
        std::shared_ptr<StoryBattle> held(battle_.release());
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [held] {}, Qt::QueuedConnection);
    }
    // Disposes of the match at once; the body, then the controller, go later.
    host_->stop(body_);
    // The widgets are on their way out, so the pointers are cleared at once. A null body_ lets
    // ensureBattleView build a fresh one for the next battle, and the null panel pointers make the
    // refresh methods return early until then.
    body_ = nullptr;
    battlePanel_ = nullptr;
    battleSide_ = nullptr;
    tributePanel_ = nullptr;
    battleCharacters_ = nullptr;
    battleOverlay_ = nullptr;
}

// ---- the end of the episode, dialogs, leaving ----

void StoryGameplayScreen::handleEpisodeComplete(const StoryEpisode& episode, bool victory) {
    // Recorded before the dialog opens, so the result does not depend on how or whether the dialog
    // is answered.
    progressService_->completeEpisode(episode.id, victory);
    if (closed_) return;
    showCompletionDialog(episode, victory);
}

void StoryGameplayScreen::showCompletionDialog(const StoryEpisode& episode, bool victory) {
    const LifetimeToken token = lifetime_->token();
    openStoryDialog(this, "completionDialog", victory ? "Episode Complete!" : "Episode Ended",
                    victory ? palette::amber : palette::white,
                    "You have completed \"" + QString::fromStdString(episode.title) + "\".",
                    {{"completionContinueButton", "Continue", palette::blue}}, false,
                    [this, token](std::optional<int> answer) {
                        // The dialog has a single button, so any answer means Continue. An empty
                        // answer leaves the page where it is.
                        if (answer && token.isAlive()) leave();
                    });
}

void StoryGameplayScreen::showExitConfirmation() {
    if (closed_) return;
    const LifetimeToken token = lifetime_->token();
    openStoryDialog(this, "exitStoryDialog", "Exit Story?", palette::white,
                    "Your progress in this episode will be lost.",
                    {{"exitCancelButton", "Cancel", palette::transparent}, {"exitConfirmButton", "Exit", palette::red}},
                    true, [this, token](std::optional<int> answer) {
                        // Answers are positions in the button list: Cancel is 0 and Exit is 1. An
                        // empty answer equals neither, so the page stays.
                        if (answer == 1 && token.isAlive()) leave();
                    });
}

void StoryGameplayScreen::leave() {
    if (closed_) return;
    // Nothing is closed here. Going back makes the navigator end the lifetime, and the
    // subscription made in the constructor then closes the page.
    goBack(this);
}

// ---- views ----

void StoryGameplayScreen::buildViews() {
    // The five views are siblings that each cover the whole page. They are made once and kept:
    // refresh() decides which one is visible, and placeLayers() sizes them, as no layout holds
    // them.
    const Clock& clock = services_.clock;
    const Pacer& pacer = services_.pacer;

    loadingView_ = new PaintedBox(palette::black, 0, 0, 0, this);
    loadingView_->setObjectName("storyLoadingView");
    auto* loading = new QVBoxLayout(loadingView_);
    loading->setSpacing(16);
    loading->addStretch(1);
    loading->addWidget(new ProgressRing(loadingView_), 0, Qt::AlignHCenter);
    loading->addWidget(storyLabel(kLoadingText, 16, fontWeight::regular, kLoadingTextColor, loadingView_), 0,
                       Qt::AlignHCenter);
    loading->addStretch(1);

    errorView_ = new PaintedBox(palette::black, 0, 0, 0, this);
    errorView_->setObjectName("storyErrorView");
    auto* error = new QVBoxLayout(errorView_);
    error->setContentsMargins(0, 0, 0, 0);
    error->setSpacing(16);
    auto* bar = new PaintedBox(kErrorBarFill, 0, 0, 0, errorView_);
    bar->setFixedHeight(kErrorBarHeight);
    auto* barRow = new QHBoxLayout(bar);
    barRow->setContentsMargins(16, 0, 16, 0);
    barRow->addWidget(storyLabel(kErrorBarTitle, 20, fontWeight::medium, palette::white, bar));
    error->addWidget(bar);
    error->addStretch(1);
    error->addWidget(new IconBox(IconId::error, palette::red, 64, errorView_), 0, Qt::AlignHCenter);
    errorText_ = storyLabel({}, 16, fontWeight::regular, palette::red, errorView_);
    errorText_->setObjectName("storyErrorText");
    errorText_->setWordWrap(true);
    errorText_->setAlignment(Qt::AlignCenter);
    error->addWidget(errorText_);
    auto* back = new PaintedButton("Back", {}, errorView_);
    back->setObjectName(kBackButtonName);
    keepRoomForText(back);
    error->addWidget(back, 0, Qt::AlignHCenter);
    error->addStretch(1);
    connect(back, &PaintedButton::clicked, this, [this] { leave(); });

    storyView_ = new PaintedBox(palette::black, 0, 0, 0, this);
    storyView_->setObjectName("storyView");
    // Siblings stack in the order they are made, so the characters stand over the background and
    // the dialogue lies over both.
    background_ = new BackgroundLayer(std::nullopt, BackgroundTransition::fade, kBackgroundFade, clock, pacer, nullptr,
                                      storyView_);
    characters_ = new CharacterLayer({}, std::nullopt, clock, pacer, storyView_);
    storyOverlay_ = new DialogueOverlay(*storyController_, true, clock, pacer, storyView_);
    // The character layer stands everyone on stage once; portraits would
    // draw them a second time.
    storyOverlay_->setPortraitsShown(false);
    storyDebug_ = new StoryDebugPanel(storyView_);
    storyDebug_->setObjectName("storyDebugPanel");
    backArrow_ = new PaintedButton(
        {}, {.fill = kBackArrowFill, .radius = 24, .padding = QMargins(12, 12, 12, 12), .icon = IconId::arrowBack, .iconSize = 24},
        storyView_);
    backArrow_->setObjectName(kBackButtonName);
    // No layout gives the arrow a size, so it takes its own here; placeLayers only moves and
    // raises it.
    backArrow_->resize(backArrow_->sizeHint());
    connect(backArrow_, &PaintedButton::clicked, this, [this] { showExitConfirmation(); });

    // Starts with nothing but the debug panel. ensureBattleView adds the body, characters and
    // overlay for each battle, and releaseBattle takes them away again.
    battleView_ = new PaintedBox(palette::black, 0, 0, 0, this);
    battleView_->setObjectName("battleView");
    battleDebug_ = new StoryDebugPanel(battleView_);
    battleDebug_->setObjectName("battleDebugPanel");

    battleErrorView_ = new PaintedBox(palette::black, 0, 0, 0, this);
    battleErrorView_->setObjectName("battleErrorView");
    auto* battleError = new QVBoxLayout(battleErrorView_);
    battleError->setSpacing(16);
    battleError->addStretch(1);
    battleError->addWidget(new IconBox(IconId::error, palette::red, 64, battleErrorView_), 0, Qt::AlignHCenter);
    battleErrorText_ = storyLabel({}, 16, fontWeight::regular, palette::red, battleErrorView_);
    battleErrorText_->setObjectName("battleErrorText");
    battleErrorText_->setWordWrap(true);
    battleErrorText_->setAlignment(Qt::AlignCenter);
    battleError->addWidget(battleErrorText_);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    auto* retry = new PaintedButton("Retry", {.icon = IconId::refresh}, battleErrorView_);
    retry->setObjectName("battleRetryButton");
    auto* exit = new PaintedButton(StoryBattlePanel::kExitStory, {.fill = palette::darkGrey, .icon = IconId::exit},
                                   battleErrorView_);
    exit->setObjectName("battleExitButton");
    buttons->addWidget(retry);
    buttons->addWidget(exit);
    buttons->addStretch(1);
    battleError->addLayout(buttons);
    battleError->addStretch(1);
    connect(retry, &PaintedButton::clicked, this, [this] { retryBattle(); });
    connect(exit, &PaintedButton::clicked, this, [this] { showExitConfirmation(); });
}

// The order of the tests is the priority: loading comes before a load error, and that before a
// battle error. While a match is still loading, or its body is not built yet, the story view stays
// up instead of an empty battle view.
QWidget* StoryGameplayScreen::currentView() const {
    if (isLoading_) return loadingView_;
    if (error_) return errorView_;
    if (inBattle_ && battleError_) return battleErrorView_;
    UnifiedGameController* match = gameController();
    if (inBattle_ && match && !match->isLoading() && body_) return battleView_;
    return storyView_;
}

StoryDebugPanel* StoryGameplayScreen::debugPanel() const {
    return currentView() == battleView_ ? battleDebug_ : storyDebug_;
}

void StoryGameplayScreen::refresh() {
    // The settings and match callbacks are wired before buildViews runs, and the destructor nulls
    // this pointer, so a call can come when there are no views.
    if (!storyView_) return;
    UnifiedGameController* match = gameController();
    // Has to come before currentView() is asked, since that returns the battle view only once
    // body_ exists.
    if (inBattle_ && !battleError_ && match && !match->isLoading() && battle_) ensureBattleView();
    QWidget* shown = currentView();
    for (QWidget* view : {loadingView_, errorView_, storyView_, battleView_, battleErrorView_}) {
        if (view != shown) view->hide();
    }
    shown->show();
    shown->raise();
    if (error_) errorText_->setText(QString::fromStdString(*error_));
    if (battleError_) battleErrorText_->setText(kBattleCouldNotStart + QString::fromStdString(*battleError_));
    background_->setBackgroundId(currentBackground_);
    refreshStage();
    refreshBattlePanel();
}

std::optional<std::string> StoryGameplayScreen::currentSpeaker() const {
    const std::optional<StoryBeat> beat = storyController_->currentBeat();
    return beat ? beat->speaker : std::nullopt;
}

OrderedMap<std::string, CharacterDisplayConfig> StoryGameplayScreen::stageConfigs() const {
    const std::optional<std::string> speaker = currentSpeaker();
    OrderedMap<std::string, CharacterDisplayConfig> configs;
    for (const auto& [name, state] : visibleCharacters_) configs.insert_or_assign(name, stateToConfig(state, speaker));
    return configs;
}

void StoryGameplayScreen::refreshStage() {
    if (!storyView_ || closed_) return;
    const std::optional<std::string> speaker = currentSpeaker();
    characters_->setCharacters(stageConfigs(), speaker);
    // The battle's character layer and overlay are made together and cleared together, so this one
    // test covers both.
    if (battleCharacters_) {
        // An announcement hides the characters and the overlay alike. The characters need more:
        // they stand only while the story waits for input. For example, with a beat waiting during
        // a phase announcement neither is shown, and both appear once the announcement is over.
        const bool held = body_ && isAnnouncing(*body_);
        const bool shown = storyController_->isWaitingForInput() && !held;
        battleCharacters_->setCharacters(shown ? stageConfigs() : OrderedMap<std::string, CharacterDisplayConfig>{},
                                         speaker);
        battleCharacters_->setVisible(shown);
        battleOverlay_->setVisible(!held);
    }
    const auto lines =
        buildDebugInfo(storyController_->playbackState(), inBattle_, currentBackground_, visibleCharacters_.size());
    storyDebug_->setLines(lines);
    battleDebug_->setLines(lines);
    // A developer's aid: in other builds it would lie over the opponent's
    // card and the battle banners.
    storyDebug_->setVisible(AppModeConfig::showDebugSection());
    battleDebug_->setVisible(AppModeConfig::showDebugSection());
    // Comes last because the debug panels are sized from their size hints, which should reflect
    // the lines just set.
    placeLayers();
}

void StoryGameplayScreen::ensureBattleView() {
    // One body serves the whole battle, however often refresh() comes by; releaseBattle clears the
    // pointer.
    if (body_) return;
    const Clock& clock = services_.clock;
    const Pacer& pacer = services_.pacer;
    body_ = new UnifiedGameScreenBody(
        *gameController(), [this](QWidget* parent) { return buildBattleActionPanel(parent); }, &services_.settings,
        battleView_);
    body_->setObjectName("storyBattleBody");
    connect(body_, &UnifiedGameScreenBody::rebuilt, this, &StoryGameplayScreen::refreshBattlePanel);
    connect(body_, &UnifiedGameScreenBody::rebuilt, this, &StoryGameplayScreen::refreshTributePanel);
    // An announcement's end lets a waiting dialogue beat through.
    connect(body_, &UnifiedGameScreenBody::rebuilt, this, &StoryGameplayScreen::refreshStage);
    battleCharacters_ = new CharacterLayer({}, std::nullopt, clock, pacer, battleView_);
    battleOverlay_ = new DialogueOverlay(*storyController_, false, clock, pacer, battleView_);
    battleOverlay_->setPortraitsShown(false);
    // Qt does not show a child added to a parent that is already visible, so each layer is shown
    // explicitly. It also gets its size here, without waiting for the next placeLayers.
    for (QWidget* layer : std::initializer_list<QWidget*>{body_, battleCharacters_, battleOverlay_}) {
        layer->setGeometry(battleView_->rect());
        layer->show();
    }
    battleOverlay_->refresh();
    // The debug panel dates from buildViews, so the layers just added lie above it until it is
    // raised.
    battleDebug_->raise();
}

// Called by the body with the parent it wants. Each call points battleSide_, battlePanel_ and
// tributePanel_ at the new widgets, so the refresh methods serve the panel built last.
QWidget* StoryGameplayScreen::buildBattleActionPanel(QWidget* parent) {
    // The battle panel, or the tribute panel while a tribute summon waits
    // for its units: without its "Summon" such a card could not be played.
    battleSide_ = new QStackedWidget(parent);
    battleSide_->setObjectName("storyBattleSide");
    HostPanelCommands tribute;
    // The match is looked up at the click and not captured here, because the panel can outlast it:
    // releaseBattle disposes of the match at once but lets the widgets go later.
    tribute.confirmTribute = [this] {
        if (UnifiedGameController* match = host_->controller(); match && !closed_) match->confirmTributeSelection();
    };
    tribute.cancelTribute = [this] {
        if (UnifiedGameController* match = host_->controller(); match && !closed_) match->cancelTributeSelection();
    };
    tributePanel_ = new TributeSelectionPanel(TributeSelectionPanel::Form::debug,
                                              [this] { return host_->controller(); }, tribute, battleSide_);
    battlePanel_ = new StoryBattlePanel(battleSide_);
    battleSide_->addWidget(battlePanel_);
    battleSide_->addWidget(tributePanel_);
    connect(battlePanel_, &StoryBattlePanel::endTurnClicked, this, [this] {
        if (UnifiedGameController* match = host_->controller(); match && !closed_) match->endTurn();
    });
    connect(battlePanel_, &StoryBattlePanel::winClicked, this, [this] { completeBattle(true); });
    connect(battlePanel_, &StoryBattlePanel::loseClicked, this, [this] { completeBattle(false); });
    connect(battlePanel_, &StoryBattlePanel::exitClicked, this, [this] { showExitConfirmation(); });
    // Filled here as well, so the new panel is right without waiting for the body's next rebuilt
    // signal.
    refreshBattlePanel();
    refreshTributePanel();
    return battleSide_;
}

void StoryGameplayScreen::refreshTributePanel() {
    if (!battleSide_) return;
    UnifiedGameController* match = host_->controller();
    const bool choosing = match && match->selection().tributeCard;
    if (choosing) tributePanel_->refresh();
    // The cast gives the conditional a common type: pointers to two different widget classes do
    // not convert to each other.
    battleSide_->setCurrentWidget(choosing ? static_cast<QWidget*>(tributePanel_) : battlePanel_);
}

void StoryGameplayScreen::refreshBattlePanel() {
    if (!battlePanel_) return;
    // Only while the match waits on the person's main phase: in the mulligan,
    // the set-up or the AI's turn the button would end nothing.
    UnifiedGameController* match = host_->controller();
    // A pointer alone does not mean a running match, since close() disposes of it without taking
    // it from the host.
    const bool running = match && !match->isDisposed();
    std::optional<std::pair<BadgeLook, BadgeLook>> turn;
    if (running && match->view().game()) {
        const PanelMatchView view = panelMatchView(*match);
        turn.emplace(turnBadgeLook(view.usersMove, false), phaseBadgeLook(view.phase, false));
    }
    // turn is still empty when there is no running match or no game state yet, and is passed on as
    // such, so badges of an earlier state are replaced.
    battlePanel_->setTurn(std::move(turn));
    battlePanel_->setEndTurnShown(running && match->humanWait() == HumanWait::mainPhase);
    // The debug controls go once the battle is completed, when completeBattle would ignore a
    // further result anyway.
    battlePanel_->setDebugControlsShown(AppModeConfig::showDebugSection() && inBattle_ && !battleCompleted_);
}

void StoryGameplayScreen::placeLayers() {
    const QRect area = rect();
    for (QWidget* view : {loadingView_, errorView_, storyView_, battleView_, battleErrorView_}) {
        if (view) view->setGeometry(area);
    }
    if (!storyView_) return;
    for (QWidget* layer : std::initializer_list<QWidget*>{background_, characters_, storyOverlay_}) {
        layer->setGeometry(area);
    }
    // Unlike the story layers, which live as long as storyView_, these exist only during a battle
    // and may be null.
    for (QWidget* layer : std::initializer_list<QWidget*>{body_, battleCharacters_, battleOverlay_}) {
        if (layer) layer->setGeometry(area);
    }
    storyDebug_->resize(storyDebug_->sizeHint());
    storyDebug_->move(area.width() - kDebugMargin - storyDebug_->width(), kDebugMargin);
    storyDebug_->raise();
    backArrow_->move(kDebugMargin, kDebugMargin);
    backArrow_->raise();
    battleDebug_->resize(battleDebug_->sizeHint());
    // The place used when the side panel is missing or hidden, as it is while another view is
    // shown.
    QPoint debugAt(area.width() - kBattleDebugRightInset - battleDebug_->width(), kDebugMargin);
    if (battleSide_ && battleSide_->isVisible()) {
        // In the side panel's free middle: at the top it would lie over the
        // opponent's card.
        const QRect side(battleSide_->mapTo(battleView_, QPoint(0, 0)), battleSide_->size());
        // QRect::right() is left + width - 1, so 1 is added to reach the true edge: a side panel
        // at x 700 and 300 wide has right() 999 and ends at 1000. Vertically the debug panel is
        // centred on the side panel.
        debugAt = QPoint(side.right() + 1 - kDebugMargin / 2 - battleDebug_->width(),
                         side.center().y() - battleDebug_->height() / 2);
    }
    battleDebug_->move(debugAt);
    battleDebug_->raise();
}

void StoryGameplayScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The views and layers have no layout, so each resize has to set their geometry by hand.
    placeLayers();
}

}  // namespace veyra
