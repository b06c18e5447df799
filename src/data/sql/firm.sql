/*
  Firm database template (Bos_Data/DATA.FDB): clients, case files, account
  movements and the reference lists. Create the database with
  DEFAULT CHARACTER SET WIN1254 and run this script over a UTF8 connection.

  Text columns keep the default collation of WIN1254 so that upper() turns
  i into I, as the list filters expect. The queries sort with
  "collate pxw_turk" for the Turkish alphabet.

  Every column but ID is nullable: the program stores a new, empty row the
  moment a card opens and fills it in afterwards. The program draws ID
  itself with gen_id, so no trigger fills it. References between tables are
  plain integers read with outer joins. The program's schema upgrade adds
  what guards them: foreign keys to clients and case files, and triggers for
  the reference lists and for deletes.
*/

CREATE GENERATOR GEN_MUVEKKIL_GRUP_ID;
CREATE GENERATOR GEN_MUVEKKIL_ID;
CREATE GENERATOR GEN_PERSONEL_ID;
CREATE GENERATOR GEN_MAHKEME_ID;
CREATE GENERATOR GEN_ISLEM_TURU_ID;
CREATE GENERATOR GEN_ISLEM_TURU_DETAY_ID;
CREATE GENERATOR GEN_DOSYA_ID;
CREATE GENERATOR GEN_DOSYA_HAREKET_ID;

-- The column name MUVEKKLI_GRUP is spelled this way in every statement.
CREATE TABLE MUVEKKIL_GRUP (
  ID            INTEGER NOT NULL CONSTRAINT PK_MUVEKKIL_GRUP PRIMARY KEY,
  MUVEKKLI_GRUP VARCHAR(250) CHARACTER SET WIN1254
);

CREATE TABLE MUVEKKIL (
  ID            INTEGER NOT NULL CONSTRAINT PK_MUVEKKIL PRIMARY KEY,
  MUVEKKIL_GRUP INTEGER,
  ADI_UNVANI    VARCHAR(250) CHARACTER SET WIN1254,
  YETKILI       VARCHAR(250) CHARACTER SET WIN1254,
  ADRES         VARCHAR(250) CHARACTER SET WIN1254,
  TEL           VARCHAR(50)  CHARACTER SET WIN1254,
  GSM           VARCHAR(50)  CHARACTER SET WIN1254,
  TC_NO         VARCHAR(50)  CHARACTER SET WIN1254,
  VERGI_DAIRESI VARCHAR(100) CHARACTER SET WIN1254,
  VERGI_NO      VARCHAR(50)  CHARACTER SET WIN1254,
  OZEL_ALAN     VARCHAR(250) CHARACTER SET WIN1254,
  NOTLAR        BLOB SUB_TYPE TEXT CHARACTER SET WIN1254
);

CREATE TABLE PERSONEL (
  ID            INTEGER NOT NULL CONSTRAINT PK_PERSONEL PRIMARY KEY,
  ADI_UNVANI    VARCHAR(250) CHARACTER SET WIN1254
);

CREATE TABLE MAHKEME (
  ID            INTEGER NOT NULL CONSTRAINT PK_MAHKEME PRIMARY KEY,
  MAHKEME       VARCHAR(250) CHARACTER SET WIN1254
);

-- BORC_ALACAK: 1 the movement debits the client, 2 it credits the client.
CREATE TABLE ISLEM_TURU (
  ID            INTEGER NOT NULL CONSTRAINT PK_ISLEM_TURU PRIMARY KEY,
  ISLEM_TURU    VARCHAR(250) CHARACTER SET WIN1254,
  BORC_ALACAK   SMALLINT
);

CREATE TABLE ISLEM_TURU_DETAY (
  ID               INTEGER NOT NULL CONSTRAINT PK_ISLEM_TURU_DETAY PRIMARY KEY,
  ISLEM_TURU_DETAY VARCHAR(250) CHARACTER SET WIN1254
);

