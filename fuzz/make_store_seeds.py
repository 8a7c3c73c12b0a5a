#!/usr/bin/env python3
"""Writes the store seeds of fuzz/corpus/store_open and store_journal: small store files in the
store's own layout, and one file with the hot journal a crash in the middle of a save leaves."""
import os
import shutil
import sqlite3
import struct
import tempfile

SCHEMA = ("CREATE TABLE entries(key TEXT PRIMARY KEY NOT NULL, value NOT NULL) WITHOUT ROWID;"
          "PRAGMA user_version = 1;")
ROWS = [("currency", 1500), ("unlockedLevels", 3), ("car2", 1), ("name", "Rider"), ("speed", 2.5)]
HERE = os.path.dirname(os.path.abspath(__file__))


def make(path, page_size, rows):
    if os.path.exists(path):
        os.remove(path)
    db = sqlite3.connect(path, isolation_level=None)
    db.execute(f"PRAGMA page_size={page_size}")
    db.executescript(SCHEMA)
    db.execute("BEGIN")
    for key, value in rows:
        db.execute("INSERT INTO entries VALUES(?, ?)", (key, value))
    db.execute("COMMIT")
    db.close()


def journal_seed(name, db_bytes, journal_bytes=b""):
    with open(os.path.join(HERE, "corpus", "store_journal", name), "wb") as out:
        out.write(struct.pack("<I", len(db_bytes)) + db_bytes + journal_bytes)


def main():
    tmp = tempfile.mkdtemp()
    opened = os.path.join(HERE, "corpus", "store_open")
    make(f"{tmp}/small.db", 512, ROWS)
    shutil.copy(f"{tmp}/small.db", f"{opened}/small_pages")
    make(f"{tmp}/game.db", 4096, ROWS)
    shutil.copy(f"{tmp}/game.db", f"{opened}/game_pages")
    many = [(f"key{i}", "v" * 30) for i in range(60)] + ROWS
    make(f"{tmp}/many.db", 512, many)
    shutil.copy(f"{tmp}/many.db", f"{opened}/many_keys")

    # A one-page cache makes SQLite write into the file before the commit, so the journal is hot.
    hot = f"{tmp}/hot.db"
    make(hot, 512, [(f"key{i}", "v" * 30) for i in range(20)] + ROWS)
    db = sqlite3.connect(hot, isolation_level=None)
    db.execute("PRAGMA cache_size=1")
    db.execute("BEGIN IMMEDIATE")
    for i in range(40):
        db.execute("INSERT OR REPLACE INTO entries VALUES(?, ?)", (f"key{i}", "w" * 40))
    db.execute("UPDATE entries SET value = 99999 WHERE key = 'currency'")
    with open(hot, "rb") as f:
        db_bytes = f.read()
    with open(hot + "-journal", "rb") as f:
        journal_bytes = f.read()
    db.execute("ROLLBACK")
    db.close()
    journal_seed("hot_journal", db_bytes, journal_bytes)
    with open(f"{tmp}/small.db", "rb") as f:
        journal_seed("no_journal", f.read())
    shutil.rmtree(tmp)


if __name__ == "__main__":
    main()
