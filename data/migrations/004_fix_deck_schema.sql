-- Decks may be saved before a champion or castle is chosen: both ids become
-- text that defaults to "" instead of being required. SQLite cannot change a
-- column's constraints in place, so the table is rebuilt with its rows and ids
-- kept.
CREATE TABLE local_decks_new (
    deck_id INTEGER PRIMARY KEY AUTOINCREMENT,
    deck_name TEXT NOT NULL,
    king_card_id TEXT NOT NULL DEFAULT '',
    castle_card_id TEXT DEFAULT '',
    deck_contents TEXT NOT NULL DEFAULT '[]',
    socket_slots TEXT,
    total_cards INTEGER NOT NULL DEFAULT 0,
    is_valid INTEGER NOT NULL DEFAULT 0,
    created_at TEXT NOT NULL,
    updated_at TEXT NOT NULL
);

INSERT INTO local_decks_new
    (deck_id, deck_name, king_card_id, castle_card_id, deck_contents, socket_slots,
     total_cards, is_valid, created_at, updated_at)
SELECT deck_id, deck_name, king_card_id, castle_card_id, deck_contents, socket_slots,
    total_cards, is_valid, created_at, updated_at
FROM local_decks;

DROP TABLE local_decks;

ALTER TABLE local_decks_new RENAME TO local_decks;

-- Decks are looked up by name and listed newest first.
CREATE INDEX IF NOT EXISTS idx_decks_name ON local_decks (deck_name);

CREATE INDEX IF NOT EXISTS idx_decks_updated ON local_decks (updated_at);
