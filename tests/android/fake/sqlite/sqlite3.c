/* Stands in for SQLite's amalgamation: only its place matters when configuring. */
