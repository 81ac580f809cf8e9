-- Report scratch database (Report/dbCake.mdb), opened with its own password.
-- Staging rows for barcode tags and stickers: each filler empties the table and adds its rows.

-- T8 and T9 hold tag counts as text, like every T column.
CREATE TABLE Cake (
    T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, T7 TEXT, T8 TEXT, T9 TEXT, T10 TEXT,
    T11 TEXT, T12 TEXT, T13 TEXT, T14 TEXT, T15 TEXT, T16 TEXT, T17 TEXT, T18 TEXT, T19 TEXT, T20 TEXT,
    N1 REAL DEFAULT 0, N2 REAL DEFAULT 0, N3 REAL DEFAULT 0, N4 REAL DEFAULT 0, N5 REAL DEFAULT 0,
    N6 REAL DEFAULT 0, N7 REAL DEFAULT 0, N8 REAL DEFAULT 0, N9 REAL DEFAULT 0,
    M1 TEXT, M2 TEXT, M3 TEXT, M4 TEXT, M5 TEXT, M6 TEXT, M7 TEXT, M8 TEXT, M9 TEXT,
    -- the order code + .jpg, the barcode picture
    Filename TEXT
);
