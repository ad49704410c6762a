#pragma once

#include <QColor>
#include <QPainter>
#include <QRectF>
#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>

// The one icon registry of the game. Views decide on an `IconId` (a look
// value that tests can read) and paint it with `paintIcon`; no view keeps
// icon pixels of its own.
//
// The art is our own: one single-colour SVG per icon, "assets/icons/<name>.svg"
// on a 24 x 24 grid, read from the game's asset bundle. Only the shape's
// coverage counts: the picture is tinted to the colour it is painted in.
namespace veyra {

class AssetBundle;

// One value per depiction: a symbol that several views show has one id.
enum class IconId {
    // Terrain
    grass,             // grass blades
    square,            // a filled square
    waterRipples,      // water ripples
    compassRuler,      // a drafting compass over a ruler
    waves,             // sea waves
    warning,           // a warning triangle
    noEntry,           // a no-entry circle with a bar
    tree,              // a tree
    beachUmbrella,     // a beach umbrella
    sailboat,          // a sailing boat
    helpOutline,       // a question mark in a circle outline

    // Units, cards, damage types
    scissors,
    arrowUp,
    dumbbell,
    flame,
    bolt,              // a lightning bolt
    wand,              // a magic wand with sparkles
    psychology,        // a head in profile with a brain
    moon,              // a crescent moon
    flask,             // a laboratory flask
    boxingGlove,       // a fighter's glove
    person,
    shield,
    stackedCards,
    star,
    castle,
    house,             // a house: a building card

    // Detail panel
    pointingHand,
    sun,
    crosshair,
    arrowDown,
    eye,               // an open eye
    eyeOff,            // an eye struck through
    chevronRight,
    concentricCircles,
    sparkles,
    virus,
    trendingDown,      // a descending trend line
    stopwatch,
    infinity,
    funnel,
    medal,             // a medal with a ribbon
    gavel,
    gem,               // a cut gem
    drinkingGlass,
    storageBoxOutline,
    boltCircle,        // a lightning bolt in a circle
    groupRemove,       // a group with a minus
    binOutline,        // an outlined waste bin
    heart,

    // Player column, dialogs, popups
    hand,
    close,             // a cross
    helpFilled,        // a filled disc with a question mark
    plus,
    microchip,
    prohibited,        // a circle struck through
    hourglass,
    power,             // the power symbol
    powerOff,          // a crossed-out plug
    play,              // a play triangle
    videoCamera,       // an outlined video camera
    robot,             // a robot head
    link,              // chain links
    walking,           // a walking figure
    storageBox,
    target,
    minusCircle,       // a minus in a circle
    heartOutline,
    clockwiseArrow,
    check,             // a check mark
    loop,
    plusCircleFilled,  // a plus in a filled circle
    chevronLeft,

    // Banners, overlays, action log
    mapPin,
    checkCircle,       // a check in a filled circle
    refresh,           // a circular arrow
    wrench,
    fannedCards,
    kick,              // a fighter in a kicking pose
    bandage,
    trophy,
    plusCircle,        // a plus in a circle outline
    coinDollar,        // a coin with a dollar sign
    stackedSheets,
    picture,
    history,
    clock,
    personAdd,         // a person with a plus
    fourArrows,
    flash,             // a lightning flash
    waterDrop,
    electricBolt,
    info,              // the information sign

    // Debug and host panels
    speedometer,
    tune,              // tuning sliders
    leftRightArrows,
    upDownArrows,
    gear,
    disk,
    error,             // an exclamation mark in a filled circle
    skip,              // skip to the next
    dice,
    insect,
    gameController,

    // Scenarios, story, deck builder, menus, settings
    code,              // code brackets
    backpack,
    stars,
    group,             // a group of people
    searchOff,         // a crossed-out magnifier
    clearAll,
    playCircle,        // a play triangle in a circle
    pause,
    flower,
    grinningFace,
    book,
    wifi,
    wifiOff,
    gift,
    sync,
    leaderboard,
    map,
    branchingTree,
    exit,              // an arrow leaving through a door
    arrowBack,
    search,
    mouse,
    castleOutline,
    errorOutline,
    list,
    emptyTray,
    sweep,
    barChart,
    personRemove,      // a person with a minus
    grid,
    newNote,
    folderOpen,
    starBadge,
    dashboard,
    starCircle,
    compactView,
    speaker,
    brush,
    gamepad,           // a cross-shaped direction pad
    aspectRatio,
    musicNote,
    equalizer,
    fullscreen,
    fullscreenExit,
    hqBadge,
    screenRotation,
    keyboard,
    accountCircle,
    copyright,         // a circled C
    checkCircleOutline,
    starOutline,       // an outlined star
    lock,              // a closed padlock
    lockOpen,          // an open padlock
    moreVertical,      // three dots one above the other
};

// Every id in declaration order.
std::span<const IconId> allIcons();

// The icon's file name in the bundle's icon folder ("water_ripples.svg").
std::string_view iconFileName(IconId id);
// Its bundle path ("assets/icons/water_ripples.svg").
std::string iconPath(IconId id);

// The icons of one asset bundle and their rendered pictures. Each icon is
// parsed when first painted; each picture is rendered once per icon, side in
// device pixels, colour and device pixel ratio, then drawn from a cache (a
// painter's own scaling, as in an entrance animation, renders nothing new).
// An icon whose file is missing or is no valid SVG paints nothing and is
// reported once on the console. UI thread only.
class IconLibrary {
public:
    // `bundle` null: the game's bundle, looked up when a file is first read.
    explicit IconLibrary(const AssetBundle* bundle = nullptr);
    ~IconLibrary();
    IconLibrary(const IconLibrary&) = delete;
    IconLibrary& operator=(const IconLibrary&) = delete;

    // The game's library, over the game's bundle.
    static IconLibrary& game();

    // Paints `id` filling the largest square centred in `box`, in `color`
    // (its alpha included).
    void paint(QPainter& painter, IconId id, const QRectF& box, const QColor& color);

    // Pictures held, and pictures rendered since the library was made.
    std::size_t cachedCount() const;
    std::size_t renderCount() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Paints `id` through the game's library.
void paintIcon(QPainter& painter, IconId id, const QRectF& box, const QColor& color);

}  // namespace veyra