-- The lists count a case file as open only when KAPANDI is "False", so a
-- new file starts open.
CREATE TABLE DOSYA (
  ID            INTEGER NOT NULL CONSTRAINT PK_DOSYA PRIMARY KEY,
  DOSYA_NO      VARCHAR(50)  CHARACTER SET WIN1254,
  KONUSU        VARCHAR(250) CHARACTER SET WIN1254,
  PERSONEL_ID   INTEGER,
  MAHKEME_ID    INTEGER,
  MUVEKKIL_ID   INTEGER,
  ADRES         VARCHAR(250) CHARACTER SET WIN1254,
  ADI_TEL_1     VARCHAR(250) CHARACTER SET WIN1254,
  ADI_TEL_2     VARCHAR(250) CHARACTER SET WIN1254,
  OZEL_ALAN1    VARCHAR(250) CHARACTER SET WIN1254,
  OZEL_ALAN2    VARCHAR(250) CHARACTER SET WIN1254,
  REFERANS      VARCHAR(250) CHARACTER SET WIN1254,
  SOZLESME_VAR  VARCHAR(10)  CHARACTER SET WIN1254 DEFAULT 'False',
  SOZLESME_NO   VARCHAR(50)  CHARACTER SET WIN1254,
  SMM           VARCHAR(10)  CHARACTER SET WIN1254 DEFAULT 'False',
  KAPANDI       VARCHAR(10)  CHARACTER SET WIN1254 DEFAULT 'False',
  NOTLAR        BLOB SUB_TYPE TEXT CHARACTER SET WIN1254
);

-- BORC_ALACAK, BORCU and ALACAGI are filled by the trigger below. The
-- program only writes back what it last read.
CREATE TABLE DOSYA_HAREKET (
  ID               INTEGER NOT NULL CONSTRAINT PK_DOSYA_HAREKET PRIMARY KEY,
  TARIH            DATE,
  EVRAK_NO         VARCHAR(50)  CHARACTER SET WIN1254,
  MUVEKKIL_ID      INTEGER,
  DOSYA_ID         INTEGER,
  ISLEM_TURU       INTEGER,
  ISLEM_TURU_DETAY INTEGER,
  TUTAR            NUMERIC(18,2),
  BORC_ALACAK      SMALLINT,
  BORCU            NUMERIC(18,2),
  ALACAGI          NUMERIC(18,2),
  ACIKLAMA         VARCHAR(500) CHARACTER SET WIN1254,
  PERSONEL_ID      INTEGER,
  ODEME_SEKLI      VARCHAR(50)  CHARACTER SET WIN1254
);

-- The balance columns of the client and case file lists sum movements by
-- client and by file. Without these indexes every list row scans the table.
CREATE INDEX IX_DOSYA_HAREKET_MUVEKKIL_ID ON DOSYA_HAREKET (MUVEKKIL_ID);
CREATE INDEX IX_DOSYA_HAREKET_DOSYA_ID ON DOSYA_HAREKET (DOSYA_ID);
CREATE INDEX IX_DOSYA_MUVEKKIL_ID ON DOSYA (MUVEKKIL_ID);

