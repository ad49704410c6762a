-- Story mode keeps one state row (state_id 1), which it only ever updates.
CREATE TABLE IF NOT EXISTS story_state (
    state_id INTEGER PRIMARY KEY NOT NULL,
    state_data TEXT NOT NULL DEFAULT '{}',
    current_episode_id TEXT,
    total_episodes_completed INTEGER NOT NULL DEFAULT 0,
    updated_at TEXT NOT NULL
);

INSERT OR IGNORE INTO story_state
    (state_id, state_data, current_episode_id, total_episodes_completed, updated_at)
VALUES (1, '{}', NULL, 0, strftime('%Y-%m-%dT%H:%M:%f', 'now', 'localtime'));

-- One row per achievement, locked until story mode unlocks it.
CREATE TABLE IF NOT EXISTS story_achievements (
    achievement_id TEXT PRIMARY KEY NOT NULL,
    is_unlocked INTEGER NOT NULL DEFAULT 0,
    unlocked_at TEXT
);

INSERT OR IGNORE INTO story_achievements (achievement_id, is_unlocked, unlocked_at)
VALUES ('first_victory', 0, NULL),
    ('tutorial_complete', 0, NULL),
    ('fool_defeated', 0, NULL);
