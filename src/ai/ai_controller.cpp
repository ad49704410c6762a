/*
 * Runs the main phase of one AI side as a coroutine and ties it to the life of the match.
 * processTurn takes a lifetime token, then goes through summons, spells, items and sockets in that
 * order, with pauses scaled by the animation speed. When the match ends, the subscription made in
 * watchMatch clears the turn state and ends the AI's own token, so suspended work unwinds with
 * GameReset. Other errors are logged and end the phase early. The judgement methods at the end
 * pass the match state, side or personality on to AIPlayRules.
 */
#include "ai/ai_controller.h"

#include "ai/ai_decision_logger.h"
#include "ai/ai_play_rules.h"
#include "base/numeric.h"
#include "model/match/game_state.h"
#include "model/match/player_state.h"
#include "services/animation_config.h"

namespace veyra {
namespace {

std::string_view timingPhaseName(AITimingPhase phase) {
    switch (phase) {
        case AITimingPhase::early: return "early";
        case AITimingPhase::mid: return "mid";
        case AITimingPhase::late: return "late";
    }
    return "mid";
}

RandomSource makeRandom(const std::optional<std::uint64_t>& seed) {
    return seed ? RandomSource(*seed) : RandomSource();
}

}  // namespace

// A personality's settings win over the config argument. config_ is declared before personality_,
// so it is built while the personality parameter still holds its pointer; swapping the two fields
// would make it read a moved-from pointer.
AIController::AIController(Player aiPlayer, AIConfig config, std::unique_ptr<AIMatchPort> match,
                           AIPersonalityPtr personality, AIControllerOptions options)
    : aiPlayer_(aiPlayer),
      gameManager_(std::move(match)),
      random_(makeRandom(options.seed)),
      config_(personality ? personality->toAIConfig() : config),
      personality_(std::move(personality)),
      pacer_(options.pacer ? options.pacer : &Pacer::global()) {
    watchMatch();
    AIDecisionLogger::log("Created AIController for " + toString(aiPlayer_) + " with mode: " + toString(config_.mode));
    if (personality_) {
        AIDecisionLogger::log("  Personality: " + personality_->character.name + " (" + personality_->id + ")");
    }
}

AIController::~AIController() {
    // The subscribed handler captures this, so it must be gone before the object is.
    matchToken_.unsubscribe(matchSubscription_);
    // lifetime_ ends with the object: every wait of the AI wakes with GameReset
    // and unwinds without touching the controller again.
}

void AIController::setPersonality(AIPersonalityPtr personality) {
    personality_ = std::move(personality);
    // Null drops the personality but leaves config_ as the last one set it.
    if (!personality_) return;
    config_ = personality_->toAIConfig();
    AIDecisionLogger::log("Personality set to: " + personality_->character.name + " (" + personality_->id + ")");
}

const AIPersonality& AIController::activePersonality() const {
    if (personality_) return *personality_;
    // Built once and kept for the whole run, so the returned reference stays valid. The rules
    // therefore get a personality even when none is set.
    static const AIPersonality fallback = AIPersonality::defaultPersonality();
    return fallback;
}

GameState& AIController::state() const { return gameManager_->gameState(); }

CardPtr AIController::leaderSpellToKeep() const {
    return config_.mode == AIMode::basic ? AIPlayRules::leaderSpellInHand(state(), aiPlayer_) : CardPtr();
}

// ---- lifetime ----

void AIController::watchMatch() {
    // The token is kept because the subscription id is only meaningful together with it: the
    // destructor unsubscribes through the same token.
    matchToken_ = gameManager_->lifetimeToken();
    matchSubscription_ = matchToken_.subscribe([this] { onMatchEnded(); });
}

void AIController::onMatchEnded() {
    // Resumes nothing: ending the AI's token only queues the wake-ups.
    isProcessing_ = false;
    unitsSummonedThisTurn_ = 0;
    matchSubscription_ = 0;
    // Comes after the fields are cleared, so whatever wakes from it finds no turn in progress.
    lifetime_.reset();
}

// Each coroutine entry point calls this once and passes the token down by value. The copy can
// still be asked whether the run is valid after the controller itself is gone.
LifetimeToken AIController::startToken() {
    // A controller kept across a new match follows the new generation.
    if (!matchToken_.isAlive()) watchMatch();
    return lifetime_.token();
}

QCoro::Task<> AIController::delay(std::int64_t ms, LifetimeToken lifetime) {
    // The animation speed scales the requested time; a result of zero or less skips the pacer
    // entirely.
    const std::int64_t paced = AIPlayRules::pauseMs(ms, AnimationConfig::instance().speedMultiplier());
    if (paced <= 0) co_return;
    co_await pacer_->sleep(Pacer::Duration(paced), std::move(lifetime));
}

// ---- the main phase ----

QCoro::Task<> AIController::processTurn() {
    // A second call during a running turn returns at once, so two coroutines never play the same
    // hand or share the summon count.
    if (isProcessing_) {
        AIDecisionLogger::log("processTurn called but already processing - skipping");
        co_return;
    }
    const LifetimeToken lifetime = startToken();
    isProcessing_ = true;
    unitsSummonedThisTurn_ = 0;

    // Holds an error thrown by the logger itself, so that the processing flag is reset before the
    // error leaves.
    std::exception_ptr loggerFailure;
    try {
        GameState& game = state();
        const PlayerState& side = game.playerState(aiPlayer_);
        AIDecisionLogger::logTurnStart(side.flow, game.turnNumber, static_cast<std::int64_t>(side.hand.size()),
                                       side.maxFlow, valueName(config_.mode), aiPlayer_, game.turnNumber,
                                       static_cast<std::int64_t>(game.getPlayerUnits(aiPlayer_).size()));
        if (personality_) {
            AIDecisionLogger::log("Personality: " + personality_->character.name);
            AIDecisionLogger::log("  Aggression: " + formatReal(personality_->strategy.aggressionLevel));
            AIDecisionLogger::log("  Champion Priority: " + formatReal(personality_->targeting.championPriority));
            AIDecisionLogger::log("  Timing: " +
                                  std::string(timingPhaseName(personality_->timing.getPhaseForTurn(game.turnNumber))) +
                                  " game");
        }
        if (config_.mode == AIMode::skip) {
            AIDecisionLogger::log("Skip mode - doing nothing");
            co_await delay(config_.actionDelayMs, lifetime);
            AIDecisionLogger::log("Skip mode complete");
        } else {
            co_await processMainPhaseActions(lifetime);
            // The awaited phase may have outlasted the match, so this comes before config_ is read
            // again.
            lifetime.check();
            // Half the action pause closes the turn: with the basic setting of 600 ms that is 300
            // ms before speed scaling. Passive mode has already waited the full pause inside the
            // phase.
            co_await delay(config_.actionDelayMs / 2, lifetime);
            AIDecisionLogger::logTurnEnd();
        }
    } catch (const GameReset&) {
        // The match (or this controller) is gone: nothing more may act.
        throw;
    } catch (...) {
        try {
            AIDecisionLogger::logError("Exception during processTurn", std::current_exception());
        } catch (...) {
            loggerFailure = std::current_exception();
        }
    }
    // With a dead token the flag is left alone: onMatchEnded has already cleared it, and by now it
    // could belong to a turn of the next match or to a destroyed controller.
    if (lifetime.isAlive()) {
        isProcessing_ = false;
        AIDecisionLogger::log("Processing flag reset to false");
    }
    if (loggerFailure) std::rethrow_exception(loggerFailure);
}

// An error in one sub-phase is logged and skips the remaining ones, yet processTurn still makes
// its closing pause and resets the flag. The lifetime is checked after each sub-phase because each
// may suspend.
QCoro::Task<> AIController::processMainPhaseActions(LifetimeToken lifetime) {
    try {
        AIDecisionLogger::logPhaseStart("Main Phase Actions");
        if (config_.mode == AIMode::passive) {
            AIDecisionLogger::log("Passive mode - doing nothing");
            co_await delay(config_.actionDelayMs, lifetime);
            co_return;
        }
        PlayerState& side = state().playerState(aiPlayer_);
        AIDecisionLogger::logHandContents(side.hand);

        AIDecisionLogger::logPhaseStart("Summon Phase");
        co_await trySummonUnits(side, lifetime);
        lifetime.check();
        AIDecisionLogger::logPhaseStart("Spell Phase");
        co_await tryCastSpells(side, lifetime);
        lifetime.check();
        AIDecisionLogger::logPhaseStart("Item Phase");
        co_await tryPlayItems(side, lifetime);
        lifetime.check();
        AIDecisionLogger::logPhaseStart("Socket Phase");
        co_await trySocketCards(side, lifetime);
        lifetime.check();
        AIDecisionLogger::logPhaseEnd();
    } catch (const GameReset&) {
        // Passed on ahead of the catch-all below, which would otherwise log a reset as an error
        // and let the turn carry on.
        throw;
    } catch (...) {
        AIDecisionLogger::logError("Exception during main phase actions", std::current_exception());
    }
}

// Plays a card in two steps: startActivation announces it, and resolveActivation carries it out
// once the display is done. Either step can refuse with a text, which is logged and gives false;
// true means both were accepted.
QCoro::Task<bool> AIController::activate(CardPtr card, std::optional<Position> targetPosition, UnitPtr targetUnit,
                                         std::string startedLine, LifetimeToken lifetime,
                                         std::optional<std::vector<UnitPtr>> tributes) {
    if (auto refusal = gameManager_->startActivation(card, targetPosition, targetUnit, tributes)) {
        AIDecisionLogger::log("  -> Activation failed: " + *refusal);
        co_return false;
    }
    AIDecisionLogger::log(startedLine);
    co_await gameManager_->waitForDisplayComplete(lifetime);
    lifetime.check();
    // A further 200 ms, before speed scaling, between the end of the display and the effect.
    co_await delay(200, lifetime);
    if (auto refusal = gameManager_->resolveActivation()) {
        AIDecisionLogger::log("  -> Resolution failed: " + *refusal);
        co_return false;
    }
    co_return true;
}

// ---- judgements ----

bool AIController::spellNeedsTarget(const CardModel& card) const { return AIPlayRules::spellNeedsTarget(card); }

UnitPtr AIController::selectSpellTarget(const CardModel& card) const {
    return AIPlayRules::selectSpellTarget(card, state(), aiPlayer_, activePersonality());
}

UnitPtr AIController::chooseSpellDamageTarget(const std::vector<UnitPtr>& candidates) const {
    return AIPlayRules::chooseSpellDamageTarget(candidates, activePersonality());
}

UnitPtr AIController::selectItemTarget(const CardModel& item, const std::vector<UnitPtr>& targets) const {
    return AIPlayRules::selectItemTarget(item, targets, state(), aiPlayer_);
}

double AIController::evaluateSocketCardValue(const CardModel& card) const {
    return AIPlayRules::evaluateSocketCardValue(card, state(), aiPlayer_);
}

std::optional<std::string> AIController::getCardTriggerCondition(const CardModel& card) const {
    return AIPlayRules::getCardTriggerCondition(card);
}

double AIController::evaluateTriggerRelevance(std::string_view condition) const {
    return AIPlayRules::evaluateTriggerRelevance(condition, state(), aiPlayer_);
}

bool AIController::shouldEnableTrigger(const SocketedCard& socket, std::string_view condition) const {
    return AIPlayRules::shouldEnableTrigger(socket, condition, state(), aiPlayer_);
}

}  // namespace veyra