-- The last-N listings read the newest movements first ("order by TARIH desc,
-- ID desc") straight from this index, and date ranges use it too. ID is in
-- the key so that ties on TARIH need no sort. Its ascending twin, which the
-- streamed listings read in, is added by the program's schema upgrade.
CREATE DESCENDING INDEX IX_DOSYA_HAREKET_TARIH_DESC ON DOSYA_HAREKET (TARIH, ID);

/*
  Debit and credit of a movement follow its operation type as it is at the
  moment the movement is stored. Changing a type later leaves stored
  movements alone until they are stored again. Both amount columns always
  hold a number, because the balances sum BORCU - ALACAGI row by row: a
  movement without an amount gets 0 on both sides, and so does one without
  a type or with a type that does not exist (its BORC_ALACAK stays null).
*/
SET TERM ^ ;

CREATE TRIGGER DOSYA_HAREKET_BORC_ALACAK FOR DOSYA_HAREKET
ACTIVE BEFORE INSERT OR UPDATE POSITION 0
AS
BEGIN
  NEW.BORC_ALACAK = NULL;
  SELECT BORC_ALACAK FROM ISLEM_TURU WHERE ID = NEW.ISLEM_TURU
    INTO NEW.BORC_ALACAK;
  NEW.BORCU = IIF(NEW.BORC_ALACAK = 1, COALESCE(NEW.TUTAR, 0), 0);
  NEW.ALACAGI = IIF(NEW.BORC_ALACAK = 2, COALESCE(NEW.TUTAR, 0), 0);
END^

SET TERM ; ^

/*
  Balance detail of the movements of one client (P_MUVEKKIL_ID) or one case
  file (P_DOSYA_ID), the other argument being null. Rows, in this order:
  - kind 1: per operation type, the total of its debit movements,
  - kind 2: per operation type, the total of its credit movements,
    (types in Turkish alphabetical order, movements whose type no longer
    exists last under "(İşlem türü yok)". A movement stored without a type
    debits and credits nothing and so appears in no row.)
  - kind 1 "TOPLAM BORÇ" and kind 2 "TOPLAM ALACAK": all debits, all credits,
  - the balance "BAKİYE" as an absolute amount, with kind 3 when the client
    owes, 4 when the client is owed, 5 when it is zero.
  The totals are the same sums as the balance columns of the lists.
*/
SET TERM ^ ;

CREATE PROCEDURE SP_BAKIYE_DETAY (P_MUVEKKIL_ID INTEGER, P_DOSYA_ID INTEGER)
RETURNS (
  OP_ISLEM_TURU  VARCHAR(250) CHARACTER SET WIN1254,
  OP_BORC_ALACAK SMALLINT,
  OP_TUTAR       NUMERIC(18,2)
)
AS
DECLARE VARIABLE KIND SMALLINT;
DECLARE VARIABLE TOPLAM_BORC NUMERIC(18,2);
DECLARE VARIABLE TOPLAM_ALACAK NUMERIC(18,2);
BEGIN
  KIND = 1;
  WHILE (KIND <= 2) DO
  BEGIN
    FOR SELECT COALESCE(T.ISLEM_TURU, '(İşlem türü yok)'),
               SUM(IIF(:KIND = 1, H.BORCU, H.ALACAGI))
          FROM DOSYA_HAREKET H
          LEFT JOIN ISLEM_TURU T ON T.ID = H.ISLEM_TURU
         WHERE (H.MUVEKKIL_ID = :P_MUVEKKIL_ID OR H.DOSYA_ID = :P_DOSYA_ID)
           AND H.BORC_ALACAK = :KIND
         GROUP BY T.ID, T.ISLEM_TURU
         ORDER BY T.ISLEM_TURU COLLATE PXW_TURK NULLS LAST, T.ID
          INTO :OP_ISLEM_TURU, :OP_TUTAR
    DO
    BEGIN
      OP_BORC_ALACAK = KIND;
      SUSPEND;
    END
    KIND = KIND + 1;
  END

  SELECT COALESCE(SUM(BORCU), 0), COALESCE(SUM(ALACAGI), 0)
    FROM DOSYA_HAREKET
   WHERE MUVEKKIL_ID = :P_MUVEKKIL_ID OR DOSYA_ID = :P_DOSYA_ID
    INTO :TOPLAM_BORC, :TOPLAM_ALACAK;

  OP_ISLEM_TURU = 'TOPLAM BORÇ';
  OP_BORC_ALACAK = 1;
  OP_TUTAR = TOPLAM_BORC;
  SUSPEND;

  OP_ISLEM_TURU = 'TOPLAM ALACAK';
  OP_BORC_ALACAK = 2;
  OP_TUTAR = TOPLAM_ALACAK;
  SUSPEND;

  OP_ISLEM_TURU = 'BAKİYE';
  OP_TUTAR = TOPLAM_BORC - TOPLAM_ALACAK;
  IF (OP_TUTAR > 0) THEN
    OP_BORC_ALACAK = 3;
  ELSE IF (OP_TUTAR < 0) THEN
  BEGIN
    OP_BORC_ALACAK = 4;
    OP_TUTAR = -OP_TUTAR;
  END
  ELSE
    OP_BORC_ALACAK = 5;
  SUSPEND;
END^

-- Called by the program with the ID of a client.
CREATE PROCEDURE SP_GENEL_DETAY (ID INTEGER)
RETURNS (
  OP_ISLEM_TURU  VARCHAR(250) CHARACTER SET WIN1254,
  OP_BORC_ALACAK SMALLINT,
  OP_TUTAR       NUMERIC(18,2)
)
AS
BEGIN
  FOR SELECT OP_ISLEM_TURU, OP_BORC_ALACAK, OP_TUTAR
        FROM SP_BAKIYE_DETAY(:ID, NULL)
        INTO :OP_ISLEM_TURU, :OP_BORC_ALACAK, :OP_TUTAR
  DO SUSPEND;
END^

-- Called by the program with the ID of a case file.
CREATE PROCEDURE SP_DOSYA_DETAY (ID INTEGER)
RETURNS (
  OP_ISLEM_TURU  VARCHAR(250) CHARACTER SET WIN1254,
  OP_BORC_ALACAK SMALLINT,
  OP_TUTAR       NUMERIC(18,2)
)
AS
BEGIN
  FOR SELECT OP_ISLEM_TURU, OP_BORC_ALACAK, OP_TUTAR
        FROM SP_BAKIYE_DETAY(NULL, :ID)
        INTO :OP_ISLEM_TURU, :OP_BORC_ALACAK, :OP_TUTAR
  DO SUSPEND;
END^

SET TERM ; ^
