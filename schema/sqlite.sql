-- Tables of the Velqor database that the service console and its library read or write,
-- for the embedded SQLite database (the SQL Server dialect of the sqlite client).
-- Date-time columns are declared DATETIME so that the client hands them out as date-times;
-- their values are ISO texts yyyy-mm-ddThh:nn:ss.zzz, which sort and compare as text.
-- Every statement ends with a semicolon at the end of its line.

-- Configuration values with valid-from history; BNR 0 for values of the whole system.
CREATE TABLE CONFIG (
  NAME      VARCHAR(30)   NOT NULL,
  WERT      VARCHAR(2000),
  BNR       NUMERIC(10)   NOT NULL DEFAULT 0,
  DATUM     DATETIME      NOT NULL,
  PRIMARY KEY (NAME, BNR, DATUM)
);

-- Administrator values, without history.
CREATE TABLE CONFIGADMIN (
  NAME      VARCHAR(30)   NOT NULL,
  WERT      VARCHAR(2000),
  DELETED   CHAR(1)       NOT NULL DEFAULT '0'
);
CREATE INDEX CONFIGADMIN_NAME ON CONFIGADMIN (NAME);

-- Accounts; PZKTOART is the four-letter account type code, URLBART the vacation kind.
CREATE TABLE PZKONTO (
  KTONR     INTEGER       NOT NULL PRIMARY KEY,
  BEZ       VARCHAR(60),
  PZKTOART  VARCHAR(4),
  URLBART   INTEGER
);

-- Regions (German federal states, countries); KALENDER '1' wants a holiday calendar.
CREATE TABLE PZBUNDES (
  BUNDESLAND VARCHAR(10)  NOT NULL PRIMARY KEY,
  BEZ        VARCHAR(60),
  KALENDER   CHAR(1)      NOT NULL DEFAULT '0'
);

-- Holiday calendar: one row per day and region, so a holiday is never stored twice.
CREATE TABLE PZKALEND (
  DATUM      DATETIME     NOT NULL,
  BUNDESLAND VARCHAR(10)  NOT NULL,
  TAGESART   VARCHAR(4)   NOT NULL,
  BEZ        VARCHAR(60),
  CONSTRAINT PZKALEND_DATUM_LAND UNIQUE (DATUM, BUNDESLAND)
);
-- The holiday check counts one region's year: the key above starts with the date and would
-- walk every region's rows of the year for each count.
CREATE INDEX PZKALEND_LAND_DATUM ON PZKALEND (BUNDESLAND, DATUM);

-- Terminal read filters 0 to 99 and their sub-entries (LNR = filter number).
CREATE TABLE PZTERMLESEFILTER (
  NR              INTEGER     NOT NULL PRIMARY KEY,
  BEZ             VARCHAR(60),
  AUSWS           INTEGER     NOT NULL DEFAULT 0,
  AUSWL           INTEGER     NOT NULL DEFAULT 0,
  VERSS           INTEGER     NOT NULL DEFAULT 0,
  VERSL           INTEGER     NOT NULL DEFAULT 0,
  SYSS            INTEGER     NOT NULL DEFAULT 0,
  SYSL            INTEGER     NOT NULL DEFAULT 0,
  SYSNR           VARCHAR(20),
  KABALFDEF       CHAR(1)     NOT NULL DEFAULT '0',
  SAV             CHAR(1)     NOT NULL DEFAULT '0',
  PRIMIONNOFILTER CHAR(1)     NOT NULL DEFAULT '0',
  DINS            INTEGER     NOT NULL DEFAULT 0,
  LESEOFFSET      INTEGER     NOT NULL DEFAULT 0,
  LESEOFFSETIN    INTEGER     NOT NULL DEFAULT 0
);

CREATE TABLE PZTERMKABALF (
  LNR       INTEGER       NOT NULL,
  NR        INTEGER       NOT NULL,
  AUSWS     INTEGER       NOT NULL DEFAULT 0,
  AUSWL     INTEGER       NOT NULL DEFAULT 0,
  KENN      INTEGER       NOT NULL DEFAULT 0,
  WAND      INTEGER       NOT NULL DEFAULT 0,
  PRIMARY KEY (LNR, NR)
);

-- Users and their rights per program function.
CREATE TABLE GLBENUTZ (
  BNR          NUMERIC(10) NOT NULL PRIMARY KEY,
  NAME         VARCHAR(30) NOT NULL UNIQUE,
  PASSWORT     VARCHAR(255),
  LINK_RECHT   NUMERIC(10) NOT NULL DEFAULT 0,
  NOCOOP4AUGEN CHAR(1)     NOT NULL DEFAULT '0'
);

CREATE TABLE GLRECHT (
  BNR       NUMERIC(10)   NOT NULL,
  PROGRAMM  VARCHAR(30)   NOT NULL,
  GLREAD    CHAR(1)       NOT NULL DEFAULT '0',
  GLUPDATE  CHAR(1)       NOT NULL DEFAULT '0',
  GL4AUGEN  CHAR(1)       NOT NULL DEFAULT '0',
  PRIMARY KEY (BNR, PROGRAMM)
);

-- Audit log and alarm list, written fire-and-forget.
CREATE TABLE GLLOG (
  DATZEIT   DATETIME      NOT NULL,
  BNR       NUMERIC(10),
  FUNKTION  INTEGER,
  INFO      VARCHAR(255),
  NR        VARCHAR(255),
  TABELLE   VARCHAR(100),
  FELD      VARCHAR(20)
);
CREATE INDEX GLLOG_DATZEIT ON GLLOG (DATZEIT);

CREATE TABLE GLALARM (
  DATZEIT      DATETIME   NOT NULL,
  BNR          NUMERIC(10),
  ALARMTYP     INTEGER,
  ALARMGRUPPE  INTEGER,
  ALARMGRUPPE2 INTEGER,
  ALARMSTUFE   INTEGER,
  SENDER       VARCHAR(60),
  INFOTEXT     VARCHAR(1024),
  FLAG         CHAR(1)    NOT NULL DEFAULT '0',
  TNR          INTEGER,
  TUERNR       INTEGER,
  AUSSEN       CHAR(1)    NOT NULL DEFAULT '0',
  AUSWNR       INTEGER,
  CODE         INTEGER,
  ALNR         INTEGER
);
CREATE INDEX GLALARM_DATZEIT ON GLALARM (DATZEIT);

-- Time bookings; LFD is the running number the database gives.
CREATE TABLE PZBUCHUN (
  LFD       INTEGER       PRIMARY KEY AUTOINCREMENT,
  PNR       INTEGER       NOT NULL,
  DATZEIT   DATETIME      NOT NULL,
  KTONR     INTEGER,
  TNR       INTEGER,
  BUCHART   VARCHAR(4),
  WERT      NUMERIC(12,2),
  INFO      VARCHAR(255)
);
CREATE INDEX PZBUCHUN_PNR_DATZEIT ON PZBUCHUN (PNR, DATZEIT);

-- Variable three-level values with an optional picture.
CREATE TABLE PZVAR3ST (
  NR        INTEGER       NOT NULL PRIMARY KEY,
  BEZ       VARCHAR(60),
  WERT      VARCHAR(255),
  BILD      BLOB
);

-- The one-row table of the connection check (select DUMMY from DUAL).
CREATE TABLE DUAL (
  DUMMY     VARCHAR(1)    NOT NULL
);
INSERT INTO DUAL (DUMMY) VALUES ('X');
