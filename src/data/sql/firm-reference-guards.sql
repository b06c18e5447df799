/*
  A client, case file or movement cannot be given a reference entry (group,
  staff, court, movement type, action type) that is not there: one deleted
  on another workstation while a card was open is refused on saving. Only a
  value being set is checked, so rows written before these triggers keep
  what they hold. Clients and case files are held by foreign keys instead.

  Safe to run again.
*/
CREATE OR ALTER EXCEPTION E_KAYIT_YOK 'Seçilen kayıt artık yok; başka bir iş istasyonunda silinmiş.';

SET TERM ^ ;
CREATE OR ALTER TRIGGER MUVEKKIL_BAGLANTILARI FOR MUVEKKIL
ACTIVE BEFORE INSERT OR UPDATE POSITION 5
AS
BEGIN
  IF (NEW.MUVEKKIL_GRUP IS NOT NULL AND (INSERTING OR NEW.MUVEKKIL_GRUP IS DISTINCT FROM OLD.MUVEKKIL_GRUP)
      AND NOT EXISTS (SELECT 1 FROM MUVEKKIL_GRUP WHERE ID = NEW.MUVEKKIL_GRUP)) THEN
    EXCEPTION E_KAYIT_YOK 'Seçilen müvekkil grubu artık yok; başka bir iş istasyonunda silinmiş.';
END^

CREATE OR ALTER TRIGGER DOSYA_BAGLANTILARI FOR DOSYA
ACTIVE BEFORE INSERT OR UPDATE POSITION 5
AS
BEGIN
  IF (NEW.PERSONEL_ID IS NOT NULL AND (INSERTING OR NEW.PERSONEL_ID IS DISTINCT FROM OLD.PERSONEL_ID)
      AND NOT EXISTS (SELECT 1 FROM PERSONEL WHERE ID = NEW.PERSONEL_ID)) THEN
    EXCEPTION E_KAYIT_YOK 'Seçilen personel artık yok; başka bir iş istasyonunda silinmiş.';
  IF (NEW.MAHKEME_ID IS NOT NULL AND (INSERTING OR NEW.MAHKEME_ID IS DISTINCT FROM OLD.MAHKEME_ID)
      AND NOT EXISTS (SELECT 1 FROM MAHKEME WHERE ID = NEW.MAHKEME_ID)) THEN
    EXCEPTION E_KAYIT_YOK 'Seçilen mahkeme artık yok; başka bir iş istasyonunda silinmiş.';
END^

CREATE OR ALTER TRIGGER DOSYA_HAREKET_BAGLANTILARI FOR DOSYA_HAREKET
ACTIVE BEFORE INSERT OR UPDATE POSITION 5
AS
BEGIN
  IF (NEW.ISLEM_TURU IS NOT NULL AND (INSERTING OR NEW.ISLEM_TURU IS DISTINCT FROM OLD.ISLEM_TURU)
      AND NOT EXISTS (SELECT 1 FROM ISLEM_TURU WHERE ID = NEW.ISLEM_TURU)) THEN
    EXCEPTION E_KAYIT_YOK 'Seçilen işlem türü artık yok; başka bir iş istasyonunda silinmiş.';
  IF (NEW.ISLEM_TURU_DETAY IS NOT NULL
      AND (INSERTING OR NEW.ISLEM_TURU_DETAY IS DISTINCT FROM OLD.ISLEM_TURU_DETAY)
      AND NOT EXISTS (SELECT 1 FROM ISLEM_TURU_DETAY WHERE ID = NEW.ISLEM_TURU_DETAY)) THEN
    EXCEPTION E_KAYIT_YOK 'Seçilen yapılan işlem artık yok; başka bir iş istasyonunda silinmiş.';
  IF (NEW.PERSONEL_ID IS NOT NULL AND (INSERTING OR NEW.PERSONEL_ID IS DISTINCT FROM OLD.PERSONEL_ID)
      AND NOT EXISTS (SELECT 1 FROM PERSONEL WHERE ID = NEW.PERSONEL_ID)) THEN
    EXCEPTION E_KAYIT_YOK 'Seçilen personel artık yok; başka bir iş istasyonunda silinmiş.';
END^
SET TERM ; ^
