-- Decks gain their socket slots: a JSON list of card ids.
-- Decks saved before this have none (NULL).
ALTER TABLE local_decks ADD COLUMN socket_slots TEXT;
