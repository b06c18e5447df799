/*
  Maintained balances. Every write of a movement adds rows to HAREKET_BAKIYE:
  minus the old amounts and plus the new ones, for the movement's client and
  case file. Rows are only ever inserted, so two workstations booking for the
  same client never update the same row. SP_BAKIYE_SIKISTIR folds each
  client/case file pair into one row now and then. The lists sum this small
  table instead of every movement.

  Safe to run again: the trigger and the procedure are emptied first, so the
  table they use can be made anew. The trigger is left inactive; the program
  fills the table and activates it in one transaction.
*/
SET TERM ^ ;
CREATE OR ALTER TRIGGER DOSYA_HAREKET_BAKIYE FOR DOSYA_HAREKET
INACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
END^
CREATE OR ALTER PROCEDURE SP_BAKIYE_SIKISTIR
AS
BEGIN
END^
SET TERM ; ^

RECREATE TABLE HAREKET_BAKIYE (
  ID          BIGINT NOT NULL PRIMARY KEY,
  MUVEKKIL_ID INTEGER,
  DOSYA_ID    INTEGER,
  BORCU       NUMERIC(18,2) NOT NULL,
  ALACAGI     NUMERIC(18,2) NOT NULL
);
CREATE INDEX IX_HAREKET_BAKIYE_MUVEKKIL_ID ON HAREKET_BAKIYE (MUVEKKIL_ID);
CREATE INDEX IX_HAREKET_BAKIYE_DOSYA_ID ON HAREKET_BAKIYE (DOSYA_ID);
RECREATE SEQUENCE GEN_HAREKET_BAKIYE_ID;

SET TERM ^ ;
CREATE OR ALTER TRIGGER DOSYA_HAREKET_BAKIYE FOR DOSYA_HAREKET
INACTIVE AFTER INSERT OR UPDATE OR DELETE POSITION 10
AS
BEGIN
  -- The movement editor writes a row several times; a write that moves no money adds nothing.
  IF (UPDATING
      AND NEW.MUVEKKIL_ID IS NOT DISTINCT FROM OLD.MUVEKKIL_ID
      AND NEW.DOSYA_ID IS NOT DISTINCT FROM OLD.DOSYA_ID
      AND NEW.BORCU IS NOT DISTINCT FROM OLD.BORCU
      AND NEW.ALACAGI IS NOT DISTINCT FROM OLD.ALACAGI) THEN
    EXIT;
  -- A movement without a type or an amount moves no money either way.
  IF (NOT INSERTING AND (COALESCE(OLD.BORCU, 0) <> 0 OR COALESCE(OLD.ALACAGI, 0) <> 0)) THEN
    INSERT INTO HAREKET_BAKIYE VALUES (GEN_ID(GEN_HAREKET_BAKIYE_ID, 1), OLD.MUVEKKIL_ID, OLD.DOSYA_ID,
                                       -COALESCE(OLD.BORCU, 0), -COALESCE(OLD.ALACAGI, 0));
  IF (NOT DELETING AND (COALESCE(NEW.BORCU, 0) <> 0 OR COALESCE(NEW.ALACAGI, 0) <> 0)) THEN
    INSERT INTO HAREKET_BAKIYE VALUES (GEN_ID(GEN_HAREKET_BAKIYE_ID, 1), NEW.MUVEKKIL_ID, NEW.DOSYA_ID,
                                       COALESCE(NEW.BORCU, 0), COALESCE(NEW.ALACAGI, 0));
END^

-- Folds each client/case file pair into one row. Run in a snapshot transaction, so its
-- sums and its deletes see the same rows; a second one at the same time meets a conflict.
CREATE OR ALTER PROCEDURE SP_BAKIYE_SIKISTIR
AS
DECLARE VARIABLE M INTEGER;
DECLARE VARIABLE D INTEGER;
DECLARE VARIABLE B NUMERIC(18,2);
DECLARE VARIABLE A NUMERIC(18,2);
BEGIN
  FOR SELECT MUVEKKIL_ID, DOSYA_ID, SUM(BORCU), SUM(ALACAGI)
        FROM HAREKET_BAKIYE
       GROUP BY MUVEKKIL_ID, DOSYA_ID
      HAVING COUNT(*) > 1
        INTO :M, :D, :B, :A
  DO
  BEGIN
    DELETE FROM HAREKET_BAKIYE WHERE MUVEKKIL_ID IS NOT DISTINCT FROM :M AND DOSYA_ID IS NOT DISTINCT FROM :D;
    IF (B <> 0 OR A <> 0) THEN
      INSERT INTO HAREKET_BAKIYE VALUES (GEN_ID(GEN_HAREKET_BAKIYE_ID, 1), :M, :D, :B, :A);
  END
END^
SET TERM ; ^
