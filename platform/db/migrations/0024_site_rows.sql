-- The purchase types every site receives under. A database that has rows
-- with these keys already keeps them as the site made them.
INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, NeedsPO, isEP, isTransaction)
SELECT 1, 'REGULAR PURCHASE', 1, 0, 1 WHERE NOT EXISTS (SELECT 1 FROM tbInvPurchaseType WHERE PU_ID = 1);
INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, NeedsPO, isEP, isTransaction)
SELECT 2, 'EMERGENCY PURCHASE', 1, 1, 1 WHERE NOT EXISTS (SELECT 1 FROM tbInvPurchaseType WHERE PU_ID = 2);
INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, NeedsPO, isEP, isTransaction)
SELECT 3, 'FREE GOODS', 0, 0, 1 WHERE NOT EXISTS (SELECT 1 FROM tbInvPurchaseType WHERE PU_ID = 3);
INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, NeedsPO, isEP, isTransaction)
SELECT 4, 'DONATIONS', 0, 0, 1 WHERE NOT EXISTS (SELECT 1 FROM tbInvPurchaseType WHERE PU_ID = 4);
INSERT INTO tbInvPurchaseType (PU_ID, PU_Name, NeedsPO, isEP, isTransaction)
SELECT 5, 'CONSIGNMENT', 0, 0, 1 WHERE NOT EXISTS (SELECT 1 FROM tbInvPurchaseType WHERE PU_ID = 5);
