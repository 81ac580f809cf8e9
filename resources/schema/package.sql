-- Branding database (Package.mdb), optional. The vendor ships it with one row, and only the
-- first row is read. This script makes the empty table.

CREATE TABLE Develop (
    -- the whole picture file, Null keeps the built-in splash picture
    SplashPicture BLOB,
    WebSite TEXT,
    Company TEXT,
    Mobile TEXT,
    email TEXT,
    -- spelt so: the vendor file carries the column under this name
    ContactPErson TEXT,
    -- sent as the franchisee code
    TINNo TEXT
);
