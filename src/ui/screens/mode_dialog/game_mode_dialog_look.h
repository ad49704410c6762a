#pragma once

#include <QSize>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ai/ai_personality.h"
#include "base/json.h"
#include "controller/game_mode_selection.h"
#include "ui/kit/paint/icons.h"

// The look values of the game-mode dialog: pure functions of the window
// size, the theme flag and the rows shown, read by the dialog and its tests.
namespace veyra {

// The dialog's own texts.
namespace gameModeText {
inline constexpr const char* kComponent = "GameModeDialog";
inline constexpr const char* kDemoTitle = "DEMO MODE";
inline constexpr const char* kDebugTitle = "DEBUG GAME SETUP";
inline constexpr const char* kYourDeck = "YOUR DECK";
inline constexpr const char* kAIOpponent = "AI OPPONENT";
inline constexpr const char* kYourSide = "YOUR SIDE";
inline constexpr const char* kRandomDeck = "Random Deck";
inline constexpr const char* kRandomDeckSubtitle = "Auto-generated test deck";
inline constexpr const char* kCustomDeck = "Custom Deck";
inline constexpr const char* kNoSavedDecks = "No saved decks found";
// In place of kNoSavedDecks when the list could not be read, with the file
// where the saved data could not be read.
inline constexpr const char* kSavedDecksUnreadable = "Saved decks could not be read";
inline constexpr const char* kFromFile = " from ";
inline constexpr const char* kSelectDeck = "Select deck...";
inline constexpr const char* kRandomOpponent = "Random Opponent";
inline constexpr const char* kRandomOpponentSubtitle = "Face a random AI personality";
inline constexpr const char* kChooseOpponent = "Choose Opponent";
inline constexpr const char* kSelectOpponent = "Select opponent...";
inline constexpr const char* kBalanced = "Balanced";
inline constexpr const char* kAggro = "Aggro";
inline constexpr const char* kDef = "Def";
inline constexpr const char* kSideRandom = "Random";
inline constexpr const char* kSideSun = "Sun (1st)";
inline constexpr const char* kSideMoon = "Moon (2nd)";
inline constexpr const char* kCancel = "Cancel";
inline constexpr const char* kStartGame = "START GAME";
inline constexpr const char* kFilledStar = "★";
inline constexpr const char* kHollowStar = "☆";
// Console lines.
inline constexpr const char* kFailedToLoadDecks = "[GameModeDialog] Failed to load decks: ";
inline constexpr const char* kSkippedDeckRow = "[GameModeDialog] Deck row left out: ";
inline constexpr const char* kFailedToReadDeck = "[GameModeDialog] Failed to read deck: ";
// Why a picked deck cannot be played besides the deck rules' own reasons.
inline constexpr const char* kDeckNotFound = "Deck not found";
inline constexpr const char* kDeckUnreadable = "Deck could not be read";
}  // namespace gameModeText

// The header and colours of one of the dialog's two faces.
struct GameModeTheme {
    IconId icon;
    QString title;
    // Chosen tints and START GAME.
    std::uint32_t primary;
    // Borders, section titles and radio buttons.
    std::uint32_t accent;
    // The background, from the top left to the bottom right.
    std::uint32_t gradientStart;
    std::uint32_t gradientEnd;
};
GameModeTheme gameModeTheme(bool isDemo);

// Everything the dialog derives from the window's size. Lengths are logical
// pixels, already multiplied by the scale.
struct GameModeDialogSizing {
    double scale = 1;
    bool compact = false;
    bool veryCompact = false;

    // Distance kept from the window's edges, and the dialog's box.
    int edgeInset = 16;
    int width = 420;
    int maxHeight = 0;

    int padding = 20;
    int sectionGap = 16;
    int radius = 16;
    int headerIcon = 28;
    int tileRadius = 10;
    int tileGap = 6;
    int radio = 18;
    int comboHeight = 32;
    int chipIcon = 22;
    int chipHeight = 58;
    int buttonIcon = 18;

    double titleFont = 18;
    double sectionFont = 12;
    double tileFont = 14;
    double subtitleFont = 11;
    double comboFont = 13;
    double previewNameFont = 14;
    double tagFont = 10;
    double bioFont = 11;
    double chipFont = 12;
    double buttonFont = 14;

    bool showSubtitles = true;
    bool showPreview = true;
    // The body scrolls when it does not fit; very compact it fills its space.
    bool bodyScrolls = true;
    // Very compact: each side chip's icon beside its label, else above it.
    bool chipIconBeside = false;
};
GameModeDialogSizing gameModeDialogSizing(QSize window);

// "★" d times then "☆" 5 − d times; a count of zero or less adds nothing.
QString difficultyStars(std::int64_t difficulty);

// The preview's tags: the first meta tag or "Balanced"; "Aggro" above 0.6
// aggression; "Def" below 0.4.
QStringList previewTags(const AIPersonality& personality);

// The name an opponent is listed under: its title, or its name without one.
QString opponentListName(const AIPersonality& personality);

// One saved deck as the dialog lists it.
struct DeckChoice {
    std::int64_t id = 0;
    std::string name;
    std::int64_t totalCards = 0;
};

// The rows that can be listed, in their order. A row whose deck_id is not an
// integer or whose deck_name is not text is left out, and `report` is told the
// column; a total that is absent or not an integer counts as 0.
std::vector<DeckChoice> deckChoicesFrom(const std::vector<Json>& rows,
                                        const std::function<void(const std::string& line)>& report);

// A deck item's count: green with a check from 60 cards on, else orange with
// a warning sign.
struct DeckCountLook {
    QString text;
    std::uint32_t color;
    IconId icon;
};
DeckCountLook deckCountLook(std::int64_t totalCards);

// A radio tile in its state.
struct RadioTileLook {
    std::uint32_t fill;
    std::uint32_t border;
    double borderWidth;
    std::uint32_t titleColor;
    std::uint32_t radioColor;
    // Disabled tiles are drawn at half opacity.
    double opacity;
};
RadioTileLook radioTileLook(const GameModeTheme& theme, bool chosen, bool enabled);

// A side chip in its state.
struct SideChipLook {
    std::uint32_t fill;
    std::uint32_t border;
    double borderWidth;
    std::uint32_t iconColor;
    std::uint32_t labelColor;
    int labelWeight;
};
SideChipLook sideChipLook(const GameModeTheme& theme, PlayerSide side, bool chosen);

// START GAME: the primary colour, dark grey while disabled.
std::uint32_t startButtonFill(const GameModeTheme& theme, bool enabled);

}  // namespace veyra
