/*
  Balance rows without indexes. The lists sum HAREKET_BAKIYE in one grouped
  read and join the sums in the program, so no index is needed to read it;
  without them a movement's write adds one plain row. Compaction works on
  the whole table at once instead of one client/case file pair at a time.
*/
SET TERM ^ ;
-- Folds the rows into one per client/case file pair. Run in a snapshot
-- transaction: it sums and deletes the same rows, the ones it sees, up to the
-- highest key it saw; rows it writes come after that key. A second one at the
-- same time meets a conflict on the deletes.
CREATE OR ALTER PROCEDURE SP_BAKIYE_SIKISTIR
AS
DECLARE VARIABLE LAST_ID BIGINT;
BEGIN
  IF (NOT EXISTS (SELECT 1 FROM HAREKET_BAKIYE GROUP BY MUVEKKIL_ID, DOSYA_ID HAVING COUNT(*) > 1)) THEN
    EXIT;
  SELECT MAX(ID) FROM HAREKET_BAKIYE INTO :LAST_ID;
  INSERT INTO HAREKET_BAKIYE (ID, MUVEKKIL_ID, DOSYA_ID, BORCU, ALACAGI)
    SELECT GEN_ID(GEN_HAREKET_BAKIYE_ID, 1), MUVEKKIL_ID, DOSYA_ID, SUM(BORCU), SUM(ALACAGI)
      FROM HAREKET_BAKIYE
     WHERE ID <= :LAST_ID
     GROUP BY MUVEKKIL_ID, DOSYA_ID
    HAVING SUM(BORCU) <> 0 OR SUM(ALACAGI) <> 0;
  DELETE FROM HAREKET_BAKIYE WHERE ID <= :LAST_ID;
END^
SET TERM ; ^
