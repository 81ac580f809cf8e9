-- Company list database, in the application folder and shared by every company.
-- Dates are ISO text, yyyy-MM-dd or yyyy-MM-dd hh:mm:ss. Number columns default to 0.

-- The program-wide settings row. Exactly one row ships and the program never inserts one.
-- BackupPath and the OT, OM, OD and ON columns are added to older files by the upgrade
-- at program start, so a current file carries them already.
CREATE TABLE Path (
    DefaultPath TEXT,
    BackupPath TEXT,
    OT1 TEXT, OT2 TEXT, OT3 TEXT, OT4 TEXT, OT5 TEXT, OT6 TEXT, OT7 TEXT, OT8 TEXT, OT9 TEXT, OT10 TEXT,
    OT11 TEXT, OT12 TEXT, OT13 TEXT, OT14 TEXT, OT15 TEXT, OT16 TEXT, OT17 TEXT, OT18 TEXT, OT19 TEXT, OT20 TEXT,
    OM1 TEXT, OM2 TEXT, OM3 TEXT, OM4 TEXT, OM5 TEXT, OM6 TEXT, OM7 TEXT, OM8 TEXT, OM9 TEXT, OM10 TEXT,
    OM11 TEXT, OM12 TEXT, OM13 TEXT, OM14 TEXT, OM15 TEXT, OM16 TEXT, OM17 TEXT, OM18 TEXT, OM19 TEXT, OM20 TEXT,
    OD1 TEXT, OD2 TEXT, OD3 TEXT, OD4 TEXT, OD5 TEXT, OD6 TEXT, OD7 TEXT, OD8 TEXT, OD9 TEXT, OD10 TEXT,
    OD11 TEXT, OD12 TEXT, OD13 TEXT, OD14 TEXT, OD15 TEXT, OD16 TEXT, OD17 TEXT, OD18 TEXT, OD19 TEXT, OD20 TEXT,
    ON1 REAL DEFAULT 0, ON2 REAL DEFAULT 0, ON3 REAL DEFAULT 0, ON4 REAL DEFAULT 0, ON5 REAL DEFAULT 0,
    ON6 REAL DEFAULT 0, ON7 REAL DEFAULT 0, ON8 REAL DEFAULT 0, ON9 REAL DEFAULT 0, ON10 REAL DEFAULT 0,
    ON11 REAL DEFAULT 0, ON12 REAL DEFAULT 0, ON13 REAL DEFAULT 0, ON14 REAL DEFAULT 0, ON15 REAL DEFAULT 0,
    ON16 REAL DEFAULT 0, ON17 REAL DEFAULT 0, ON18 REAL DEFAULT 0, ON19 REAL DEFAULT 0, ON20 REAL DEFAULT 0
);

-- One row per company.
CREATE TABLE Company (
    CompanyID INTEGER PRIMARY KEY,
    CompanyName TEXT,
    City TEXT,
    phone TEXT,
    Mobile TEXT,
    email TEXT,
    WebSite TEXT,
    CSTNo TEXT,
    -- full path of the company data folder
    Path TEXT,
    StartDate TEXT,
    EndDate TEXT,
    DealsIn TEXT,
    Address TEXT,
    Address2 TEXT,
    ITPAN TEXT,
    TINNo TEXT,
    DLNo1 TEXT,
    DLNo2 TEXT,
    SubName TEXT,
    Stockist TEXT
);

-- Staging rows of the report files (tags, receipts, delivery book, summaries, GSTR-3B).
-- C15 is the picture field that the GSTR-3B report binds.
CREATE TABLE Printing (
    T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, T7 TEXT, T8 TEXT, T9 TEXT, T10 TEXT,
    T11 TEXT, T12 TEXT, T13 TEXT, T14 TEXT, T15 TEXT, T16 TEXT, T17 TEXT, T18 TEXT, T19 TEXT,
    T21 TEXT, T22 TEXT, T23 TEXT, T24 TEXT, T25 TEXT,
    T31 TEXT, T32 TEXT, T33 TEXT, T34 TEXT, T35 TEXT,
    C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 TEXT, C7 TEXT, C8 TEXT, C9 TEXT, C10 TEXT,
    C15 TEXT,
    N1 REAL DEFAULT 0, N2 REAL DEFAULT 0, N3 REAL DEFAULT 0, N4 REAL DEFAULT 0, N5 REAL DEFAULT 0, N6 REAL DEFAULT 0,
    M1 TEXT, M2 TEXT, M3 TEXT, M4 TEXT, M5 TEXT, M6 TEXT, M7 TEXT, M8 TEXT, M9 TEXT, M10 TEXT,
    M11 TEXT, M12 TEXT, M13 TEXT
);

-- Staging rows of the order bill, the order slip and the delivery bill, one per job line.
-- C15 holds the barcode picture file name.
CREATE TABLE Printing2 (
    T1 TEXT, T2 TEXT, T3 TEXT, T4 TEXT, T5 TEXT, T6 TEXT, T7 TEXT, T8 TEXT, T9 TEXT, T10 TEXT,
    T11 TEXT, T12 TEXT, T13 TEXT, T14 TEXT, T15 TEXT, T16 TEXT, T17 TEXT, T18 TEXT, T19 TEXT, T20 TEXT,
    T21 TEXT, T22 TEXT, T23 TEXT, T24 TEXT, T25 TEXT, T26 TEXT, T27 TEXT, T28 TEXT, T29 TEXT, T30 TEXT,
    T31 TEXT, T32 TEXT, T33 TEXT, T34 TEXT, T35 TEXT, T36 TEXT, T37 TEXT, T38 TEXT, T39 TEXT, T40 TEXT,
    T41 TEXT,
    C1 TEXT, C2 TEXT, C3 TEXT, C4 TEXT, C5 TEXT, C6 TEXT, C7 TEXT, C8 TEXT, C9 TEXT, C10 TEXT,
    C11 TEXT, C12 TEXT, C13 TEXT, C14 TEXT, C15 TEXT,
    N1 REAL DEFAULT 0, N2 REAL DEFAULT 0, N3 REAL DEFAULT 0, N4 REAL DEFAULT 0, N5 REAL DEFAULT 0,
    N6 REAL DEFAULT 0, N7 REAL DEFAULT 0, N8 REAL DEFAULT 0, N9 REAL DEFAULT 0, N10 REAL DEFAULT 0,
    N11 REAL DEFAULT 0, N12 REAL DEFAULT 0, N13 REAL DEFAULT 0, N14 REAL DEFAULT 0, N15 REAL DEFAULT 0,
    N16 REAL DEFAULT 0, N17 REAL DEFAULT 0,
    M1 TEXT, M2 TEXT, M3 TEXT, M4 TEXT, M5 TEXT, M6 TEXT, M7 TEXT, M8 TEXT, M9 TEXT, M10 TEXT,
    M11 TEXT, M12 TEXT
);

-- Hand-over to the GST returns program: one row, m1 = the open company data folder.
-- Long text, so a deep folder path is never cut.
CREATE TABLE Printing4 (
    m1 TEXT
);

-- The one settings row. An empty DefaultPath means the application folder until the
-- change-path window sets one. Automatic backups stay off (OT1 Null) until a backup
-- folder is chosen.
INSERT INTO Path (DefaultPath) VALUES ('');
