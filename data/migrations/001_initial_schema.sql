-- Initial schema of the local database.
-- Statements end at a line ending with ";"; comments sit on their own lines.

-- The local player (one row).
CREATE TABLE IF NOT EXISTS local_player (
    player_id TEXT PRIMARY KEY NOT NULL,
    player_name TEXT NOT NULL DEFAULT 'Player',
    created_at TEXT NOT NULL,
    story_chapter_completed INTEGER NOT NULL DEFAULT 0,
    total_story_wins INTEGER NOT NULL DEFAULT 0,
    practice_wins INTEGER NOT NULL DEFAULT 0,
    practice_losses INTEGER NOT NULL DEFAULT 0,
    preferences TEXT NOT NULL DEFAULT '{}'
);

-- Saved decks. deck_contents is a JSON list of {"card_id", "quantity"}.
CREATE TABLE IF NOT EXISTS local_decks (
    deck_id INTEGER PRIMARY KEY AUTOINCREMENT,
    deck_name TEXT NOT NULL,
    king_card_id TEXT NOT NULL,
    castle_card_id TEXT,
    deck_contents TEXT NOT NULL DEFAULT '[]',
    total_cards INTEGER NOT NULL DEFAULT 0,
    is_valid INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

-- The copy of the card catalogue; card_data is the card file's JSON text.
CREATE TABLE IF NOT EXISTS local_card_definitions (
    card_id TEXT PRIMARY KEY NOT NULL,
    card_name TEXT NOT NULL,
    card_type TEXT NOT NULL,
    karma TEXT,
    flow_cost INTEGER NOT NULL DEFAULT 0,
    rarity TEXT,
    card_data TEXT NOT NULL,
    is_major_arcana INTEGER NOT NULL DEFAULT 0,
    is_available INTEGER NOT NULL DEFAULT 1,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

CREATE INDEX IF NOT EXISTS idx_card_definitions_name
    ON local_card_definitions (card_name);

-- Story chapters the player has been through.
CREATE TABLE IF NOT EXISTS story_progress (
    chapter_id TEXT PRIMARY KEY NOT NULL,
    is_completed INTEGER NOT NULL DEFAULT 0,
    best_result TEXT,
    completed_at TEXT
);

-- Finished matches.
CREATE TABLE IF NOT EXISTS local_match_history (
    match_id INTEGER PRIMARY KEY AUTOINCREMENT,
    deck_id INTEGER,
    game_mode TEXT NOT NULL DEFAULT 'practice',
    opponent TEXT,
    result TEXT NOT NULL,
    turns_played INTEGER NOT NULL DEFAULT 0,
    duration_seconds INTEGER NOT NULL DEFAULT 0,
    played_at TEXT NOT NULL
);

-- Cards the player owns, with their copies.
CREATE TABLE IF NOT EXISTS card_collection (
    card_id TEXT PRIMARY KEY NOT NULL,
    quantity INTEGER NOT NULL DEFAULT 0,
    acquired_at TEXT
);
